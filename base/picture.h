// A picture in memory as the pixel work takes it, and the sizes it is placed by.
#pragma once

#include <vector>

namespace tapesto {

struct PixelSize {
  int Width = 0;
  int Height = 0;

  bool operator==(const PixelSize&) const = default;
};

struct Colour {
  unsigned char Red = 0;
  unsigned char Green = 0;
  unsigned char Blue = 0;

  bool operator==(const Colour&) const = default;
};

// Blue, green, red, rows top first, no padding: Bgr holds Width * Height * 3 bytes.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Bgr;
};

}  // namespace tapesto
