/*
 * Compresses raw pixels to a JPEG in memory with libjpeg, edits such files byte by byte, and
 * decodes them for comparison. The byte edits walk the marker segments from offset 2, stepping by
 * each segment's stored length, and RepeatLastScan takes its cutting point from ScanOffsets. No
 * state is kept between calls: each libjpeg object lives and is destroyed within one function.
 */
#include "tests/support/jpeg_fixture.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tapesto::fixture {

std::vector<unsigned char> MakeJpeg(int width, int height, const std::vector<unsigned char>& pixels,
                                    int components, bool progressive, int quality,
                                    JpegColourSpace space) {
  // The row loop below reads height full rows with no check of its own, so a short vector would be
  // read past its end.
  if (pixels.size() != static_cast<std::size_t>(width) * height * components)
    throw std::invalid_argument("MakeJpeg: pixels do not match the size");
  // The fixture's input is ours and valid: libjpeg's standard error exit will do.
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // libjpeg allocates the buffer and may replace it as it grows, so out and outSize are final only
  // after jpeg_finish_compress; freeing it is left to the caller.
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  // Must be set before jpeg_set_defaults, which picks the stored colour space from it.
  cinfo.in_color_space = space == JpegColourSpace::Unknown ? JCS_UNKNOWN
                         : components == 1                 ? JCS_GRAYSCALE
                         : components == 3                 ? JCS_RGB
                         : components == 4                 ? JCS_CMYK
                                                           : JCS_UNKNOWN;
  jpeg_set_defaults(&cinfo);
  if (space == JpegColourSpace::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  // The defaults turn this marker on for CMYK, so it is cleared after them.
  if (space == JpegColourSpace::CmykPlain) cinfo.write_Adobe_marker = FALSE;
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + cinfo.next_scanline * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<unsigned char> bytes(out, out + outSize);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

std::vector<unsigned char> MakeDetailedPixels(int width, int height, int components) {
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * components);
  unsigned noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      for (int c = 0; c < components; ++c) {
        int value = c == 0   ? x * 255 / (width > 1 ? width - 1 : 1)
                    : c == 1 ? y * 255 / (height > 1 ? height - 1 : 1)
                    : c == 2 ? ((x / 4 + y / 4) % 2) * 160 + 40
                             : (x * y) % 256;
        // Adds -12 to 11, from different bits of noise per channel. The third channel's 40 or 200
        // then spans 28 to 211, but a gradient near 0 or 255 can leave the byte range and is
        // clamped.
        value += static_cast<int>((noise >> (16 + c * 3)) % 24) - 12;
        pixels.push_back(static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value));
      }
    }
  }
  return pixels;
}

void SetJpegFrameSize(std::vector<unsigned char>& jpeg, int width, int height) {
  std::size_t i = 2;  // after the start-of-image marker
  while (i + 9 < jpeg.size() && jpeg[i] == 0xFF) {
    const unsigned marker = jpeg[i + 1];
    if (marker >= 0xC0 && marker <= 0xC2) {
      // After the marker come the length (2 bytes) and the sample precision (1), then height and
      // width, high byte first: a height of 300 is stored as 1, 44.
      jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
      jpeg[i + 6] = static_cast<unsigned char>(height);
      jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
      jpeg[i + 8] = static_cast<unsigned char>(width);
      return;
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves i by 18.
    i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
  }
  throw std::invalid_argument("SetJpegFrameSize: no frame marker");
}

std::vector<std::size_t> ScanOffsets(const std::vector<unsigned char>& jpeg) {
  std::vector<std::size_t> scans;
  std::size_t i = 2;  // after the start-of-image marker
  while (i + 3 < jpeg.size() && jpeg[i] == 0xFF) {
    const unsigned marker = jpeg[i + 1];
    // The end marker has no length to step over; this matters when bytes follow it, as otherwise
    // the loop's bound ends the walk.
    if (marker == 0xD9) break;
    if (marker != 0xDA) {
      i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
      continue;
    }
    scans.push_back(i);
    // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a
    // restart marker.
    i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    while (i + 1 < jpeg.size() &&
           !(jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7)))
      ++i;
  }
  return scans;
}

void RepeatLastScan(std::vector<unsigned char>& jpeg, int extra) {
  const auto scans = ScanOffsets(jpeg);
  if (scans.empty() || jpeg.size() < 2 || jpeg[jpeg.size() - 2] != 0xFF || jpeg.back() != 0xD9)
    throw std::invalid_argument("RepeatLastScan: no scan, or no end marker");
  // A copy, because a vector may not insert a range of its own elements into itself.
  const std::vector<unsigned char> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(scans.back()),
                                        jpeg.end() - 2);
  for (int n = 0; n < extra; ++n) jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
}

ReferenceImage DecodeReference(const std::vector<unsigned char>& jpeg, bool quantize) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header fills in defaults, so these settings must come after it and before
  // jpeg_start_decompress.
  cinfo.dct_method = JDCT_FLOAT;
  cinfo.quantize_colors = quantize ? TRUE : FALSE;
  cinfo.desired_number_of_colors = 236;
  cinfo.dither_mode = JDITHER_FS;
  cinfo.two_pass_quantize = TRUE;
  jpeg_start_decompress(&cinfo);
  ReferenceImage image;
  image.width = static_cast<int>(cinfo.output_width);
  image.height = static_cast<int>(cinfo.output_height);
  image.components = cinfo.output_components;
  const std::size_t stride = static_cast<std::size_t>(image.width) * image.components;
  image.rows.resize(stride * image.height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.rows.data() + cinfo.output_scanline * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  for (int i = 0; quantize && i < cinfo.actual_number_of_colors; ++i) {
    // A grey picture has one colour map plane, so last is 0 and all three bytes repeat it. The map
    // belongs to cinfo and is copied before the decompressor finishes.
    const int last = cinfo.out_color_components - 1;
    image.colours.push_back(
        {cinfo.colormap[0][i], cinfo.colormap[last > 0 ? 1 : 0][i], cinfo.colormap[last][i]});
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

std::uint32_t Read32(const std::vector<unsigned char>& bytes, std::size_t offset) {
  // The top byte is widened first, as shifting it as an int could reach the sign bit. Bytes 78 56
  // 34 12 (hex) read as 0x12345678; at() throws past the end.
  return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
         static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

std::uint16_t Read16(const std::vector<unsigned char>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

}  // namespace tapesto::fixture
