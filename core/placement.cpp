#include "core/placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tapesto {

namespace {

// Scaled sides stay far inside int, whatever the sizes asked for.
constexpr std::int64_t kLargestSide = std::int64_t{1} << 30;

int AtLeastOne(int side) { return side < 1 ? 1 : side; }

// side * numerator / denominator to the nearest pixel, at least one.
int ScaledSide(int side, int numerator, int denominator) {
  const std::int64_t scaled =
      (2 * std::int64_t{side} * numerator + denominator) / (2 * std::int64_t{denominator});
  return static_cast<int>(std::clamp<std::int64_t>(scaled, 1, kLargestSide));
}

PlacedRect Centred(int width, int height, PixelSize screen) {
  return {(screen.Width - width) / 2, (screen.Height - height) / 2, width, height};
}

// Covering: the side that is relatively shorter meets the screen's; inside: the longer one.
PlacedRect Scaled(PixelSize picture, PixelSize screen, bool cover) {
  const bool screenWider =
      std::int64_t{screen.Width} * picture.Height >= std::int64_t{screen.Height} * picture.Width;
  if (screenWider == cover)
    return Centred(screen.Width, ScaledSide(picture.Height, screen.Width, picture.Width), screen);
  return Centred(ScaledSide(picture.Width, screen.Height, picture.Height), screen.Height, screen);
}

// 1.0 in the filters' weights.
constexpr int kWeightBits = 14;
constexpr std::int32_t kOne = 1 << kWeightBits;

// For each output pixel of a window of one direction: the first source pixel it takes and
// the weight of each of Count source pixels from there (zero for those it does not take).
struct Taps {
  std::vector<int> First;
  int Count = 1;
  std::vector<std::int32_t> Weights;  // First.size() * Count
};

// The output pixels [from, from + count) of source pixels scaled to target.
Taps TapsOf(int source, std::int64_t target, int from, int count) {
  std::vector<std::vector<std::int32_t>> each(static_cast<std::size_t>(count));
  Taps taps;
  taps.First.resize(static_cast<std::size_t>(count));
  const std::int64_t s = source, d = target;
  for (int n = 0; n < count; ++n) {
    const std::int64_t i = from + n;
    auto& weights = each[static_cast<std::size_t>(n)];
    int first = 0;
    if (d <= s) {
      // The output pixel covers [i * s, (i + 1) * s) in source pixels of d units each.
      const std::int64_t begin = i * s, end = (i + 1) * s;
      first = static_cast<int>(begin / d);
      const int last = static_cast<int>((end - 1) / d);
      std::int32_t sum = 0;
      std::size_t largest = 0;
      for (int j = first; j <= last; ++j) {
        const std::int64_t overlap = std::min((j + 1) * d, end) - std::max(j * d, begin);
        weights.push_back(static_cast<std::int32_t>((overlap * kOne * 2 + s) / (2 * s)));
        sum += weights.back();
        if (weights.back() > weights[largest]) largest = weights.size() - 1;
      }
      weights[largest] += kOne - sum;
    } else if (source == 1) {
      weights = {kOne};
    } else {
      // Pixel centres: output i lies at (2i + 1) s / 2d - 1/2 in source pixels.
      const std::int64_t at = (2 * i + 1) * s - d, unit = 2 * d;
      std::int64_t below = 0, fraction = 0;
      if (at > 0) {
        below = at / unit;
        fraction = ((at % unit) * kOne * 2 + unit) / (2 * unit);
      }
      if (below >= source - 1) {
        below = source - 2;
        fraction = kOne;
      }
      first = static_cast<int>(below);
      weights = {static_cast<std::int32_t>(kOne - fraction), static_cast<std::int32_t>(fraction)};
    }
    taps.First[static_cast<std::size_t>(n)] = first;
    taps.Count = std::max(taps.Count, static_cast<int>(weights.size()));
  }
  taps.Weights.assign(static_cast<std::size_t>(count) * taps.Count, 0);
  for (int n = 0; n < count; ++n) {
    // A tap count beyond the source's end is moved back so every tap reads a pixel.
    auto& weights = each[static_cast<std::size_t>(n)];
    int& first = taps.First[static_cast<std::size_t>(n)];
    const int shift = std::max(0, first + taps.Count - source);
    first -= shift;
    std::copy(weights.begin(), weights.end(),
              taps.Weights.begin() + static_cast<std::ptrdiff_t>(n) * taps.Count + shift);
  }
  return taps;
}

// The source pixels [first, end) that taps read.
std::pair<int, int> SpanOf(const Taps& taps) {
  const auto [low, high] = std::minmax_element(taps.First.begin(), taps.First.end());
  return {*low, *high + taps.Count};
}

unsigned char Rounded(std::uint32_t sum) {
  return static_cast<unsigned char>((sum + (kOne >> 1)) >> kWeightBits);
}

// Columns: in's column j is source column j + offset.
void Horizontal(const unsigned char* in, std::size_t inStride, int rows, int offset,
                const Taps& taps, unsigned char* out, std::size_t outStride) {
  const int width = static_cast<int>(taps.First.size());
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = in + y * inStride;
    unsigned char* to = out + y * outStride;
    const std::int32_t* weight = taps.Weights.data();
    for (int x = 0; x < width; ++x, to += 3) {
      const unsigned char* from = row + 3 * static_cast<std::size_t>(taps.First[x] - offset);
      std::uint32_t b = 0, g = 0, r = 0;
      for (int k = 0; k < taps.Count; ++k, from += 3, ++weight) {
        const auto w = static_cast<std::uint32_t>(*weight);
        b += w * from[0];
        g += w * from[1];
        r += w * from[2];
      }
      to[0] = Rounded(b);
      to[1] = Rounded(g);
      to[2] = Rounded(r);
    }
  }
}

