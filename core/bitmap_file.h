// Windows bitmap files: a 14-byte file header, the 40-byte info header, rows bottom first.
#pragma once

#include <cstdint>
#include <vector>

#include "base/picture.h"

namespace tapesto {

struct BitmapLayout {
  std::uint64_t RowSize;      // each row padded to 4 bytes
  std::uint64_t PixelOffset;  // the headers and, for 8 bits per pixel, 256 colours
  std::uint64_t FileSize;
};

// bitsPerPixel: 24 (blue, green, red) or 8 (an index into 256 colours).
BitmapLayout BitmapLayoutOf(std::uint64_t width, std::uint64_t height, int bitsPerPixel);

// Writes the headers and, for 8 bits, the colour table (colours entries of red, green, blue;
// the rest zero) into file's first layout.PixelOffset bytes.
void WriteBitmapHeaders(unsigned char* file, const BitmapLayout& layout, std::uint64_t width,
                        std::uint64_t height, int bitsPerPixel,
                        const unsigned char (*colourMap)[3] = nullptr, int colours = 0);

// A 24-bit bitmap file of the picture.
std::vector<unsigned char> BitmapFileOf(const Picture& picture);

}  // namespace tapesto
