// One small picture stored in each Exif orientation (tests/data/exif_orientation.inc).
#pragma once

#include <vector>

namespace tapesto::fixture {

// Upright, each is 24 x 16 with a red 8 x 8 square in the top left corner on grey.
constexpr int kOrientedWidth = 24;
constexpr int kOrientedHeight = 16;

// orientation: 1 to 8; the file as jpegtran turned it and exiftool tagged it.
const std::vector<unsigned char>& OrientedJpeg(int orientation);

}  // namespace tapesto::fixture
