#include "core/jpeg.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "base/errors.h"
#include "core/jpeg_memory.h"
extern "C" {
#include "core/jpeg_decode.h"
}

namespace tapesto {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint64_t kColourTableSize = 256 * 4;

void Check(TapestoJpegResult result) {
  if (result.status == TAPESTO_JPEG_NO_MEMORY) throw OutOfMemory();
  if (result.status == TAPESTO_JPEG_TOO_MANY_SCANS) throw JpegTooManyScans();
  if (result.status != TAPESTO_JPEG_OK) throw JpegError(result.msg_code);
}

struct DecoderDeleter {
  void operator()(TapestoJpeg* jpeg) const { tapesto_jpeg_destroy(jpeg); }
};
using Decoder = std::unique_ptr<TapestoJpeg, DecoderDeleter>;

struct Layout {
  std::uint64_t rowSize;
  std::uint64_t pixelOffset;
  std::uint64_t fileSize;
};

Layout LayoutOf(const TapestoJpegImage& image) {
  Layout layout;
  layout.rowSize = (std::uint64_t{image.width} * image.bits_per_pixel + 31) / 32 * 4;
  layout.pixelOffset =
      kFileHeaderSize + kInfoHeaderSize + (image.bits_per_pixel == 8 ? kColourTableSize : 0);
  layout.fileSize = layout.pixelOffset + layout.rowSize * image.height;
  return layout;
}

void Put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void WriteHeaders(unsigned char* file, const TapestoJpegImage& image, const Layout& layout) {
  std::memset(file, 0, layout.pixelOffset);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, layout.fileSize);
  Put32(file + 10, layout.pixelOffset);
  Put32(file + 14, kInfoHeaderSize);
  Put32(file + 18, image.width);
  Put32(file + 22, image.height);
  Put16(file + 26, 1);
  Put16(file + 28, static_cast<unsigned>(image.bits_per_pixel));
  Put32(file + 34, layout.rowSize * image.height);
  if (image.bits_per_pixel != 8) return;
  Put32(file + 46, 256);
  unsigned char* table = file + kFileHeaderSize + kInfoHeaderSize;
  for (int i = 0; i < image.colours; ++i) {
    table[4 * i + 0] = image.colour_map[i][2];
    table[4 * i + 1] = image.colour_map[i][1];
    table[4 * i + 2] = image.colour_map[i][0];
  }
}

}  // namespace

void JpegConverter::ConvertJpeg(const std::string& source, const std::string& target) const {
  std::vector<unsigned char> jpegBytes = files_.ReadWhole(source);
  // libjpeg's memory source counts in unsigned long, 32 bits on Windows.
  if (jpegBytes.size() > std::numeric_limits<unsigned long>::max()) throw MemoryStreamOutOfMemory();

  Decoder decoder(tapesto_jpeg_create());
  if (!decoder) throw OutOfMemory();
  // No screen depth known (0) counts as more than 8 bits per pixel.
  const bool quantizeColour = displayDepth_ > 0 && displayDepth_ <= 8;
  TapestoJpegImage image;
  Check(tapesto_jpeg_start(decoder.get(), jpegBytes.data(), jpegBytes.size(), quantizeColour,
                           &image));

  // The whole file, headers and rows, is one buffer; each scanline is decoded straight
  // into its place, bottom row first in the file. Sizes are checked in 64 bits, before
  // libjpeg allocates anything for the image: what the shipped 32-bit program could not
  // hold is refused in every build, and so is any bitmap too large for the file's 32-bit
  // fields.
  const Layout layout = LayoutOf(image);
  RefuseBeyond32BitMemory({jpegBytes.size(), layout.fileSize, image.buffer_bytes});
  const std::size_t fileSize = static_cast<std::size_t>(layout.fileSize);
  std::unique_ptr<unsigned char[]> file(new (std::nothrow) unsigned char[fileSize]);
  if (!file) throw OutOfResources("");

  const auto rowSize = static_cast<std::ptrdiff_t>(layout.rowSize);
  // libjpeg refuses images without rows, so the top row is the file's last.
  unsigned char* topRow = file.get() + fileSize - rowSize;
  Check(tapesto_jpeg_read(decoder.get(), topRow, -rowSize, static_cast<std::size_t>(rowSize),
                          &image));
  decoder.reset();
  jpegBytes = {};
  // The colour map is known once decoding has started.
  WriteHeaders(file.get(), image, layout);

  files_.CreateAndWrite(target, file.get(), fileSize);
}

}  // namespace tapesto
