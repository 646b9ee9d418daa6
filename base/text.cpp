#include "base/text.h"

namespace tapesto {

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) {
    if (c == '/') return '\\';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string FolderOfModulePath(std::string_view path) {
  const size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperDrive(char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithDrive(std::string_view text) {
  return text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':';
}

// "\\?\" and "\\.\": the prefixes that hand a path to the system as it is.
bool HasDevicePrefix(std::string_view path) {
  return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
         (path[2] == '?' || path[2] == '.') && IsSeparator(path[3]);
}

bool StartsWithUnc(std::string_view text) {
  return text.size() >= 4 && (text[0] == 'U' || text[0] == 'u') &&
         (text[1] == 'N' || text[1] == 'n') && (text[2] == 'C' || text[2] == 'c') &&
         IsSeparator(text[3]);
}

// text up to its second separator after start: "server\share" of a share's path.
std::string_view UpToSecondSeparator(std::string_view text, size_t start) {
  int separators = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (IsSeparator(text[i]) && ++separators == 2) return text.substr(0, i);
  }
  return text;
}

// The drive letter of a root ("C:", "\\?\C:"); 0 for a share's.
char DriveOfRoot(std::string_view root) {
  if (HasDevicePrefix(root)) root.remove_prefix(4);
  return root.size() == 2 && StartsWithDrive(root) ? UpperDrive(root[0]) : 0;
}

}  // namespace

std::string_view RootOfFolder(std::string_view folder) {
  if (StartsWithDrive(folder)) return folder.substr(0, 2);
  if (HasDevicePrefix(folder)) {
    const std::string_view rest = folder.substr(4);
    if (StartsWithDrive(rest)) return folder.substr(0, 6);
    if (StartsWithUnc(rest)) return UpToSecondSeparator(folder, 8);
    return {};
  }
  if (folder.size() < 3 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) return {};
  return UpToSecondSeparator(folder, 2);
}

std::string PathInFolder(std::string_view folder, std::string_view path) {
  if (path.empty()) return {};
  if (IsSeparator(path[0])) {
    // "\\server\share\..." and "\\?\..." are whole; "\pics\x.bmp" is on the folder's root.
    const std::string_view root = RootOfFolder(folder);
    if ((path.size() >= 2 && IsSeparator(path[1])) || root.empty()) return std::string(path);
    std::string onRoot(root);
    onRoot.append(path);
    return onRoot;
  }
  if (StartsWithDrive(path)) {
    if (path.size() > 2 && IsSeparator(path[2])) return std::string(path);
    // "C:x.bmp" is relative to a folder of that drive: the program's own when it is the
    // program's drive, else the drive's root, never whichever folder the process was left in.
    const bool programsDrive = DriveOfRoot(RootOfFolder(folder)) == UpperDrive(path[0]);
    std::string onDrive(programsDrive ? folder : path.substr(0, 2));
    if (!programsDrive) onDrive += '\\';
    onDrive.append(path.substr(2));
    return onDrive;
  }
  // A stream or a scheme, not a drive: left as it is.
  if (path.find(':') != std::string_view::npos) return std::string(path);
  std::string inFolder(folder);
  inFolder.append(path);
  return inFolder;
}

namespace {

// The size in bytes of the character that starts at text[at]. A character cut short by the
// end or by a byte that does not continue it is its lead byte alone.
size_t CharacterSize(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  for (size_t i = 1; i < size; ++i) {
    if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
      return 1;
  }
  return size;
}

// A character of four bytes lies beyond the Basic Multilingual Plane: two UTF-16 units.
size_t UnitsOfSize(size_t size) { return size == 4 ? 2 : 1; }

}  // namespace

size_t WholeCharactersLength(std::string_view text, size_t maxUnits) {
  size_t length = 0;
  size_t units = 0;
  while (length < text.size()) {
    const size_t size = CharacterSize(text, length);
    if (units + UnitsOfSize(size) > maxUnits) break;
    units += UnitsOfSize(size);
    length += size;
  }
  return length;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t at = 0; at < text.size(); at += CharacterSize(text, at))
    units += UnitsOfSize(CharacterSize(text, at));
  return units;
}

size_t WholeCharactersFromEnd(std::string_view text, size_t maxUnits) {
  // Characters are found from the front: a byte's meaning depends on those before it.
  const size_t total = Utf16Length(text);
  if (total <= maxUnits) return 0;
  size_t at = 0;
  for (size_t units = total; units > maxUnits;) {
    const size_t size = CharacterSize(text, at);
    units -= UnitsOfSize(size);
    at += size;
  }
  return at;
}

}  // namespace tapesto
