// Text rules of an ANSI code page: which bytes open a double-byte character, and what
// follows from that for paths (the folder of a module path, a path taken inside a folder)
// and for text cut on whole characters.
//
// The program's own texts are Shift-JIS (code page 932) on every system; the user's data
// (paths, settings values) is in the system's ANSI code page, which the composition root
// reads from the system. Each rule is applied with the code page of the text it reads.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tapesto {

// UTF-8, the system's ANSI code page under Windows' "Beta: Use Unicode UTF-8" setting.
inline constexpr unsigned kUtf8 = 65001;

class CodePage {
 public:
  // A code page with no double-byte characters (1252, 65001 and every other single-byte or
  // UTF-8 page: none of their bytes hides the byte after it).
  explicit CodePage(unsigned number) : number_(number) {}
  // A code page whose lead bytes the system listed.
  CodePage(unsigned number, const std::array<bool, 256>& leadBytes)
      : number_(number), lead_(leadBytes) {}

  // The lead bytes of the East Asian code pages that the system ships (932, 936, 949, 950);
  // none for any other number.
  static CodePage Known(unsigned number);
  // Shift-JIS, the code page of the program's own texts.
  static CodePage Program() { return Known(932); }

  unsigned Number() const { return number_; }
  // Whether c opens a double-byte character; its second byte may be 0x5C ("\") or a
  // letter, and is never a separator or upper-cased.
  bool IsLeadByte(unsigned char c) const { return lead_[c]; }

 private:
  unsigned number_;
  std::array<bool, 256> lead_{};
};

// The path cut after its last "\" or ":", so that it ends with the separator; empty
// when it has none. A "\" that is the second byte of a double-byte character is no
// separator (表 is 0x95 0x5C in code page 932).
std::string FolderOfModulePath(std::string_view path, const CodePage& codePage);

// A path as the program uses it, whatever folder the process was started in:
// - relative ("noon.bmp", "pics\noon.bmp"): folder + path;
// - from the root ("\pics\noon.bmp"): on folder's drive ("C:") or share ("\\server\share");
// - relative to a drive ("C:noon.bmp"): in folder when that is folder's drive, else at that
//   drive's root ("D:\noon.bmp").
// Full paths ("C:\...", "\\server\...", "\\?\..."), the empty one and any other with a ":"
// outside a double-byte character (a stream) stay as they are, as does a path that needs a
// root where folder has none.
std::string PathInFolder(std::string_view folder, std::string_view path, const CodePage& codePage);

// The length of the longest start of text that fits in maxBytes without cutting a
// double-byte character (or, in UTF-8, a character of several bytes) in two. A lead byte
// that ends the text counts as one byte.
size_t WholeCharactersLength(std::string_view text, size_t maxBytes, const CodePage& codePage);

}  // namespace tapesto
