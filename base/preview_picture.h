// A picture decoded for showing on screen rather than for the wallpaper.
#pragma once

#include <vector>

namespace tapesto {

// Blue, green, red, rows top first, no padding.
struct PreviewPicture {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Bgr;
};

}  // namespace tapesto
