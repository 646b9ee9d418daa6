#include "core/jpeg.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "base/errors.h"
#include "core/bitmap_file.h"
#include "core/exif.h"
#include "core/jpeg_memory.h"
#include "core/placement.h"
extern "C" {
#include "core/jpeg_decode.h"
}

namespace tapesto {

namespace {

void Check(TapestoJpegResult result) {
  if (result.status == TAPESTO_JPEG_NO_MEMORY) throw OutOfMemory();
  if (result.status == TAPESTO_JPEG_TOO_MANY_SCANS) throw JpegTooManyScans();
  if (result.status != TAPESTO_JPEG_OK) throw JpegError(result.msg_code);
}

struct DecoderDeleter {
  void operator()(TapestoJpeg* jpeg) const { tapesto_jpeg_destroy(jpeg); }
};
using Decoder = std::unique_ptr<TapestoJpeg, DecoderDeleter>;

// A file read whole, its header read and its decoding set up at the scale for its place.
struct Decoding {
  std::vector<unsigned char> Bytes;
  Decoder Jpeg;
  TapestoJpegImage Image;
  int Orientation = 1;

  // The output's size once upright.
  std::uint64_t Width() const { return SwapsSides(Orientation) ? Image.height : Image.width; }
  std::uint64_t Height() const { return SwapsSides(Orientation) ? Image.width : Image.height; }
};

void Start(IFiles& files, const std::string& source, int output,
           const JpegConverter::ShownOn* shown, Decoding& decoding) {
  decoding.Bytes = files.ReadWhole(source);
  // libjpeg's memory source counts in unsigned long, 32 bits on Windows.
  if (decoding.Bytes.size() > std::numeric_limits<unsigned long>::max())
    throw MemoryStreamOutOfMemory();
  decoding.Jpeg.reset(tapesto_jpeg_create());
  if (!decoding.Jpeg) throw OutOfMemory();
  TapestoJpegImage& image = decoding.Image;
  Check(tapesto_jpeg_start(decoding.Jpeg.get(), decoding.Bytes.data(), decoding.Bytes.size(),
                           output, &image));
  // Read before decoding, which frees the marker.
  decoding.Orientation = ExifOrientation(image.exif, image.exif_size);
  if (shown == nullptr) return;
  const bool swap = SwapsSides(decoding.Orientation);
  const PixelSize full{static_cast<int>(image.image_width), static_cast<int>(image.image_height)};
  const PixelSize upright = swap ? PixelSize{full.Height, full.Width} : full;
  const PixelSize size = ShownSize(shown->Place, upright, shown->Screen);
  const int eighths = JpegScaleEighths(upright, size);
  if (eighths != 8) Check(tapesto_jpeg_scale(decoding.Jpeg.get(), eighths, &image));
}

}  // namespace

int JpegScaleEighths(PixelSize picture, PixelSize shown) {
  auto scaled = [](int side, int eighths) { return (std::int64_t{side} * eighths + 7) / 8; };
  for (int eighths = 1; eighths < 8; ++eighths)
    if (scaled(picture.Width, eighths) >= shown.Width &&
        scaled(picture.Height, eighths) >= shown.Height)
      return eighths;
  return 8;
}

void JpegConverter::ConvertJpeg(const std::string& source, const std::string& target) const {
  Convert(source, target, nullptr);
}

void JpegConverter::ConvertJpeg(const std::string& source, const std::string& target,
                                const ShownOn& shown) const {
  Convert(source, target, &shown);
}

void JpegConverter::Convert(const std::string& source, const std::string& target,
                            const ShownOn* shown) const {
  // No screen depth known (0) counts as more than 8 bits per pixel.
  const bool quantizeColour = displayDepth_ > 0 && displayDepth_ <= 8;
  Decoding decoding;
  Start(files_, source, quantizeColour ? TAPESTO_JPEG_BITMAP_8 : TAPESTO_JPEG_BITMAP, shown,
        decoding);
  TapestoJpegImage& image = decoding.Image;

  // The whole file, headers and rows, is one buffer; each scanline is decoded straight
  // into its place, bottom row first in the file. Sizes are checked in 64 bits, before
  // libjpeg allocates anything for the image: what the shipped 32-bit program could not
  // hold is refused in every build, and so is any bitmap too large for the file's 32-bit
  // fields. A picture to be turned is decoded into rows of its own first.
  const std::uint64_t width = decoding.Width(), height = decoding.Height();
  const BitmapLayout layout = BitmapLayoutOf(width, height, image.bits_per_pixel);
  const bool turned = decoding.Orientation != 1;
  const std::uint64_t pixelBytes = image.bits_per_pixel / 8;
  const std::uint64_t turnedBytes =
      turned ? std::uint64_t{image.width} * image.height * pixelBytes : 0;
  RefuseBeyond32BitMemory(
      {decoding.Bytes.size(), layout.FileSize + turnedBytes, image.buffer_bytes});
  const std::size_t fileSize = static_cast<std::size_t>(layout.FileSize);
  std::unique_ptr<unsigned char[]> file(new (std::nothrow) unsigned char[fileSize]);
  if (!file) throw OutOfResources("");

  const auto rowSize = static_cast<std::ptrdiff_t>(layout.RowSize);
  // libjpeg refuses images without rows, so the top row is the file's last.
  unsigned char* topRow = file.get() + fileSize - rowSize;
  if (!turned) {
    Check(tapesto_jpeg_read(decoding.Jpeg.get(), topRow, -rowSize,
                            static_cast<std::size_t>(rowSize), &image));
  } else {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width * pixelBytes);
    std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[turnedBytes]);
    if (!rows) throw OutOfResources("");
    Check(tapesto_jpeg_read(decoding.Jpeg.get(), rows.get(), static_cast<std::ptrdiff_t>(rowBytes),
                            rowBytes, &image));
    std::memset(file.get() + layout.PixelOffset, 0, fileSize - layout.PixelOffset);
    OrientPixels(rows.get(), static_cast<std::ptrdiff_t>(rowBytes), static_cast<int>(image.width),
                 static_cast<int>(image.height), static_cast<int>(pixelBytes), decoding.Orientation,
                 topRow, -rowSize);
  }
  decoding.Jpeg.reset();
  decoding.Bytes = {};
  // The colour map is known once decoding has started.
  WriteBitmapHeaders(file.get(), layout, width, height, image.bits_per_pixel, image.colour_map,
                     image.colours);

  files_.CreateAndWrite(target, file.get(), fileSize);
}

