// The open-file dialog: what it is asked, and the pictures its preview shows.
#pragma once

#include <functional>
#include <string>

#include "base/preview_picture.h"

namespace tapesto {

struct OpenDialogParams {
  std::string FileName;  // the file it opens on; the confirmed file's full path after
  // Entries "text|patterns|text|patterns..." as the user sees them.
  std::string Filter;
  int FilterIndex = 1;  // the entry chosen, from 1; the user may switch it
  bool HideReadOnly = false;
  bool FileMustExist = false;
  bool EnableSizing = false;
  bool PicturePreview = false;
};

// The filter as the system takes it: each text and pattern ended by a zero byte, and one
// more zero byte at the end. A "|" that is the second byte of a Shift-JIS character
// belongs to that character.
std::string SystemFilterList(const std::string& filter);

// Decodes a picture that the window system cannot read itself (a JPEG), at a size for the
// box it is shown in (FitInBox); false when the file is of another kind or cannot be read
// or decoded. Never throws.
using PictureDecoder =
    std::function<bool(const std::string& path, PreviewSize box, PreviewPicture& picture)>;

}  // namespace tapesto
