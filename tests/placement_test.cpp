#include "core/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tapesto {
namespace {

struct PlaceCase {
  PixelSize picture;
  PixelSize screen;
  PlacedRect fill, fit, center;
};

TEST(PlacePicture, EveryPositionOnOddAndOrdinarySizes) {
  const PlaceCase cases[] = {
      // A camera photo, 3:2 on 16:9: fill cuts the top and bottom, fit leaves bands beside.
      {{6000, 4000},
       {1920, 1080},
       {0, -100, 1920, 1280},
       {150, 0, 1620, 1080},
       {-2040, -1460, 6000, 4000}},
      // 3:2 on 2:1.
      {{3000, 2000},
       {3840, 1920},
       {0, -320, 3840, 2560},
       {480, 0, 2880, 1920},
       {420, -40, 3000, 2000}},
      // 2:1 on 16:9: fill cuts the sides, fit leaves bands above and below.
      {{4000, 2000},
       {1920, 1080},
       {-120, 0, 2160, 1080},
       {0, 60, 1920, 960},
       {-1040, -460, 4000, 2000}},
      // Sides that do not divide: 910.67 rounds to 911, the odd 143 left over splits 71 / 72.
      {{1500, 1000},
       {1366, 768},
       {0, -71, 1366, 911},
       {107, 0, 1152, 768},
       {-67, -116, 1500, 1000}},
      // Smaller than the monitor: enlarged by fill and fit, not by center.
      {{800, 600}, {1920, 1080}, {0, -180, 1920, 1440}, {240, 0, 1440, 1080}, {560, 240, 800, 600}},
      // One pixel wide or high: the scaled side of fit would round to 0 and stays 1.
      {{1, 4000},
       {1920, 1080},
       {0, -3839460, 1920, 7680000},
       {959, 0, 1, 1080},
       {959, -1460, 1, 4000}},
      {{4000, 1},
       {1920, 1080},
       {-2159040, 0, 4320000, 1080},
       {0, 539, 1920, 1},
       {-1040, 539, 4000, 1}},
      {{1, 1}, {1920, 1080}, {0, -420, 1920, 1920}, {420, 0, 1080, 1080}, {959, 539, 1, 1}},
      // The same shape as the screen: both fill it exactly.
      {{3840, 2160},
       {1920, 1080},
       {0, 0, 1920, 1080},
       {0, 0, 1920, 1080},
       {-960, -540, 3840, 2160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.picture.Width << "x" << c.picture.Height << " on "
                                      << c.screen.Width << "x" << c.screen.Height);
    EXPECT_EQ(PlacePicture(Position::Fill, c.picture, c.screen), c.fill);
    EXPECT_EQ(PlacePicture(Position::Span, c.picture, c.screen), c.fill);
    EXPECT_EQ(PlacePicture(Position::Fit, c.picture, c.screen), c.fit);
    EXPECT_EQ(PlacePicture(Position::Center, c.picture, c.screen), c.center);
    EXPECT_EQ(PlacePicture(Position::Stretch, c.picture, c.screen),
              (PlacedRect{0, 0, c.screen.Width, c.screen.Height}));
    EXPECT_EQ(PlacePicture(Position::Tile, c.picture, c.screen),
              (PlacedRect{0, 0, c.picture.Width, c.picture.Height}));

    EXPECT_EQ(ShownSize(Position::Fill, c.picture, c.screen),
              (PixelSize{c.fill.Width, c.fill.Height}));
    EXPECT_EQ(ShownSize(Position::Span, c.picture, c.screen),
              (PixelSize{c.fill.Width, c.fill.Height}));
    EXPECT_EQ(ShownSize(Position::Fit, c.picture, c.screen),
              (PixelSize{c.fit.Width, c.fit.Height}));
    // Those the system scales itself, or not at all, are decoded whole.
    for (Position own : {Position::Center, Position::Tile, Position::Stretch})
      EXPECT_EQ(ShownSize(own, c.picture, c.screen), c.picture);
  }
}

TEST(PlacePicture, SizesWithoutPixelsCountAsOne) {
  EXPECT_EQ(PlacePicture(Position::Fit, {0, 0}, {1920, 1080}), (PlacedRect{420, 0, 1080, 1080}));
  EXPECT_EQ(PlacePicture(Position::Fill, {6000, 4000}, {0, -5}), (PlacedRect{0, 0, 2, 1}));
  EXPECT_EQ(ShownSize(Position::Center, {0, 7}, {10, 10}), (PixelSize{1, 7}));
}

Picture Made(int width, int height, unsigned char (*at)(int x, int y, int channel)) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) picture.Bgr.push_back(at(x, y, c));
  return picture;
}

