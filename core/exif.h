// A JPEG's Exif Orientation, and the turn that makes its decoded pixels upright.
#pragma once

#include <cstddef>

namespace tapesto {

// The Orientation (1 to 8) in the body of an APP1 marker that starts with "Exif\0\0": IFD0's
// tag 0x0112, a SHORT, in either byte order. 1 for anything else: no such block, a block cut
// short, offsets that lead outside it, a value out of range. The bytes come from any file, so
// nothing is read outside [body, body + size).
int ExifOrientation(const unsigned char* body, std::size_t size);

// Orientations 5 to 8 turn the picture on its side: width and height swap.
bool SwapsSides(int orientation);

// Writes the upright picture of a decoded one, width x height pixels of pixelBytes (1 or 3)
// each, row r of it at from + r * fromStride; the upright one's row r goes to to + r * toStride
// (its width is height when the orientation swaps sides). Orientation 2 mirrors, 3 turns by
// 180 degrees, 4 flips, 5 transposes, 6 turns by 90 clockwise, 7 transverses, 8 turns by 270;
// 1 (and anything out of range) copies. The two buffers must not overlap.
void OrientPixels(const unsigned char* from, std::ptrdiff_t fromStride, int width, int height,
                  int pixelBytes, int orientation, unsigned char* to, std::ptrdiff_t toStride);

}  // namespace tapesto
