/*
 * Checks the reading and writing of INI text held in strings, with no file involved. IniFindValue
 * returns the value of a key or nothing, and IniSetValue returns the whole text with one key set.
 * Both use the first section of the name and the first key in it, so a write lands where a read
 * looks. The last test joins the two by reading back what was written.
 */
#include "base/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tapesto {
namespace {

TEST(IniFindValue, FindsValuesAsTheProfileFunctionsDo) {
  // An absent key gives nullopt and an empty value gives an empty string, so the two stay
  // distinct. Blanks are trimmed first and then one matching pair of quotes, which is how "a b "
  // keeps its inner blank. A header without "]" is an ordinary line: after [A], the line [B leaves
  // k=1 in section A.
  struct Case {
    const char* what;
    std::string text, section, key;
    std::optional<std::string> value;
  } cases[] = {
      {"plain", "[Bmp1]\r\nfile=a.jpg\r\n", "Bmp1", "file", "a.jpg"},
      {"bare LF", "[Bmp1]\nTile=1\n[Bmp2]\nTile=2\n", "Bmp2", "Tile", "2"},
      {"lone CR", "[A]\rk=1\r[B]\rk=2", "B", "k", "2"},
      {"no final line end", "[A]\r\nk=v", "A", "k", "v"},
      {"section case", "[bmp2]\r\nfile=x\r\n", "Bmp2", "file", "x"},
      {"key case", "[Bmp1]\r\nFILE=x\r\n", "Bmp1", "file", "x"},
      {"blanks around key and value", "[A]\r\n \t k \t= \t v w \t \r\n", "A", "k", "v w"},
      {"blanks around section", "  [ A ]  \r\nk=1\r\n", "A", "k", "1"},
      {"text after the bracket", "[A] ; note\r\nk=1\r\n", "A", "k", "1"},
      {"value holds =", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
      {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
      {"double quotes", "[A]\r\nk=\"a b \"\r\n", "A", "k", "a b "},
      {"single quotes", "[A]\r\nk='q'\r\n", "A", "k", "q"},
      {"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", ""},
      {"lone quote", "[A]\r\nk=\"\r\n", "A", "k", "\""},
      {"unmatched quotes", "[A]\r\nk=\"q'\r\n", "A", "k", "\"q'"},
      {"first of two keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
      {"first of two sections", "[A]\r\nk=1\r\n[A]\r\nk=2\r\nm=3\r\n", "A", "k", "1"},
      {"second section not searched", "[A]\r\nk=1\r\n[A]\r\nm=3\r\n", "A", "m", std::nullopt},
      {"comment is no key", "[A]\r\n;k=1\r\n", "A", "k", std::nullopt},
      {"line without =", "[A]\r\nk\r\n", "A", "k", std::nullopt},
      {"key before any section", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
      {"key of another section", "[A]\r\nk=1\r\n[B]\r\n", "B", "k", std::nullopt},
      {"unclosed header is no section", "[B\r\nk=1\r\n", "B", "k", std::nullopt},
      {"unclosed header stays in the section", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "1"},
      {"no section", "", "A", "k", std::nullopt},
      {"byte order mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "1"},
      {"Shift-JIS value", "[A]\r\nk=C:\\壁紙\\表.jpg\r\n", "A", "k", "C:\\壁紙\\表.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniFindValue(c.text, c.section, c.key), c.value) << c.what;
  }
}

TEST(IniFindValue, CutsALongValueAfter2047Bytes) {
  const std::string value(3000, 'v');
  EXPECT_EQ(IniFindValue("[A]\r\nk=" + value + "\r\n", "A", "k"), value.substr(0, 2047));
  // The quotes must come off before the cut. Cut first, the text would lose its closing quote, and
  // the result would be the opening quote and 2046 letters.
  EXPECT_EQ(IniFindValue("[A]\r\nk=\"" + value + "\"\r\n", "A", "k"), value.substr(0, 2047));
  // A value of exactly 2047 bytes is the longest that comes back whole.
  EXPECT_EQ(IniFindValue("[A]\r\nk=" + value.substr(0, 2047) + "\r\n", "A", "k")->size(), 2047u);
}

TEST(IniSetValue, ChangesOnlyTheLineItWrites) {
  // A replaced line is built anew from the file's spelling of the key, so "  FILE = old " becomes
  // "FILE=new" with CR LF, even among LF lines. A key that is missing goes after the section's
  // last line that is not blank, which keeps the blank lines before the next header. A last line
  // without an end gets one first, or the new line would run into it.
  struct Case {
    const char* what;
    std::string before, section, key, value, after;
  } cases[] = {
      {"creates the file", "", "Bmp1", "file", "a", "[Bmp1]\r\nfile=a\r\n"},
      {"empty value", "", "Bmp1", "file", "", "[Bmp1]\r\nfile=\r\n"},
      {"replaces in place", "; mine\r\n[Bmp1]\r\nfile=old\r\nSTime=300\r\n[Other]\r\nx=1\r\n",
       "Bmp1", "file", "new", "; mine\r\n[Bmp1]\r\nfile=new\r\nSTime=300\r\n[Other]\r\nx=1\r\n"},
      {"keeps the file's spelling of the key", "[bmp1]\r\n  FILE = old \r\n", "Bmp1", "file", "new",
       "[bmp1]\r\nFILE=new\r\n"},
      {"replaced line ends in CR LF", "[A]\nk=1\nj=2\n", "A", "k", "3", "[A]\nk=3\r\nj=2\n"},
      {"replaces the first of two keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "9",
       "[A]\r\nk=9\r\nk=2\r\n"},
      {"appends to the end of the section", "[Bmp1]\r\nfile=a\r\n; note\r\n[Bmp2]\r\nfile=b\r\n",
       "Bmp1", "Tile", "1", "[Bmp1]\r\nfile=a\r\n; note\r\nTile=1\r\n[Bmp2]\r\nfile=b\r\n"},
      {"appends before blank lines that separate sections", "[A]\r\nk=1\r\n\r\n\r\n[B]\r\n", "A",
       "j", "2", "[A]\r\nk=1\r\nj=2\r\n\r\n\r\n[B]\r\n"},
      {"appends to an empty section", "[A]\r\n[B]\r\n", "A", "k", "1", "[A]\r\nk=1\r\n[B]\r\n"},
      {"appends to the first of two sections", "[A]\r\nk=1\r\n[B]\r\n[A]\r\nm=3\r\n", "A", "m", "8",
       "[A]\r\nk=1\r\nm=8\r\n[B]\r\n[A]\r\nm=3\r\n"},
      {"appends to the last section without line end", "[A]\r\nk=1", "A", "j", "2",
       "[A]\r\nk=1\r\nj=2\r\n"},
      {"appends a section", "[A]\r\nk=1\r\n", "Exec", "File", "",
       "[A]\r\nk=1\r\n[Exec]\r\nFile=\r\n"},
      {"appends a section after a last line without line end", "[A]\r\nk=1", "B", "k", "1",
       "[A]\r\nk=1\r\n[B]\r\nk=1\r\n"},
      {"keeps the byte order mark", "\xEF\xBB\xBF[A]\r\n", "A", "k", "1",
       "\xEF\xBB\xBF[A]\r\nk=1\r\n"},
      {"keeps LF lines it does not write", "[A]\nk=1\n", "B", "k", "1", "[A]\nk=1\n[B]\r\nk=1\r\n"},
      {"drops leading blanks of the value", "[A]\r\n", "A", "k", "  sp  ", "[A]\r\nk=sp  \r\n"},
      {"Shift-JIS value", "[A]\r\nk=x\r\n", "A", "k", "C:\\表\\", "[A]\r\nk=C:\\表\\\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniSetValue(c.before, c.section, c.key, c.value), c.after) << c.what;
  }
}

TEST(IniSetValue, WhatItWritesReadsBackWithoutOuterBlanksAndQuotes) {
  // The two sides differ where reading strips what writing stores: the trailing blanks of
  // "C:\\pic.jpg   " and the quotes of 'q' are in the text but not in the value read.
  struct Case {
    std::string written, read;
  } cases[] = {
      {"", ""},       {"C:\\表\\a b.jpg", "C:\\表\\a b.jpg"},
      {"a=b", "a=b"}, {"C:\\pic.jpg   ", "C:\\pic.jpg"},
      {"'q'", "q"},
  };
  for (const auto& c : cases) {
    // The three starting texts lead the write through its cases: no section yet, a key to replace,
    // and a section that lacks the key and is followed by a blank line.
    for (const std::string before : {"", "[A]\r\nk=old\r\n", "[A]\r\n\r\n[B]\r\n"}) {
      EXPECT_EQ(IniFindValue(IniSetValue(before, "A", "k", c.written), "A", "k"), c.read)
          << c.written;
    }
  }
}

}  // namespace
}  // namespace tapesto
