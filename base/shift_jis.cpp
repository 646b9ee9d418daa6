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
  std::string inFolder(folder);
  inFolder.append(path);
  return inFolder;
}

}  // namespace tapesto
