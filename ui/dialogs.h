// The open-file dialog: what it is asked, and the pictures its preview shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/preview_picture.h"

namespace tapesto {

struct OpenDialogParams {
  // The file it opens on; the confirmed file's full path after.
  std::string FileName;
  // Entries "text|patterns|text|patterns..." as the user sees them.
  std::string Filter;
  int FilterIndex = 1;  // the entry chosen, from 1; the user may switch it
  bool HideReadOnly = false;
  bool FileMustExist = false;
  bool EnableSizing = false;
  bool PicturePreview = false;
};

// The filter as the system takes it, once in UTF-16 (where no "|" is part of another
// character): each text and pattern ended by a zero, and one more zero at the end.
template <typename Char>
std::basic_string<Char> SystemFilterList(std::basic_string_view<Char> filter) {
  std::basic_string<Char> list;
  list.reserve(filter.size() + 2);
  for (Char c : filter) list += c == Char('|') ? Char(0) : c;
  list += Char(0);
  list += Char(0);
  return list;
}

// Decodes a picture that the window system cannot read itself (a JPEG), at a size for the
// box it is shown in (FitInBox); false when the file is of another kind or cannot be read
// or decoded. Never throws.
using PictureDecoder =
    std::function<bool(const std::string& path, PreviewSize box, PreviewPicture& picture)>;

}  // namespace tapesto
