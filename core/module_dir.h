// The folder of a Windows module path, in a double-byte code page.
#pragma once

#include <string>
#include <string_view>

namespace tapesto {

// Whether a byte opens a double-byte character of the code page.
using LeadBytePredicate = bool (*)(unsigned char);

// The path cut after its last "\" or ":", so that it ends with the separator; empty
// when it has none. A "\" that is the second byte of a double-byte character is no
// separator (Shift-JIS 表 is 0x95 0x5C).
std::string FolderOfModulePath(std::string_view path, LeadBytePredicate isLeadByte);

}  // namespace tapesto