// Rows: in's row j is source row j + offset; each row holds bytes values.
void Vertical(const unsigned char* in, std::size_t inStride, std::size_t bytes, int offset,
              const Taps& taps, unsigned char* out, std::size_t outStride) {
  std::vector<std::uint32_t> sums(bytes);
  const int height = static_cast<int>(taps.First.size());
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = 0; k < taps.Count; ++k) {
      const auto w = static_cast<std::uint32_t>(taps.Weights[std::size_t(y) * taps.Count + k]);
      if (w == 0) continue;
      const unsigned char* row = in + std::size_t(taps.First[y] + k - offset) * inStride;
      for (std::size_t i = 0; i < bytes; ++i) sums[i] += w * row[i];
    }
    unsigned char* to = out + y * outStride;
    for (std::size_t i = 0; i < bytes; ++i) to[i] = Rounded(sums[i]);
  }
}

// The window of the picture scaled to full: its pixels only, however large full is.
Picture ResampleWindow(const Picture& picture, PixelSize full, const PlacedRect& window) {
  Picture out;
  out.Width = window.Width;
  out.Height = window.Height;
  out.Bgr.resize(std::size_t(out.Width) * out.Height * 3);
  const Taps across = TapsOf(picture.Width, full.Width, window.Left, window.Width);
  const Taps down = TapsOf(picture.Height, full.Height, window.Top, window.Height);
  const auto [left, right] = SpanOf(across);
  const auto [top, bottom] = SpanOf(down);
  const std::size_t stride = std::size_t(picture.Width) * 3, outStride = std::size_t(out.Width) * 3;
  // The cheaper order: across the rows taken first, or down the columns taken first.
  const double acrossFirst =
      double(bottom - top) * out.Width * across.Count + double(out.Height) * out.Width * down.Count;
  const double downFirst = double(out.Height) * (right - left) * down.Count +
                           double(out.Height) * out.Width * across.Count;
  if (acrossFirst <= downFirst) {
    std::vector<unsigned char> between(std::size_t(bottom - top) * outStride);
    Horizontal(picture.Bgr.data() + std::size_t(top) * stride, stride, bottom - top, 0, across,
               between.data(), outStride);
    Vertical(between.data(), outStride, outStride, top, down, out.Bgr.data(), outStride);
  } else {
    const std::size_t betweenStride = std::size_t(right - left) * 3;
    std::vector<unsigned char> between(std::size_t(out.Height) * betweenStride);
    Vertical(picture.Bgr.data() + std::size_t(left) * 3, stride, betweenStride, 0, down,
             between.data(), betweenStride);
    Horizontal(between.data(), betweenStride, out.Height, left, across, out.Bgr.data(), outStride);
  }
  return out;
}

}  // namespace

