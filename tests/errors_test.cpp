#include "base/errors.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterBytesThatSortAfterIt) {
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
      {std::string("\x7F"), std::string("\x7F.")},
      {std::string("\xFF"), std::string("\xFF.")},  // bytes compare unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ErrorBoxText, JudgesTheLastByteOfADoubleByteCharacter) {
  // "表" is 0x95 0x5C in Shift-JIS: its second byte sorts after ".".
  const std::string message = "'TileWallpaper' の設定に失敗しました表";
  ASSERT_EQ(message.substr(message.size() - 2), "\x95\x5C");
  EXPECT_EQ(ErrorBoxText(message), message + ".");
}

TEST(Errors, CarryTheirTextsInShiftJis) {
  EXPECT_EQ(IniCannotWrite("C:\\t\\tapesto.ini").Message(),
            "C:\\t\\tapesto.ini \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1");
  EXPECT_EQ(JpegError(53).Message(), "JPEG \x83G\x83\x89\x81[ #53");
  EXPECT_EQ(RegistryValueFailed("Wallpaper").Message(), "'Wallpaper' の設定に失敗しました");
  EXPECT_EQ(FileOpenFailed("a.jpg", "x").Message(), "ファイル \"a.jpg\". x は開けません");
  EXPECT_EQ(OutOfResources("").Message(), "システム リソースが足りません");
  EXPECT_EQ(OutOfResources("no room\r\n").Message(), "no room\r\n");
}

TEST(Errors, BelongToTheirFamilies) {
  EXPECT_THROW(throw FileCreateFailed("b", "c"), EStreamError);
  EXPECT_THROW(throw OutOfResources(""), EOutOfMemory);
  EXPECT_THROW(throw StreamWriteFailed(), Exception);
}

TEST(TrimSystemText, DropsTrailingBlanksControlsAndFullStops) {
  EXPECT_EQ(TrimSystemText("Access is denied.\r\n"), "Access is denied");
  EXPECT_EQ(TrimSystemText("a. .\t"), "a");
  EXPECT_EQ(TrimSystemText(" ..."), "");
  EXPECT_EQ(TrimSystemText(std::string(300, 'x')).size(), 255u);
}

TEST(TrimSystemText, NeverCutsADoubleByteCharacterInTwo) {
  const std::string kana = "ア";  // two bytes, the first a lead byte
  ASSERT_EQ(kana.size(), 2u);
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      // The character would end at byte 256: it goes whole.
      {std::string(254, 'x') + kana + "yy", std::string(254, 'x')},
      // It ends at byte 255 exactly: it stays.
      {std::string(253, 'x') + kana + "yy", std::string(253, 'x') + kana},
      // Nothing but double-byte characters: 127 of them, 254 bytes.
      {[&] {
         std::string all;
         for (int i = 0; i < 140; ++i) all += kana;
         return all;
       }(),
       [&] {
         std::string kept;
         for (int i = 0; i < 127; ++i) kept += kana;
         return kept;
       }()},
      // A trail byte that is also a lead byte's value does not start a new character.
      {std::string(252, 'x') + "\x83\x83" + "\x83\x83", std::string(252, 'x') + "\x83\x83"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimSystemText(c.text), c.expected) << c.text.size();
}

}  // namespace
}  // namespace tapesto
