/*
 * Reads Shift-JIS text from its start and steps over double-byte characters whole, because a byte
 * seen alone may be a lead or a trail byte. Paths and length limits both rest on that walk.
 */
#include "base/shift_jis.h"

namespace tapesto {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string FolderOfModulePath(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(c) && i + 1 < path.size()) {
      ++i;  // the trail byte is never a separator
    } else if (c == '\\' || c == ':') {
      cut = i + 1;
    }
  }
  return std::string(path.substr(0, cut));
}

std::string PathInFolder(std::string_view folder, std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.front() == '/') return std::string(path);
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(c)) {
      ++i;  // a trail byte is never a colon, but is skipped all the same
    } else if (c == ':') {
      return std::string(path);
    }
  }
  // No separator is inserted, so folder must already end with one, as the result of
  // FolderOfModulePath does unless it is empty.
  std::string inFolder(folder);
  inFolder.append(path);
  return inFolder;
}

size_t WholeCharactersLength(std::string_view text, size_t maxBytes) {
  size_t length = 0;
  while (length < text.size()) {
    const bool pair =
        IsLeadByte(static_cast<unsigned char>(text[length])) && length + 1 < text.size();
    const size_t next = length + (pair ? 2 : 1);
    // With maxBytes 3, two double-byte characters give length 2, since the second would end at 4.
    if (next > maxBytes) break;
    length = next;
  }
  return length;
}

}  // namespace tapesto
