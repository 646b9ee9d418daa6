/*
 * Pins the exact texts users see for errors: the factories build exceptions whose Message() is
 * UTF-8, TrimSystemText shortens a system text before it goes into one, and ErrorBoxText settles
 * the final full stop for display. Expected values are whole strings, so one changed byte fails a
 * row. The last test chains them in working order: trim, build, show.
 */
#include "base/errors.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterBytesThatSortAfterIt) {
  // The last byte alone decides: a blank (0x20) sorts below "." (0x2E) and adds nothing, while a
  // backslash (0x5C) does. An empty message has no last byte and stays empty.
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"a", "a."},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a hyphen-", "ends in a hyphen-"},  // 0x2D
      {"ends in a dot.", "ends in a dot."},        // 0x2E
      {"ends in a slash/", "ends in a slash/."},   // 0x2F
      {"C:\\", "C:\\."},
      {std::string("\x7F"), std::string("\x7F.")},
      // A character of several bytes ends in a byte above ".": bytes compare unsigned.
      {"'TileWallpaper' の設定に失敗しました", "'TileWallpaper' の設定に失敗しました."},
      {"C:\\壁紙\\한.jpg", "C:\\壁紙\\한.jpg."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(Errors, CarryTheirTextsInUtf8) {
  EXPECT_EQ(IniCannotWrite("C:\\ツール\\tapesto.ini").Message(),
            "C:\\ツール\\tapesto.ini に書き込めません");
  EXPECT_EQ(JpegError(53).Message(), "JPEG \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC #53");  // エラー
  EXPECT_EQ(RegistryValueFailed("Wallpaper").Message(), "'Wallpaper' の設定に失敗しました");
  EXPECT_EQ(FileOpenFailed("C:\\Pokémon ☀\\한.jpg", "アクセスが拒否されました").Message(),
            "ファイル \"C:\\Pokémon ☀\\한.jpg\". アクセスが拒否されました は開けません");
  EXPECT_EQ(FileCreateFailed("a.bmp", "x").Message(), "ファイル \"a.bmp\". x を作成できません");
  // An empty text selects the built-in sentence; any other is kept verbatim, line break included.
  EXPECT_EQ(OutOfResources("").Message(), "システム リソースが足りません");
  EXPECT_EQ(OutOfResources("no room\r\n").Message(), "no room\r\n");
}

TEST(Errors, BelongToTheirFamilies) {
  // EXPECT_THROW also accepts derived types, so these hold as long as handlers for the family
  // catch the error.
  EXPECT_THROW(throw FileCreateFailed("b", "c"), EStreamError);
  EXPECT_THROW(throw OutOfResources(""), EOutOfMemory);
  EXPECT_THROW(throw StreamWriteFailed(), Exception);
}

TEST(TrimSystemText, DropsTrailingBlanksControlsAndFullStops) {
  // Trimming repeats over mixed endings: "a. .\t" loses tab, stop, blank, stop. "。" is E3 80 82
  // and "〃" E3 80 83, so all three bytes must match.
  struct Case {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"Access is denied.\r\n", "Access is denied"},
      {"a. .\t", "a"},
      {" ...", ""},
      // The system's Japanese sentences end in "。".
      {"データが無効です。\r\n", "データが無効です"},
      {"データが無効です。 。.\r\n", "データが無効です"},
      {"。", ""},
      // Only a whole "。": a character that shares its first bytes stays.
      {"ends in 〃", "ends in 〃"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSystemText(c.text), c.trimmed) << c.text;
}

TEST(TrimSystemText, KeepsAtMost255CharactersNeverHalfOfOne) {
  const std::string kana = "ア";  // three bytes, one character
  std::string japanese;
  for (int i = 0; i < 300; ++i) japanese += kana;
  // The limit counts UTF-16 units, not bytes: 300 kana (900 bytes) keep 255, which is 765 bytes.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {std::string(300, 'x'), std::string(255, 'x')},
      {japanese, japanese.substr(0, 255 * kana.size())},
      {std::string(254, 'x') + kana + "yy", std::string(254, 'x') + kana},
      // A character of two UTF-16 units that would end at the 256th goes whole.
      {std::string(254, 'x') + "😀", std::string(254, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimSystemText(c.text), c.expected) << c.text.size();
}

TEST(FileErrors, ShowTheSystemsJapaneseWordsWithoutTheirFullStop) {
  const std::string shown = ErrorBoxText(
      FileOpenFailed("C:\\壁紙\\夜.jpg", TrimSystemText("データは正しくありません。\r\n"))
          .Message());
  // The reason sits mid-sentence, hence its "。" is trimmed; the closing "." comes from
  // ErrorBoxText.
  EXPECT_EQ(shown, "ファイル \"C:\\壁紙\\夜.jpg\". データは正しくありません は開けません.");
}

}  // namespace
}  // namespace tapesto
