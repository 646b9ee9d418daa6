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

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperDrive(char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; }

// Where folder's own root is: "C:" of "C:\tapesto\", "\\server\share" of
// "\\server\share\tapesto\"; empty when folder names neither.
std::string_view RootOf(std::string_view folder, const CodePage& codePage) {
  if (folder.size() >= 2 && IsDriveLetter(folder[0]) && folder[1] == ':') return folder.substr(0, 2);
  if (folder.size() < 3 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) return {};
  int separators = 0;  // the one after the server, then the one after the share
  for (size_t i = 2; i < folder.size(); ++i) {
    if (codePage.IsLeadByte(static_cast<unsigned char>(folder[i]))) {
      ++i;
    } else if (IsSeparator(folder[i]) && ++separators == 2) {
      return folder.substr(0, i);
    }
  }
  return folder;
}

}  // namespace

std::string PathInFolder(std::string_view folder, std::string_view path, const CodePage& codePage) {
  if (path.empty()) return {};
  if (IsSeparator(path[0])) {
    // "\\server\share\..." and "\\?\..." are whole; "\pics\x.bmp" is on the folder's drive.
    const std::string_view root = RootOf(folder, codePage);
    if ((path.size() >= 2 && IsSeparator(path[1])) || root.empty()) return std::string(path);
    std::string onRoot(root);
    onRoot.append(path);
    return onRoot;
  }
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    if (path.size() > 2 && IsSeparator(path[2])) return std::string(path);
    // "C:x.bmp" is relative to a folder of that drive: the program's own when it is the
    // program's drive, else the drive's root, never whichever folder the process was left in.
    const std::string_view root = RootOf(folder, codePage);
    const bool programsDrive = root.size() == 2 && UpperDrive(root[0]) == UpperDrive(path[0]);
    std::string onDrive(programsDrive ? folder : path.substr(0, 2));
    if (!programsDrive) onDrive += '\\';
    onDrive.append(path.substr(2));
    return onDrive;
  }
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (codePage.IsLeadByte(c)) {
      ++i;  // a trail byte is never a colon, but is skipped all the same
    } else if (c == ':') {
      return std::string(path);  // a stream or a scheme, not a drive: left as it is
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
