/*
 * Picks the decoder for a preview: the JPEG one tries first, then the extension alone decides
 * whether the codec gets a turn.
 */
#include "app/picture_preview.h"

#include <utility>

#include "app/setting.h"

namespace tapesto {

bool IsSystemPicturePath(const std::string& path) {
  // Separators are searched too, so a dot in a folder's name does not count: "C:\a.png\b" stops at
  // the backslash.
  const size_t dot = path.find_last_of(".\\/:");
  if (dot == std::string::npos || path[dot] != '.') return false;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* kind : {"PNG", "GIF", "TIF", "TIFF", "BMP", "DIB"})
    if (extension == kind) return true;
  return false;
}

bool DecodePicturePreview(IFiles& files, IPictureCodec& codec, Colour background,
                          const std::string& path, PreviewSize box, PreviewPicture& picture) {
  if (DecodeJpegPreview(files, path, box, picture)) return true;
  // A .jpg that failed above ends here as well: the codec gets no second try at it.
  if (!IsSystemPicturePath(path)) return false;
  try {
    Picture decoded = codec.Decode(path, background);
    picture.Width = decoded.Width;
    picture.Height = decoded.Height;
    picture.Image = {decoded.Width, decoded.Height};
    picture.Bgr = std::move(decoded.Bgr);
    return true;
  } catch (...) {
    // An unreadable file shows an empty preview.
    return false;
  }
}

}  // namespace tapesto
