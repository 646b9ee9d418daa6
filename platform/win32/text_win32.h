// The one meeting place of the program's UTF-8 and the UTF-16 of the W functions.
#pragma once

#include <string>
#include <string_view>

namespace tapesto {

// Exact both ways: a byte that is no part of a UTF-8 character, or a lone surrogate, becomes
// U+FFFD, never a lost or best-fit character.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// text in code page codePage when every character has its own form there (no best-fit, no
// default character); false when one has none.
bool ExactlyInCodePage(unsigned codePage, std::wstring_view text, std::string& bytes);

}  // namespace tapesto
