// The system's own picture codec: every kind of picture file but JPEG (PNG, GIF, TIFF,
// bitmaps of any header).
#pragma once

#include <string>

#include "base/picture.h"

namespace tapesto {

class IPictureCodec {
 public:
  virtual ~IPictureCodec() = default;
  // Decodes the file's first frame at its own size, each pixel with transparency laid over
  // background. Throws EFOpenError naming the file with the system's reason when the file
  // cannot be opened or decoded; a codec that cannot be loaded is such a reason too.
  virtual Picture Decode(const std::string& path, Colour background) = 0;
};

}  // namespace tapesto
