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

unsigned char Rounded(std::uint32_t sum) {
  return static_cast<unsigned char>((sum + (kOne >> 1)) >> kWeightBits);
}

// One row across: the output row's pixels from a source row.
void Across(const unsigned char* row, const Taps& taps, unsigned char* to) {
  const int width = static_cast<int>(taps.First.size());
  const std::int32_t* weight = taps.Weights.data();
  for (int x = 0; x < width; ++x, to += 3) {
    const unsigned char* from = row + 3 * static_cast<std::size_t>(taps.First[x]);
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

// The window of the picture scaled to full, written at to (rows toStride bytes apart): its
// pixels only, however large full is. Each source row is scaled across once, when the first
// output row needs it, into a ring of as many rows as an output row takes (the rows needed
// only move down); then the rows are combined down.
void ResampleInto(const Picture& picture, PixelSize full, const PlacedRect& window,
                  unsigned char* to, std::size_t toStride) {
  const Taps across = TapsOf(picture.Width, full.Width, window.Left, window.Width);
  const Taps down = TapsOf(picture.Height, full.Height, window.Top, window.Height);
  const std::size_t stride = std::size_t(picture.Width) * 3;
  const std::size_t bytes = std::size_t(window.Width) * 3;
  std::vector<unsigned char> ring(std::size_t(down.Count) * bytes);
  std::vector<std::uint32_t> sums(bytes);
  int next = 0;  // the first source row not yet scaled across
  for (int y = 0; y < window.Height; ++y) {
    const int first = down.First[std::size_t(y)];
    for (int row = std::max(next, first); row < first + down.Count; ++row)
      Across(picture.Bgr.data() + std::size_t(row) * stride, across,
             ring.data() + std::size_t(row % down.Count) * bytes);
    next = std::max(next, first + down.Count);
    const std::int32_t* weights = &down.Weights[std::size_t(y) * down.Count];
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = 0; k < down.Count; ++k) {
      const auto w = static_cast<std::uint32_t>(weights[k]);
      if (w == 0) continue;
      const unsigned char* row = ring.data() + std::size_t((first + k) % down.Count) * bytes;
      for (std::size_t i = 0; i < bytes; ++i) sums[i] += w * row[i];
    }
    unsigned char* out = to + y * toStride;
    for (std::size_t i = 0; i < bytes; ++i) out[i] = Rounded(sums[i]);
  }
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
  Picture out{size.Width, size.Height, {}};
  out.Bgr.resize(std::size_t(size.Width) * size.Height * 3);
  ResampleInto(picture, size, {0, 0, size.Width, size.Height}, out.Bgr.data(),
               std::size_t(size.Width) * 3);
  return out;
}

Picture ComposeScreen(const Picture& picture, Position position, PixelSize screen,
                      Colour background) {
  Picture out;
  if (screen.Width < 1 || screen.Height < 1) return out;
  out.Width = screen.Width;
  out.Height = screen.Height;
  const std::size_t stride = std::size_t(out.Width) * 3;
  out.Bgr.resize(stride * out.Height);
  auto paint = [&](int y, int from, int to) {
    unsigned char* pixel = out.Bgr.data() + y * stride + std::size_t(from) * 3;
    for (int x = from; x < to; ++x, pixel += 3) {
      pixel[0] = background.Blue;
      pixel[1] = background.Green;
      pixel[2] = background.Red;
    }
  };
  if (picture.Width < 1 || picture.Height < 1) {
    for (int y = 0; y < out.Height; ++y) paint(y, 0, out.Width);
    return out;
  }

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

  // The part of the placed picture on the screen; the background around it.
  const PlacedRect placed = PlacePicture(position, {picture.Width, picture.Height}, screen);
  const int left = std::clamp<std::int64_t>(placed.Left, 0, out.Width);
  const int top = std::clamp<std::int64_t>(placed.Top, 0, out.Height);
  const int right =
      std::clamp<std::int64_t>(std::int64_t{placed.Left} + placed.Width, left, out.Width);
  const int bottom =
      std::clamp<std::int64_t>(std::int64_t{placed.Top} + placed.Height, top, out.Height);
  for (int y = 0; y < out.Height; ++y) {
    if (y < top || y >= bottom) {
      paint(y, 0, out.Width);
    } else {
      paint(y, 0, left);
      paint(y, right, out.Width);
    }
  }
  if (right > left && bottom > top)
    ResampleInto(picture, {placed.Width, placed.Height},
                 {left - placed.Left, top - placed.Top, right - left, bottom - top},
                 out.Bgr.data() + top * stride + std::size_t(left) * 3, stride);
  return out;
}

}  // namespace tapesto
