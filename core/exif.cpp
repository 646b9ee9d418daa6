#include "core/exif.h"

#include <cstdint>
#include <cstring>

namespace tapesto {

namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShort = 3;

class Tiff {
 public:
  Tiff(const unsigned char* bytes, std::size_t size, bool bigEndian)
      : bytes_(bytes), size_(size), bigEndian_(bigEndian) {}

  // False past the end; value untouched then.
  bool Read16(std::size_t at, unsigned& value) const {
    if (at > size_ || size_ - at < 2) return false;
    value = bigEndian_ ? unsigned(bytes_[at]) << 8 | bytes_[at + 1]
                       : unsigned(bytes_[at + 1]) << 8 | bytes_[at];
    return true;
  }
  bool Read32(std::size_t at, std::uint32_t& value) const {
    unsigned high = 0, low = 0;
    if (!Read16(at, bigEndian_ ? high : low) || !Read16(at + 2, bigEndian_ ? low : high))
      return false;
    value = std::uint32_t{high} << 16 | low;
    return true;
  }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  bool bigEndian_;
};

}  // namespace

int ExifOrientation(const unsigned char* body, std::size_t size) {
  constexpr std::size_t kHeader = 6;
  if (body == nullptr || size < kHeader + 8 || std::memcmp(body, "Exif\0\0", kHeader) != 0)
    return 1;
  const unsigned char* tiffBytes = body + kHeader;
  const std::size_t tiffSize = size - kHeader;
  bool bigEndian;
  if (tiffBytes[0] == 'I' && tiffBytes[1] == 'I')
    bigEndian = false;
  else if (tiffBytes[0] == 'M' && tiffBytes[1] == 'M')
    bigEndian = true;
  else
    return 1;
  const Tiff tiff(tiffBytes, tiffSize, bigEndian);
  unsigned magic = 0, entries = 0;
  std::uint32_t ifd = 0;
  if (!tiff.Read16(2, magic) || magic != 42 || !tiff.Read32(4, ifd) || !tiff.Read16(ifd, entries))
    return 1;
  // A table that does not lie whole inside the block is not trusted in part either.
  if (std::uint64_t{ifd} + 2 + std::uint64_t{entries} * 12 > tiffSize) return 1;
  // Only IFD0 is read, so no chain of offsets can lead round in a loop.
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t entry = std::size_t{ifd} + 2 + std::size_t{i} * 12;
    unsigned tag = 0, type = 0, value = 0;
    std::uint32_t count = 0;
    if (!tiff.Read16(entry, tag)) return 1;
    if (tag != kOrientationTag) continue;
    if (!tiff.Read16(entry + 2, type) || type != kShort || !tiff.Read32(entry + 4, count) ||
        count != 1 || !tiff.Read16(entry + 8, value))
      return 1;
    return value >= 1 && value <= 8 ? int(value) : 1;
  }
  return 1;
}

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

void OrientPixels(const unsigned char* from, std::ptrdiff_t fromStride, int width, int height,
                  int pixelBytes, int orientation, unsigned char* to, std::ptrdiff_t toStride) {
  if (orientation < 1 || orientation > 8) orientation = 1;
  const std::size_t rowBytes = std::size_t(width) * pixelBytes;
  const bool swap = SwapsSides(orientation);
  const int outWidth = swap ? height : width, outHeight = swap ? width : height;
  // The upright pixel (x, y) is the decoded one at column sx + x * dx + y * dy (and so for
  // the row): a walk of fixed steps through the decoded picture.
  std::ptrdiff_t start = 0, stepX = 0, stepY = 0;  // in bytes of from
  const std::ptrdiff_t right = pixelBytes, down = fromStride;
  const std::ptrdiff_t lastColumn = std::ptrdiff_t(width - 1) * right;
  const std::ptrdiff_t lastRow = std::ptrdiff_t(height - 1) * down;
  switch (orientation) {
    case 1:
      for (int y = 0; y < height; ++y)
        std::memcpy(to + y * toStride, from + y * fromStride, rowBytes);
      return;
    case 2:  // mirrored
      start = lastColumn, stepX = -right, stepY = down;
      break;
    case 3:  // upside down
      start = lastColumn + lastRow, stepX = -right, stepY = -down;
      break;
    case 4:  // flipped
      start = lastRow, stepX = right, stepY = -down;
      break;
    case 5:  // transposed: the decoded rows are the upright columns
      start = 0, stepX = down, stepY = right;
      break;
    case 6:  // turned right: the decoded bottom row is the upright left column
      start = lastRow, stepX = -down, stepY = right;
      break;
    case 7:  // transverse
      start = lastRow + lastColumn, stepX = -down, stepY = -right;
      break;
    case 8:  // turned left: the decoded last column is the upright top row
      start = lastColumn, stepX = down, stepY = -right;
      break;
  }
  for (int y = 0; y < outHeight; ++y) {
    const unsigned char* pixel = from + start + y * stepY;
    unsigned char* out = to + y * toStride;
    if (pixelBytes == 1) {
      for (int x = 0; x < outWidth; ++x, pixel += stepX) out[x] = *pixel;
    } else {
      for (int x = 0; x < outWidth; ++x, pixel += stepX, out += 3) {
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
      }
    }
  }
}

}  // namespace tapesto
