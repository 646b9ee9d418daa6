/*
 * Runs a table of texts through ParseIniInteger, which gives a 32-bit value or nothing, then
 * checks that IniIntegerOr puts the caller's default in place of nothing.
 */
#include "core/ini_integer.h"

#include <gtest/gtest.h>

#include <string>

namespace tapesto {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<int32_t> expected;  // nothing: the default applies
};

TEST(IniInteger, ReadsTheFormsOfTheFileAndRejectsTheRest) {
  // The value decides, not the number of digits: $000000001 is 1, but $100000000 needs 33 bits.
  // 18446744073709551617 is 2^64 + 1 and would wrap to 1 in a 64-bit sum, so overflow has to be
  // caught on the way. For -$FFFFFFFF the digits give -1 and the sign turns that into 1. Spaces
  // may lead but not follow, and a tab is refused even in front.
  const IntegerCase cases[] = {
      // The same 270 in every accepted form.
      {"270", 270}, {"+270", 270}, {"0270", 270}, {"$10E", 270}, {"0x10e", 270},
      {"x10E", 270}, {"X10e", 270}, {"0X10E", 270}, {"   270", 270},
      {"-60", -60}, {"-0", 0}, {"1", 1}, {"01", 1}, {"+1", 1}, {"$1", 1}, {"0x1", 1},
      {"00000000001", 1},  // many digits, small value
      // The edges of 32 bits.
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt}, {"18446744073709551617", std::nullopt},
      // Hexadecimal is two's complement; "-" before the mark negates.
      {"$FFFFFFFF", -1}, {"0x80000000", INT32_MIN}, {"$7fffffff", 2147483647},
      {"-$10", -16}, {"-0x80000000", INT32_MIN}, {"-$FFFFFFFF", 1}, {"+$10", 16},
      {"$100000000", std::nullopt}, {"$000000001", 1},
      // Not integers.
      {"", std::nullopt}, {"   ", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
      {"2.5", std::nullopt}, {"4:30", std::nullopt}, {"270min", std::nullopt},
      {"true", std::nullopt}, {"false", std::nullopt}, {"yes", std::nullopt},
      {"abc", std::nullopt}, {"270 ", std::nullopt}, {"\t270", std::nullopt},
      {"- 1", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
      {"$", std::nullopt}, {"0x", std::nullopt}, {"$$1", std::nullopt}, {"0x0x1", std::nullopt},
      {"$G", std::nullopt}, {"1e3", std::nullopt}, {"0b1", std::nullopt},
      {" -0x10", -16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIniInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(IniInteger, FallsBackToTheDefaultOnlyWhenInvalid) {
  EXPECT_EQ(IniIntegerOr("abc", 960), 960);
  EXPECT_EQ(IniIntegerOr("", 960), 960);
  // A valid zero must win over the default, so zero cannot serve as the sign of a failed parse.
  EXPECT_EQ(IniIntegerOr("0", 960), 0);
}

}  // namespace
}  // namespace tapesto
