// Text for the user's eyes, each piece with the code page it is written in.
//
// Two kinds of text meet on the screen: the program's own (captions, labels, menu items,
// messages, the tray tip, font names), which is Shift-JIS on every system, and the user's
// data (paths, the option, values of tapesto.ini, names the file dialog returns, the
// system's own error texts), which is bytes of the system's ANSI code page. A message may
// hold both ("ファイル "C:\Café\été.jpg" ..."). A UiText keeps them apart, so that the window
// system can turn each piece into Unicode from its own code page. Nothing converts a plain
// string into one: the kind is always said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapesto {

class UiText {
 public:
  enum class Kind {
    Program,  // the program's own text: code page 932
    System,   // the user's data and the system's texts: the system's ANSI code page
    Unicode,  // a name the system's code page cannot hold: UTF-8
  };
  struct Piece {
    Kind kind;
    std::string bytes;
    bool operator==(const Piece&) const = default;
  };

  UiText() = default;
  static UiText Program(std::string_view bytes) { return UiText(Kind::Program, bytes); }
  static UiText System(std::string_view bytes) { return UiText(Kind::System, bytes); }
  static UiText Unicode(std::string_view utf8) { return UiText(Kind::Unicode, utf8); }

  UiText& operator+=(const UiText& other);
  friend UiText operator+(UiText left, const UiText& right) { return left += right; }

  const std::vector<Piece>& Pieces() const { return pieces_; }
  bool Empty() const { return pieces_.empty(); }
  // The pieces' bytes one after the other: the text itself where the system's code page is
  // the program's (932) and no piece is Unicode.
  std::string Bytes() const;
  // The last byte of the last piece; 0 when the text is empty.
  unsigned char LastByte() const;

  bool operator==(const UiText&) const = default;

 private:
  UiText(Kind kind, std::string_view bytes);

  std::vector<Piece> pieces_;  // none empty; neighbours of one kind are joined
};

}  // namespace tapesto
