/*
 * Lays out and fills an uncompressed bitmap file in memory. The layout is computed first, and its
 * sizes then drive the buffer's allocation, the header fields and the place of each row. Header
 * numbers are stored byte by byte, lowest first, so the result does not depend on the machine's
 * byte order.
 */
#include "core/bitmap_file.h"

#include <cstddef>
#include <cstring>

namespace tapesto {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint64_t kColourTableSize = 256 * 4;

void Put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

BitmapLayout BitmapLayoutOf(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
  BitmapLayout layout;
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words
  // or 16 bytes.
  layout.RowSize = (width * static_cast<unsigned>(bitsPerPixel) + 31) / 32 * 4;
  layout.PixelOffset =
      kFileHeaderSize + kInfoHeaderSize + (bitsPerPixel == 8 ? kColourTableSize : 0);
  layout.FileSize = layout.PixelOffset + layout.RowSize * height;
  return layout;
}

void WriteBitmapHeaders(unsigned char* file, const BitmapLayout& layout, std::uint64_t width,
                        std::uint64_t height, int bitsPerPixel, const unsigned char (*colourMap)[3],
                        int colours) {
  // Fields not set below, and colour entries beyond those given, rely on this zero fill.
  std::memset(file, 0, static_cast<std::size_t>(layout.PixelOffset));
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, layout.FileSize);
  Put32(file + 10, layout.PixelOffset);
  Put32(file + 14, kInfoHeaderSize);
  Put32(file + 18, width);
  Put32(file + 22, height);
  Put16(file + 26, 1);
  Put16(file + 28, static_cast<unsigned>(bitsPerPixel));
  Put32(file + 34, layout.RowSize * height);
  if (bitsPerPixel != 8) return;
  Put32(file + 46, 256);
  unsigned char* table = file + kFileHeaderSize + kInfoHeaderSize;
  // The map holds red first, the file blue first; the fourth byte stays zero. The table has room
  // for 256 entries, so colours must not exceed that.
  for (int i = 0; i < colours && colourMap != nullptr; ++i) {
    table[4 * i + 0] = colourMap[i][2];
    table[4 * i + 1] = colourMap[i][1];
    table[4 * i + 2] = colourMap[i][0];
  }
}

std::vector<unsigned char> BitmapFileOf(const Picture& picture) {
  // A negative side counts as zero, which leaves a file of the 54 header bytes alone.
  const std::uint64_t width = picture.Width > 0 ? static_cast<std::uint64_t>(picture.Width) : 0;
  const std::uint64_t height = picture.Height > 0 ? static_cast<std::uint64_t>(picture.Height) : 0;
  const BitmapLayout layout = BitmapLayoutOf(width, height, 24);
  std::vector<unsigned char> file(static_cast<std::size_t>(layout.FileSize));
  WriteBitmapHeaders(file.data(), layout, width, height, 24);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // The picture's top row goes last: with height 3, row 0 lands in file row 2. Padding keeps the
  // vector's initial zeros.
  for (std::uint64_t y = 0; y < height; ++y)
    std::memcpy(file.data() + layout.PixelOffset + (height - 1 - y) * layout.RowSize,
                picture.Bgr.data() + y * rowBytes, rowBytes);
  return file;
}

}  // namespace tapesto