PlacedRect PlacePicture(Position position, PixelSize picture, PixelSize screen) {
  picture = {AtLeastOne(picture.Width), AtLeastOne(picture.Height)};
  screen = {AtLeastOne(screen.Width), AtLeastOne(screen.Height)};
  switch (position) {
    case Position::Fill:
    case Position::Span:
      return Scaled(picture, screen, true);
    case Position::Fit:
      return Scaled(picture, screen, false);
    case Position::Stretch:
      return {0, 0, screen.Width, screen.Height};
    case Position::Tile:
      return {0, 0, picture.Width, picture.Height};
    case Position::Center:
      break;
  }
  return Centred(picture.Width, picture.Height, screen);
}

PixelSize ShownSize(Position position, PixelSize picture, PixelSize screen) {
  if (position != Position::Fill && position != Position::Fit && position != Position::Span)
    return {AtLeastOne(picture.Width), AtLeastOne(picture.Height)};
  const PlacedRect placed = PlacePicture(position, picture, screen);
  return {placed.Width, placed.Height};
}

Picture Resample(const Picture& picture, PixelSize size) {
  if (picture.Width < 1 || picture.Height < 1 || size.Width < 1 || size.Height < 1) return {};
  return ResampleWindow(picture, size, {0, 0, size.Width, size.Height});
}

Picture ComposeScreen(const Picture& picture, Position position, PixelSize screen,
                      Colour background) {
  Picture out;
  if (screen.Width < 1 || screen.Height < 1) return out;
  out.Width = screen.Width;
  out.Height = screen.Height;
  const std::size_t stride = std::size_t(out.Width) * 3;
  out.Bgr.resize(stride * out.Height);
  for (std::size_t i = 0; i < out.Bgr.size(); i += 3) {
    out.Bgr[i] = background.Blue;
    out.Bgr[i + 1] = background.Green;
    out.Bgr[i + 2] = background.Red;
  }
  if (picture.Width < 1 || picture.Height < 1) return out;

  if (position == Position::Tile) {
    const std::size_t pictureStride = std::size_t(picture.Width) * 3;
    for (int y = 0; y < out.Height; ++y) {
      const unsigned char* row = picture.Bgr.data() + (y % picture.Height) * pictureStride;
      unsigned char* to = out.Bgr.data() + y * stride;
      for (std::size_t x = 0; x < stride; x += pictureStride)
        std::memcpy(to + x, row, std::min(pictureStride, stride - x));
    }
    return out;
  }

  const PlacedRect placed = PlacePicture(position, {picture.Width, picture.Height}, screen);
  const int left = std::max(placed.Left, 0), top = std::max(placed.Top, 0);
  const int right = std::min(std::int64_t{placed.Left} + placed.Width, std::int64_t{out.Width});
  const int bottom = std::min(std::int64_t{placed.Top} + placed.Height, std::int64_t{out.Height});
  if (right <= left || bottom <= top) return out;
  const Picture shown =
      ResampleWindow(picture, {placed.Width, placed.Height},
                     {left - placed.Left, top - placed.Top, right - left, bottom - top});
  const std::size_t shownStride = std::size_t(shown.Width) * 3;
  for (int y = 0; y < shown.Height; ++y)
    std::memcpy(out.Bgr.data() + (top + y) * stride + std::size_t(left) * 3,
                shown.Bgr.data() + y * shownStride, shownStride);
  return out;
}

}  // namespace tapesto
