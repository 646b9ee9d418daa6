#include "base/errors.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

const CodePage kJapanese = CodePage::Known(932);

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
  for (const auto& c : cases)
    EXPECT_EQ(ErrorBoxText(UiText::Program(c.message)).Bytes(), c.shown) << c.message;
}

TEST(ErrorBoxText, JudgesTheLastByteOfADoubleByteCharacter) {
  // "表" is 0x95 0x5C in Shift-JIS: its second byte sorts after ".".
  const std::string message = "'TileWallpaper' の設定に失敗しました表";
  ASSERT_EQ(message.substr(message.size() - 2), "\x95\x5C");
  EXPECT_EQ(ErrorBoxText(UiText::Program(message)).Bytes(), message + ".");
}

TEST(ErrorBoxText, JudgesTheLastByteOfWhicheverPieceEndsTheMessage) {
  // A path in UTF-8 ends in a byte above "."; the full stop is the program's own.
  const UiText message = UiText::Program("x ") + UiText::System("\xE3\x81\x82");
  EXPECT_EQ(ErrorBoxText(message), message + UiText::Program("."));
  EXPECT_EQ(ErrorBoxText(UiText::System("C:\\")), UiText::System("C:\\") + UiText::Program("."));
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

TEST(Errors, KeepThePathAndTheSystemsTextApartFromTheirOwnWords) {
  // A path and the system's text are the user's code page; the rest is the program's.
  using P = UiText::Piece;
  using K = UiText::Kind;
  EXPECT_EQ(FileOpenFailed("C:\\Caf\xE9\\\xE9t\xE9.jpg", "Access denied").Text().Pieces(),
            (std::vector<P>{{K::Program, "ファイル \""},
                            {K::System, "C:\\Caf\xE9\\\xE9t\xE9.jpg"},
                            {K::Program, "\". "},
                            {K::System, "Access denied"},
                            {K::Program, " は開けません"}}));
  EXPECT_EQ(IniCannotWrite("C:\\a\\tapesto.ini").Text(),
            UiText::System("C:\\a\\tapesto.ini") + UiText::Program(" に書き込めません"));
  EXPECT_EQ(OutOfResources("no room").Text(), UiText::System("no room"));
  EXPECT_EQ(OutOfResources("").Text(), UiText::Program("システム リソースが足りません"));
  EXPECT_EQ(EJPEG("x").Text(), UiText::Program("x"));
  // A name that no code page of the system holds is named in Unicode.
  EXPECT_EQ(NameNotInCodePage("C:\\\xED\x95\x9C.jpg").Text().Pieces()[1],
            (P{K::Unicode, "C:\\\xED\x95\x9C.jpg"}));
}

TEST(Errors, BelongToTheirFamilies) {
  EXPECT_THROW(throw FileCreateFailed("b", "c"), EStreamError);
  EXPECT_THROW(throw OutOfResources(""), EOutOfMemory);
  EXPECT_THROW(throw StreamWriteFailed(), Exception);
}

TEST(TrimSystemText, DropsTrailingBlanksControlsAndFullStops) {
  EXPECT_EQ(TrimSystemText("Access is denied.\r\n", kJapanese), "Access is denied");
  EXPECT_EQ(TrimSystemText("a. .\t", kJapanese), "a");
  EXPECT_EQ(TrimSystemText(" ...", kJapanese), "");
  EXPECT_EQ(TrimSystemText(std::string(300, 'x'), kJapanese).size(), 255u);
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
  for (const Case& c : cases)
    EXPECT_EQ(TrimSystemText(c.text, kJapanese), c.expected) << c.text.size();
}

TEST(TrimSystemText, CutsByTheSystemsCodePage) {
  // 1252: 0x83 is a letter; UTF-8: a character of three bytes goes whole.
  const std::string text = std::string(254, 'x') + "\x83\x83" + "yy";
  EXPECT_EQ(TrimSystemText(text, CodePage::Known(1252)), std::string(254, 'x') + "\x83");
  const std::string utf8 = std::string(253, 'x') + "\xE3\x81\x82";
  EXPECT_EQ(TrimSystemText(utf8, CodePage::Known(65001)), std::string(253, 'x'));
}

}  // namespace
}  // namespace tapesto
