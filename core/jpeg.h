// JPEG files into Windows bitmap files and pictures, with libjpeg, turned upright.
#pragma once

#include <string>

#include "base/picture.h"
#include "core/position.h"
#include "platform/files.h"

namespace tapesto {

// The smallest of libjpeg's scales, in eighths (1 to 8), whose output (each side of the
// picture times eighths/8, rounded up) is at least shown in both directions.
int JpegScaleEighths(PixelSize picture, PixelSize shown);

class JpegConverter {
 public:
  // displayDepth: the screen's bits per pixel, read once at start.
  JpegConverter(IFiles& files, int displayDepth) : files_(files), displayDepth_(displayDepth) {}

  // How the picture will be placed: a JPEG is decoded just large enough for it.
  struct ShownOn {
    Position Place = Position::Center;
    PixelSize Screen;
  };

  // Decodes source whole, turns it upright by its Exif orientation, then creates or replaces
  // target with the bitmap. Throws the file errors, EJPEG or an out-of-memory error; no target
  // when decoding fails.
  void ConvertJpeg(const std::string& source, const std::string& target) const;
  // The same at the smallest scale that is still at least as large (upright) as the picture
  // will be shown (ShownSize): the pixels those of libjpeg's scaled decoding.
  void ConvertJpeg(const std::string& source, const std::string& target,
                   const ShownOn& shown) const;

  // Decodes source as ConvertJpeg does for shown, always into 24 bits whatever the display,
  // for scaling into the picture the monitor shows. Throws as ConvertJpeg.
  Picture DecodeJpeg(const std::string& source, const ShownOn& shown) const;

 private:
  void Convert(const std::string& source, const std::string& target, const ShownOn* shown) const;

  IFiles& files_;
  int displayDepth_;
};

}  // namespace tapesto
