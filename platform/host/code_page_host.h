// The settings file's encodings on Linux: an ANSI code page of Windows (932, 1252, 65001) or
// UTF-16 LE, to and from the program's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tapesto {

// bytes of the code page in UTF-8; a byte the code page does not define becomes U+FFFD.
std::string Utf8FromCodePage(unsigned codePage, std::string_view bytes);
// utf8 in the code page when every character has its own form there; false when one has none.
bool ExactlyInCodePage(unsigned codePage, std::string_view utf8, std::string& bytes);

// UTF-16 LE bytes (no byte-order mark) in UTF-8; a lone surrogate or odd byte becomes U+FFFD.
std::string Utf8FromUtf16Le(std::string_view bytes);
std::string Utf16LeFromUtf8(std::string_view utf8);

}  // namespace tapesto
