// A button's small picture in the 16 standard colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tapesto {

struct Glyph {
  int Width = 0;
  int Height = 0;
  // One colour index (0 to 15) per byte, rows top first.
  std::string Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  int At(int x, int y) const { return static_cast<unsigned char>(Pixels[y * Width + x]) & 15; }
  // The colour of the bottom-left pixel is drawn as transparent.
  int TransparentIndex() const { return At(0, Height - 1); }
};

// The 16 standard colours as 0xRRGGBB: black, maroon, green, olive, navy, purple, teal,
// silver, grey, red, lime, yellow, blue, fuchsia, aqua, white.
inline constexpr std::array<std::uint32_t, 16> kGlyphPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace tapesto
