// A picture decoded for showing on screen rather than for the wallpaper.
#pragma once

#include <vector>

namespace tapesto {

struct PreviewSize {
  int Width = 0;
  int Height = 0;
};

// Blue, green, red, rows top first, no padding. A JPEG may be decoded smaller than it is,
// just large enough for the box it is shown in.
struct PreviewPicture {
  int Width = 0;  // of Bgr
  int Height = 0;
  PreviewSize Image;  // the picture's own size
  std::vector<unsigned char> Bgr;
};

// The size a picture of the given size is shown at in a box: scaled down to fit with its
// proportions, never enlarged, at least one pixel each way. A box without room is no limit.
PreviewSize FitInBox(PreviewSize picture, PreviewSize box);

}  // namespace tapesto
