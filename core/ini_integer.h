// Integers as the settings file holds them: decimal within 32 bits, or hexadecimal
// after "$", "x", "X", "0x" or "0X" as 32-bit two's complement.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tapesto {

// The integer the text spells, or nothing when the text does not have that form.
std::optional<int32_t> ParseIniInteger(std::string_view text);

inline int32_t IniIntegerOr(std::string_view text, int32_t fallback) {
  return ParseIniInteger(text).value_or(fallback);
}

}  // namespace tapesto
