#include "core/module_dir.h"

namespace tapesto {

std::string FolderOfModulePath(std::string_view path, LeadBytePredicate isLeadByte) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (isLeadByte(c) && i + 1 < path.size()) {
      ++i;  // the trail byte is never a separator
    } else if (c == '\\' || c == ':') {
      cut = i + 1;
    }
  }
  return std::string(path.substr(0, cut));
}

}  // namespace tapesto
