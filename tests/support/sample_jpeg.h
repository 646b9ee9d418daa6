// A small colour JPEG with its decoded pixels, made once with the IJG tools.
#pragma once

#include <vector>

namespace tapesto {

constexpr int kSampleJpegWidth = 9;
constexpr int kSampleJpegHeight = 5;

// The JPEG file's bytes.
const std::vector<unsigned char>& SampleJpeg();
// Its 24-bit bitmap rows, bottom row first, each padded to 28 bytes.
const std::vector<unsigned char>& SampleJpegBitmapRows();
// The same pixels as a 24-bit bitmap file.
std::vector<unsigned char> SampleBitmap();

}  // namespace tapesto
