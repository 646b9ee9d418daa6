/*
 * Builds a zero-separated list from a Shift-JIS filter, copying two-byte characters whole because
 * their second byte can equal "|" (0x7C) without being a separator.
 */
#include "ui/dialogs.h"

#include "base/shift_jis.h"

namespace tapesto {

std::string SystemFilterList(const std::string& filter) {
  std::string list;
  list.reserve(filter.size() + 2);
  for (size_t i = 0; i < filter.size(); ++i) {
    const auto c = static_cast<unsigned char>(filter[i]);
    if (IsLeadByte(c) && i + 1 < filter.size()) {
      list += filter[i];
      list += filter[++i];
    } else {
      list += c == '|' ? '\0' : filter[i];
    }
  }
  list += '\0';
  list += '\0';
  return list;
}

}  // namespace tapesto
