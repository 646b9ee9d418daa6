#include "core/jpeg_picture.h"

#include <limits>
#include <memory>
#include <new>

extern "C" {
#include "core/jpeg_decode.h"
}

namespace tapesto {

namespace {

struct DecoderDeleter {
  void operator()(TapestoJpeg* jpeg) const { tapesto_jpeg_destroy(jpeg); }
};

}  // namespace

bool DecodeJpegPicture(const std::vector<unsigned char>& jpeg, PreviewPicture& picture) {
  picture = {};
  if (jpeg.size() > std::numeric_limits<unsigned long>::max()) return false;
  try {
    std::unique_ptr<TapestoJpeg, DecoderDeleter> decoder(tapesto_jpeg_create());
    if (!decoder) return false;
    TapestoJpegImage image;
    if (tapesto_jpeg_start(decoder.get(), jpeg.data(), jpeg.size(), 0, &image).status !=
        TAPESTO_JPEG_OK)
      return false;
    // Greyscale comes out as colour indexes into the decoder's grey levels.
    const size_t pixelSize = image.bits_per_pixel == 8 ? 1 : 3;
    const size_t row = static_cast<size_t>(image.width) * pixelSize;
    // The 24-bit copy must fit the address space too.
    if (image.height && row > std::numeric_limits<size_t>::max() / 3 / image.height) return false;
    std::vector<unsigned char> rows(row * image.height);
    if (tapesto_jpeg_read(decoder.get(), rows.data(), static_cast<ptrdiff_t>(row), row, &image)
            .status != TAPESTO_JPEG_OK)
      return false;
    if (pixelSize == 1) {
      std::vector<unsigned char> bgr(rows.size() * 3);
      for (size_t i = 0; i < rows.size(); ++i) {
        const unsigned char* colour = image.colour_map[rows[i]];
        bgr[3 * i] = colour[2];
        bgr[3 * i + 1] = colour[1];
        bgr[3 * i + 2] = colour[0];
      }
      rows = std::move(bgr);
    }
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Bgr = std::move(rows);
    return true;
  } catch (const std::bad_alloc&) {
    picture = {};
    return false;
  }
}

}  // namespace tapesto
