// The text of an INI (profile) file: finding one value and writing one value, in UTF-8 or in
// any code page whose bytes of "[", "]", "=", blanks and line ends are ASCII's (the file's
// own bytes where it keeps its code page). Lines that are not written stay byte for byte.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapesto {

// Longest value a read returns, in characters (UTF-16 units): the Windows read buffer holds
// 2048 with the zero.
inline constexpr size_t kIniValueLimit = 2047;

// One line of a file's bytes as UTF-8 text: names and values are read from that text, so
// that a byte of a character of two ("]" is a second byte in Shift-JIS) is never taken for
// a bracket. Without one the bytes are the text (UTF-8).
using IniLineText = std::function<std::string(std::string_view line)>;

// The value of key in the first section named section (names compared without regard
// to ASCII letter case), without the blanks around it and without one pair of matching
// quotes, cut to kIniValueLimit characters of UTF-8, never half of one; nothing when the
// section or the key is missing.
// section and key are UTF-8; the value is read from the line's text.
std::optional<std::string> IniFindValue(std::string_view text, std::string_view section,
                                        std::string_view key, const IniLineText& lineText = {});

// The text with key set to value: the key's line replaced in place, or a line added at
// the end of the section, or the section added at the end of the text. section, key and
// value are in the file's bytes (names compared through lineText, as a read finds them).
std::string IniSetValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value, const IniLineText& lineText = {});

// The text without key's line in the first section named section; the text as it is when
// there is no such line. Names as IniSetValue takes them.
std::string IniRemoveKey(std::string_view text, std::string_view section, std::string_view key,
                         const IniLineText& lineText = {});

// Whether a value written as it is would lose a pair of quotes on reading: without the
// blanks around it, it starts and ends with the same quote, double or single.
bool IniReadingDropsQuotes(std::string_view value);

}  // namespace tapesto
