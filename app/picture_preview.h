// The file dialog's preview decoder: JPEGs with our own decoder, the kinds the system's codec
// reads through it.
#pragma once

#include <string>

#include "base/picture.h"
#include "base/preview_picture.h"
#include "platform/files.h"
#include "platform/picture_codec.h"

namespace tapesto {

// A PNG, GIF, TIFF or bitmap (.png, .gif, .tif, .tiff, .bmp, .dib, any case), which the
// system's codec reads.
bool IsSystemPicturePath(const std::string& path);

// Reads the picture at path for the preview's box: a JPEG as DecodeJpegPreview does, a kind
// of IsSystemPicturePath whole through the codec, transparency over background (the dialog
// scales it down as it draws). False for any other file and for one that cannot be read or
// decoded. Never throws.
bool DecodePicturePreview(IFiles& files, IPictureCodec& codec, Colour background,
                          const std::string& path, PreviewSize box, PreviewPicture& picture);

}  // namespace tapesto
