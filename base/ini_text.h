// The text of an INI (profile) file: finding one value and writing one value, in UTF-8 or in
// any code page whose bytes of "[", "]", "=", blanks and line ends are ASCII's (the file's
// own bytes where it keeps its code page). Lines that are not written stay byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tapesto {

// Longest value a read returns, in characters (UTF-16 units): the Windows read buffer holds
// 2048 with the zero.
inline constexpr size_t kIniValueLimit = 2047;

// The value of key in the first section named section (names compared without regard
// to ASCII letter case), without the blanks around it and without one pair of matching
// quotes, cut to kIniValueLimit characters of UTF-8, never half of one; nothing when the
// section or the key is missing.
std::optional<std::string> IniFindValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The text with key set to value: the key's line replaced in place, or a line added at
// the end of the section, or the section added at the end of the text.
std::string IniSetValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The text without key's line in the first section named section; the text as it is when
// there is no such line.
std::string IniRemoveKey(std::string_view text, std::string_view section, std::string_view key);

// Whether a value written as it is would lose a pair of quotes on reading: without the
// blanks around it, it starts and ends with the same quote, double or single.
bool IniReadingDropsQuotes(std::string_view value);

}  // namespace tapesto
