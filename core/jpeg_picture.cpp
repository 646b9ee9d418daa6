/*
 * Decodes a JPEG, read piece by piece, into an upright blue, green, red picture just large enough
 * for a preview box. The header gives the size and orientation, from which the scale is chosen
 * before any pixels are decoded. Rows then pass through up to two further steps, expanding grey
 * indexes to colour and turning upright, each replacing the buffer before it. Failures of memory
 * or of reading come back as false with an empty picture.
 */
#include "core/jpeg_picture.h"

#include <cstdint>
#include <memory>
#include <new>

#include "base/errors.h"
#include "core/exif.h"
#include "core/jpeg.h"
#include "core/jpeg_memory.h"
extern "C" {
#include "core/jpeg_decode.h"
}

namespace tapesto {

namespace {

struct DecoderDeleter {
  void operator()(TapestoJpeg* jpeg) const { tapesto_jpeg_destroy(jpeg); }
};

// Carries a read failure past the C decoder, to which a failed read looks just like the end of the
// file.
struct Reading {
  IFileReader& File;
  bool Failed = false;
};

// Called from libjpeg's C frames: nothing may escape.
std::size_t ReadSome(void* context, unsigned char* into, std::size_t size) noexcept {
  auto& reading = *static_cast<Reading*>(context);
  try {
    return reading.File.Read(into, size);
  } catch (...) {
    reading.Failed = true;
    return 0;
  }
}

}  // namespace

// A 4000 x 3000 picture shown at 600 x 450 gives 2: one eighth is only 500 wide, two eighths are
// 1000 x 750.
int PreviewScaleEighths(PreviewSize image, PreviewSize box) {
  const PreviewSize shown = FitInBox(image, box);
  return JpegScaleEighths({image.Width, image.Height}, {shown.Width, shown.Height});
}

bool DecodeJpegPicture(IFileReader& file, PreviewSize box, PreviewPicture& picture) {
  picture = {};
  try {
    std::unique_ptr<TapestoJpeg, DecoderDeleter> decoder(tapesto_jpeg_create());
    if (!decoder) return false;
    Reading reading{file};
    TapestoJpegImage image;
    if (tapesto_jpeg_start_reading(decoder.get(), ReadSome, &reading, 0, &image).status !=
            TAPESTO_JPEG_OK ||
        reading.Failed)
      return false;
    // Read before decoding, which frees the marker; the scale is chosen upright.
    const int orientation = ExifOrientation(image.exif, image.exif_size);
    const bool swap = SwapsSides(orientation);
    const PreviewSize full{static_cast<int>(swap ? image.image_height : image.image_width),
                           static_cast<int>(swap ? image.image_width : image.image_height)};
    const int eighths = PreviewScaleEighths(full, box);
    if (eighths != 8 &&
        tapesto_jpeg_scale(decoder.get(), eighths, &image).status != TAPESTO_JPEG_OK)
      return false;
    // Greyscale comes out as colour indexes into the decoder's grey levels, then a
    // 24-bit copy.
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    // The peak is counted in bytes per pixel: 3 for colour, 4 while grey indexes and their copy
    // coexist, 6 while turning. The source counts as 0 because the file is never held whole.
    const std::size_t pixelSize = image.bits_per_pixel == 8 ? 1 : 3;
    // A picture to be turned is copied once more, upright.
    RefuseBeyond32BitMemory(
        {0, orientation != 1 ? pixels * 6 : pixels * 3 + (pixelSize == 1 ? pixels : 0),
         image.buffer_bytes});
    const std::size_t row = static_cast<std::size_t>(image.width) * pixelSize;
    std::vector<unsigned char> rows(row * image.height);
    // A read that failed ended the file early; libjpeg decoded on, but the picture is lost.
    if (tapesto_jpeg_read(decoder.get(), rows.data(), static_cast<std::ptrdiff_t>(row), row, &image)
                .status != TAPESTO_JPEG_OK ||
        reading.Failed)
      return false;
    if (pixelSize == 1) {
      std::vector<unsigned char> bgr(rows.size() * 3);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const unsigned char* colour = image.colour_map[rows[i]];
        bgr[3 * i] = colour[2];
        bgr[3 * i + 1] = colour[1];
        bgr[3 * i + 2] = colour[0];
      }
      // Frees the index rows before a turned copy is allocated, which keeps the peak at 6.
      rows = std::move(bgr);
    }
    picture.Width = static_cast<int>(swap ? image.height : image.width);
    picture.Height = static_cast<int>(swap ? image.width : image.height);
    if (orientation != 1) {
      std::vector<unsigned char> upright(rows.size());
      OrientPixels(rows.data(), static_cast<std::ptrdiff_t>(image.width) * 3,
                   static_cast<int>(image.width), static_cast<int>(image.height), 3, orientation,
                   upright.data(), static_cast<std::ptrdiff_t>(picture.Width) * 3);
      rows = std::move(upright);
    }
    // The unscaled upright size, whereas Width and Height are those of the decoded pixels.
    picture.Image = full;
    picture.Bgr = std::move(rows);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const EOutOfMemory&) {
  } catch (const EStreamError&) {
  }
  // Width and Height may already be set when allocating the upright copy throws.
  picture = {};
  return false;
}

}  // namespace tapesto
