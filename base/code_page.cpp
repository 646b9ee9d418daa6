#include "base/code_page.h"

namespace tapesto {

CodePage CodePage::Known(unsigned number) {
  std::array<bool, 256> lead{};
  auto range = [&lead](unsigned first, unsigned last) {
    for (unsigned c = first; c <= last; ++c) lead[c] = true;
  };
  switch (number) {
    case 932:  // Shift-JIS
      range(0x81, 0x9F);
      range(0xE0, 0xFC);
      break;
    case 936:  // GBK
    case 949:  // Unified Hangul
    case 950:  // Big5
      range(0x81, 0xFE);
      break;
    default:
      return CodePage(number);
  }
  return CodePage(number, lead);
}

std::string FolderOfModulePath(std::string_view path, const CodePage& codePage) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (codePage.IsLeadByte(c) && i + 1 < path.size()) {
      ++i;  // the trail byte is never a separator
    } else if (c == '\\' || c == ':') {
      cut = i + 1;
    }
  }
  return std::string(path.substr(0, cut));
}

std::string PathInFolder(std::string_view folder, std::string_view path, const CodePage& codePage) {
  if (path.empty() || path.front() == '\\' || path.front() == '/') return std::string(path);
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (codePage.IsLeadByte(c)) {
      ++i;  // a trail byte is never a colon, but is skipped all the same
    } else if (c == ':') {
      return std::string(path);
    }
  }
  std::string inFolder(folder);
  inFolder.append(path);
  return inFolder;
}

size_t WholeCharactersLength(std::string_view text, size_t maxBytes, const CodePage& codePage) {
  if (codePage.Number() == kUtf8) {
    // No lead bytes, but a character of several bytes all the same: the cut goes before
    // the first byte of the one that would not fit.
    if (text.size() <= maxBytes) return text.size();
    size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
  }
  size_t length = 0;
  while (length < text.size()) {
    const bool pair =
        codePage.IsLeadByte(static_cast<unsigned char>(text[length])) && length + 1 < text.size();
    const size_t next = length + (pair ? 2 : 1);
    if (next > maxBytes) break;
    length = next;
  }
  return length;
}

}  // namespace tapesto
