// A JPEG decoded into a picture in memory, for showing rather than for the wallpaper.
#pragma once

#include <vector>

#include "base/preview_picture.h"
#include "platform/files.h"

namespace tapesto {

// The scale, in eighths (1 to 8), at which libjpeg decodes a picture for the box: the
// smallest at which it still fills its place in the box (FitInBox) without enlarging.
int PreviewScaleEighths(PreviewSize image, PreviewSize box);

// Decodes a JPEG file into 24-bit rows at the scale for the box (full size for a box
// without room), turned upright by its Exif orientation (picture.Image is the upright size,
// the scale chosen on it), reading it piece by piece: a preview never holds the file whole. False
// when it cannot be read, libjpeg refuses it, the shipped 32-bit program could not hold
// the decoding, or memory runs out. Never throws.
bool DecodeJpegPicture(IFileReader& file, PreviewSize box, PreviewPicture& picture);

}  // namespace tapesto
