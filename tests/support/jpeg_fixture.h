// JPEG files made in memory with libjpeg's compressor, and the bitmap fields tests read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tapesto::fixture {

enum class JpegColourSpace {
  Default,    // greyscale for 1 component, YCbCr for 3, CMYK with Adobe's marker for 4
  CmykPlain,  // 4 components, no Adobe marker: not inverted
  Ycck,       // 4 components stored as YCCK (always with Adobe's marker)
  Unknown,    // the components as given, no colour space (e.g. 2 components)
};

// pixels: width * height * components bytes, rows top first.
std::vector<unsigned char> MakeJpeg(int width, int height, const std::vector<unsigned char>& pixels,
                                    int components, bool progressive = false, int quality = 90,
                                    JpegColourSpace space = JpegColourSpace::Default);

// A picture with detail in every channel (gradients and a pattern), for comparisons.
std::vector<unsigned char> MakeDetailedPixels(int width, int height, int components);

// Rewrites the frame size in a JPEG's SOF marker, leaving the data as it is.
void SetJpegFrameSize(std::vector<unsigned char>& jpeg, int width, int height);

// Offsets of the start-of-scan markers (0xFF 0xDA), in file order.
std::vector<std::size_t> ScanOffsets(const std::vector<unsigned char>& jpeg);

// Adds copies of the file's last scan before its end marker, so that it has extra more
// scans; libjpeg only warns about such a scan.
void RepeatLastScan(std::vector<unsigned char>& jpeg, int extra);

// A plain libjpeg decode with the conversion's transform and quantizer settings.
struct ReferenceImage {
  int width = 0;
  int height = 0;
  int components = 0;                                 // of a row's pixels: 1 (index), 3 (RGB)
  std::vector<unsigned char> rows;                    // top row first, no padding
  std::vector<std::array<unsigned char, 3>> colours;  // red, green, blue when quantized
};
ReferenceImage DecodeReference(const std::vector<unsigned char>& jpeg, bool quantize);

// Little-endian fields of a file.
std::uint32_t Read32(const std::vector<unsigned char>& bytes, std::size_t offset);
std::uint16_t Read16(const std::vector<unsigned char>& bytes, std::size_t offset);

}  // namespace tapesto::fixture
