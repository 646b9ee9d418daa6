/*
 * Parses a whole string as a signed 32-bit number, decimal or marked hexadecimal, and returns
 * nothing for a stray character, missing digits or a value out of range. Leading spaces and one
 * sign are taken first, then the mark picks the branch.
 */
#include "core/ini_integer.h"

namespace tapesto {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;  // spaces only, not tabs
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

  const std::string_view rest = text.substr(i);
  size_t mark = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    mark = 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    mark = 1;
  }

  if (mark > 0) {
    const std::string_view digits = rest.substr(mark);
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(d);
      // Checking after each digit keeps value within 32 bits before the next multiplication, so 64
      // bits never overflow however long the text is.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Unsigned arithmetic wraps as 32-bit two's complement: "-$80000000" stays the minimum.
    uint32_t bits = static_cast<uint32_t>(value);
    if (negative) bits = 0u - bits;
    // Hexadecimal covers all 32 bits: "$FFFFFFFF" gives -1.
    return static_cast<int32_t>(bits);
  }

  if (rest.empty()) return std::nullopt;
  // The negative side reaches one further, so "-2147483648" passes and "2147483648" does not.
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  // Negated in 64 bits, since 2147483648 has no positive int32_t.
  return negative ? static_cast<int32_t>(0 - static_cast<int64_t>(value))
                  : static_cast<int32_t>(value);
}

}  // namespace tapesto
