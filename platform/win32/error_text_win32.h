// The system's own text for an error code, as the file errors show it.
#pragma once

#include <string>

namespace tapesto {

// FormatMessageW's text for the Win32 error code in UTF-8, trimmed by TrimSystemText (at most
// 255 characters, no trailing blanks, control characters, "." or "。").
std::string SystemErrorText(unsigned long error);

}  // namespace tapesto
