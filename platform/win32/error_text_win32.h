// The system's own text for an error code, as the file errors show it.
#pragma once

#include <string>

namespace tapesto {

// FormatMessageA's text for the Win32 error code, trimmed by TrimSystemText (at most 255
// bytes, never half a character, no trailing blanks, control characters or ".").
std::string SystemErrorText(unsigned long error);

}  // namespace tapesto
