// A JPEG decoded into a picture in memory, for showing rather than for the wallpaper.
#pragma once

#include <vector>

#include "base/preview_picture.h"

namespace tapesto {

// Decodes the JPEG's bytes at full size into 24-bit rows; false when libjpeg refuses them
// or memory runs out. Never throws.
bool DecodeJpegPicture(const std::vector<unsigned char>& jpeg, PreviewPicture& picture);

}  // namespace tapesto