unsigned char Detailed(int x, int y, int c) {
  return static_cast<unsigned char>((x * 7 + y * 13 + c * 50 + (x * y) % 31 * 5) & 0xFF);
}

// Each output pixel, the mean of the source area it covers (shrinking), or the source
// interpolated between pixel centres (enlarging), in double precision.
double Reference(const Picture& p, int width, int height, int x, int y, int c) {
  auto along = [](int source, int target, int i) {
    std::vector<std::pair<int, double>> weights;
    if (target <= source) {
      const double begin = double(i) * source / target, end = double(i + 1) * source / target;
      for (int j = int(begin); j < source && j < end; ++j)
        weights.push_back(
            {j, (std::min(end, j + 1.0) - std::max(begin, double(j))) / (end - begin)});
    } else {
      const double at = std::clamp((i + 0.5) * source / target - 0.5, 0.0, source - 1.0);
      const int below = std::min(int(at), source - 1), above = std::min(below + 1, source - 1);
      weights = {{below, 1 - (at - below)}, {above, at - below}};
    }
    return weights;
  };
  double sum = 0;
  for (auto [sx, wx] : along(p.Width, width, x))
    for (auto [sy, wy] : along(p.Height, height, y))
      sum += wx * wy * p.Bgr[(std::size_t(sy) * p.Width + sx) * 3 + c];
  return sum;
}

TEST(Resample, MatchesAPlainAreaAverageAndBilinearReference) {
  const Picture source = Made(203, 97, Detailed);
  const PixelSize sizes[] = {{64, 31}, {200, 96},  {1, 1},   {203, 97},
                             {7, 300}, {410, 200}, {101, 97}};
  for (PixelSize size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.Width << "x" << size.Height);
    const Picture out = Resample(source, size);
    ASSERT_EQ(out.Width, size.Width);
    ASSERT_EQ(out.Height, size.Height);
    ASSERT_EQ(out.Bgr.size(), std::size_t(size.Width) * size.Height * 3);
    double total = 0, worst = 0;
    for (int y = 0; y < size.Height; ++y)
      for (int x = 0; x < size.Width; ++x)
        for (int c = 0; c < 3; ++c) {
          const double d = std::abs(out.Bgr[(std::size_t(y) * size.Width + x) * 3 + c] -
                                    Reference(source, size.Width, size.Height, x, y, c));
          total += d;
          worst = std::max(worst, d);
        }
    EXPECT_LT(total / out.Bgr.size(), 0.5);
    EXPECT_LT(worst, 2.0);
  }
  EXPECT_EQ(Resample(source, {203, 97}).Bgr, source.Bgr);
  EXPECT_TRUE(Resample(source, {0, 10}).Bgr.empty());
  EXPECT_TRUE(Resample(Picture{}, {10, 10}).Bgr.empty());
}

TEST(Resample, FineStripesShrinkToEvenGreyWithoutMoire) {
  // One-pixel black and white columns, and the same as rows.
  const Picture columns =
      Made(1500, 40, [](int x, int, int) -> unsigned char { return x % 2 ? 255 : 0; });
  const Picture rows =
      Made(40, 1500, [](int, int y, int) -> unsigned char { return y % 2 ? 255 : 0; });
  for (int target : {480, 333, 997, 101, 750}) {
    SCOPED_TRACE(target);
    const Picture across = Resample(columns, {target, 13});
    const Picture down = Resample(rows, {13, target});
    // Any eight neighbours average to grey: no bands of light or dark.
    for (int start = 0; start + 8 <= target; ++start) {
      double a = 0, d = 0;
      for (int i = start; i < start + 8; ++i) {
        a += across.Bgr[std::size_t(6 * target + i) * 3];
        d += down.Bgr[(std::size_t(i) * 13 + 6) * 3 + 1];
      }
      EXPECT_NEAR(a / 8, 127.5, 10) << start;
      EXPECT_NEAR(d / 8, 127.5, 10) << start;
    }
  }
}

