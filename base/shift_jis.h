// Shift-JIS (code page 932) text rules: lead bytes, the folder of a module path, a
// path taken beside a folder and text cut on whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tapesto {

// Whether a byte opens a double-byte character of code page 932, the program's setting.
// Its second byte may be 0x5C ("\") or a letter, and is never a separator or upper-cased.
bool IsLeadByte(unsigned char c);

// The path cut after its last "\" or ":", so that it ends with the separator; empty
// when it has none. A "\" that is the second byte of a double-byte character is no
// separator (表 is 0x95 0x5C).
std::string FolderOfModulePath(std::string_view path);

// A relative path taken inside folder: one that neither begins at a root ("\", "/",
// "\\server\") nor names a drive (a ":" outside a double-byte character), such as
// "noon.bmp" or "pics\noon.bmp", becomes folder + path. Any other path, and the empty one,
// stays as it is.
std::string PathInFolder(std::string_view folder, std::string_view path);

// The length of the longest start of text that fits in maxBytes without cutting a
// double-byte character in two. A lead byte that ends the text counts as one byte.
size_t WholeCharactersLength(std::string_view text, size_t maxBytes);

}  // namespace tapesto
