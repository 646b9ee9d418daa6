// JPEG files into Windows bitmap files, with libjpeg.
#pragma once

#include <string>

#include "platform/files.h"

namespace tapesto {

class JpegConverter {
 public:
  // displayDepth: the screen's bits per pixel, read once at start.
  JpegConverter(IFiles& files, int displayDepth) : files_(files), displayDepth_(displayDepth) {}

  // Decodes source whole, then creates or replaces target with the bitmap. Throws
  // the file errors, EJPEG or an out-of-memory error; no target when decoding fails.
  void ConvertJpeg(const std::string& source, const std::string& target) const;

 private:
  IFiles& files_;
  int displayDepth_;
};

}  // namespace tapesto