Colour PixelAt(const Picture& p, int x, int y) {
  const unsigned char* at = &p.Bgr[(std::size_t(y) * p.Width + x) * 3];
  return {at[2], at[1], at[0]};
}

// Left half red, right half green.
Picture Halves(int width, int height) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool left = x < width / 2;
      p.Bgr.insert(p.Bgr.end(), {0, static_cast<unsigned char>(left ? 0 : 200),
                                 static_cast<unsigned char>(left ? 200 : 0)});
    }
  return p;
}

TEST(ComposeScreen, EachPositionAsTheMonitorShowsIt) {
  const Colour blue{0, 0, 255}, red{200, 0, 0}, green{0, 200, 0};
  const Picture wide = Halves(40, 20);  // 2:1

  // Fit on 32 x 24: scaled to 32 x 16 from row 4; bands of the background above and below.
  const Picture fit = ComposeScreen(wide, Position::Fit, {32, 24}, blue);
  ASSERT_EQ(fit.Width, 32);
  ASSERT_EQ(fit.Height, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const bool band = y < 4 || y >= 20;
      EXPECT_EQ(PixelAt(fit, x, y), band ? blue : x < 16 ? red : green);
    }

  // Fill on 20 x 20: 40 x 20, its middle kept: the halves meet in the middle of the screen.
  const Picture fill = ComposeScreen(wide, Position::Fill, {20, 20}, blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(PixelAt(fill, x, y), x < 10 ? red : green);
  EXPECT_EQ(ComposeScreen(wide, Position::Span, {20, 20}, blue).Bgr, fill.Bgr);

  // Stretch: the whole picture on the whole screen.
  const Picture stretch = ComposeScreen(wide, Position::Stretch, {10, 30}, blue);
  EXPECT_EQ(PixelAt(stretch, 0, 0), red);
  EXPECT_EQ(PixelAt(stretch, 9, 29), green);

  // Center: its own pixels, the background around, cut where it is larger.
  const Picture small = Halves(4, 2);
  const Picture center = ComposeScreen(small, Position::Center, {9, 5}, blue);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
      EXPECT_EQ(PixelAt(center, x, y), !inside ? blue : x < 4 ? red : green) << x << "," << y;
    }
  const Picture cut = ComposeScreen(wide, Position::Center, {10, 4}, blue);
  EXPECT_EQ(PixelAt(cut, 4, 0), red);
  EXPECT_EQ(PixelAt(cut, 5, 3), green);

  // Tile: repeated from the top left, the last copy cut.
  const Picture tile = ComposeScreen(small, Position::Tile, {9, 5}, blue);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(PixelAt(tile, x, y), x % 4 < 2 ? red : green);
}

TEST(ComposeScreen, ExtremeShapesScaleOnlyWhatTheScreenShows) {
  // Filled, a 1 x 4000 column would be 1920 x 7680000: only the screen's part is made.
  const Picture column = Made(1, 4000, [](int, int y, int) -> unsigned char {
    return static_cast<unsigned char>(y * 255 / 3999);
  });
  const Picture fill = ComposeScreen(column, Position::Fill, {1920, 1080}, {});
  ASSERT_EQ(fill.Bgr.size(), 1920u * 1080 * 3);
  EXPECT_NEAR(fill.Bgr[0], 127, 1);
  const Picture fit = ComposeScreen(column, Position::Fit, {1920, 1080}, {9, 9, 9});
  EXPECT_EQ(PixelAt(fit, 958, 500), (Colour{9, 9, 9}));
  EXPECT_EQ(PixelAt(fit, 959, 0).Red, 0);
  EXPECT_GE(PixelAt(fit, 959, 1079).Red, 254);
  EXPECT_EQ(PixelAt(fit, 960, 500), (Colour{9, 9, 9}));
  EXPECT_TRUE(ComposeScreen(column, Position::Fit, {0, 1080}, {}).Bgr.empty());
}

}  // namespace
}  // namespace tapesto