Picture JpegConverter::DecodeJpeg(const std::string& source, const ShownOn& shown) const {
  Decoding decoding;
  Start(files_, source, TAPESTO_JPEG_BGR, &shown, decoding);
  TapestoJpegImage& image = decoding.Image;
  const bool turned = decoding.Orientation != 1;
  const std::uint64_t bytes = std::uint64_t{image.width} * image.height * 3;
  RefuseBeyond32BitMemory({decoding.Bytes.size(), turned ? 2 * bytes : bytes, image.buffer_bytes});
  const std::size_t rowBytes = std::size_t{image.width} * 3;
  Picture picture;
  std::vector<unsigned char> rows;
  try {
    rows.resize(static_cast<std::size_t>(bytes));
    if (turned) picture.Bgr.resize(rows.size());
  } catch (const std::bad_alloc&) {
    throw OutOfResources("");
  }
  Check(tapesto_jpeg_read(decoding.Jpeg.get(), rows.data(), static_cast<std::ptrdiff_t>(rowBytes),
                          rowBytes, &image));
  decoding.Jpeg.reset();
  decoding.Bytes = {};
  picture.Width = static_cast<int>(decoding.Width());
  picture.Height = static_cast<int>(decoding.Height());
  if (!turned) {
    picture.Bgr = std::move(rows);
  } else {
    OrientPixels(rows.data(), static_cast<std::ptrdiff_t>(rowBytes), static_cast<int>(image.width),
                 static_cast<int>(image.height), 3, decoding.Orientation, picture.Bgr.data(),
                 std::ptrdiff_t{picture.Width} * 3);
  }
  return picture;
}

}  // namespace tapesto
