// A button's small picture in the 16 standard colours, drawn at a few heights.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tapesto {

// One drawing of the picture, in static storage (res/make_glyphs.py writes them).
struct GlyphImage {
  int Width = 0;
  int Height = 0;
  // One colour index (0 to 15) per pixel, two to a byte (the first in the high half), rows
  // top first.
  std::string_view Pixels;

  // No pixels, or fewer bytes than they take.
  bool Empty() const {
    return Width <= 0 || Height <= 0 ||
           Pixels.size() * 2 < static_cast<std::size_t>(Width) * Height;
  }
  int At(int x, int y) const {
    const int i = y * Width + x;
    return (static_cast<unsigned char>(Pixels[i / 2]) >> (i % 2 ? 0 : 4)) & 15;
  }
  // The colour of the bottom-left pixel is drawn as transparent.
  int TransparentIndex() const { return At(0, Height - 1); }
};

// The picture drawn by hand at each height it is shown at (16 pixels at 96 dpi, 24 at 144,
// 32 at 192): a scaled bitmap would be blurred or blocky.
struct Glyph {
  std::span<const GlyphImage> Images;

  bool Empty() const { return Images.empty(); }
  // The tallest drawing that fits in height pixels; the smallest when none does. Never
  // scaled, so it stays sharp between the drawn heights.
  const GlyphImage& ForHeight(int height) const {
    const GlyphImage* fitting = nullptr;
    const GlyphImage* smallest = &Images.front();
    for (const GlyphImage& image : Images) {
      if (image.Height <= height && (!fitting || image.Height > fitting->Height)) fitting = &image;
      if (image.Height < smallest->Height) smallest = &image;
    }
    return fitting ? *fitting : *smallest;
  }
};

// The 16 standard colours as 0xRRGGBB: black, maroon, green, olive, navy, purple, teal,
// silver, grey, red, lime, yellow, blue, fuchsia, aqua, white.
inline constexpr std::array<std::uint32_t, 16> kGlyphPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace tapesto
