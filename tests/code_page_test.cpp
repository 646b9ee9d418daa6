#include "base/code_page.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

// The same bytes read under the system code pages that users have: Japanese Windows (932),
// Western Windows with the Japanese language pack (1252), Chinese (936), and Windows' UTF-8
// setting (65001). Paths are given as bytes of the code page named in each case.
const CodePage kJapanese = CodePage::Known(932);
const CodePage kWestern = CodePage::Known(1252);
const CodePage kChinese = CodePage::Known(936);
const CodePage kUtf8Page = CodePage::Known(65001);

// "壁紙" and "あ" in UTF-8: 壁 E5 A3 81, 紙 E7 B4 99, あ E3 81 82.
const std::string kKabegamiUtf8 = "\xE5\xA3\x81\xE7\xB4\x99";
const std::string kAUtf8 = "\xE3\x81\x82";

TEST(CodePage, KnowsTheLeadBytesOfTheEastAsianCodePagesOnly) {
  EXPECT_TRUE(kJapanese.IsLeadByte(0x81));
  EXPECT_TRUE(kJapanese.IsLeadByte(0xFC));
  EXPECT_FALSE(kJapanese.IsLeadByte(0xA0));  // half-width katakana start after 0xA0
  EXPECT_FALSE(kJapanese.IsLeadByte(0xFD));
  EXPECT_TRUE(kChinese.IsLeadByte(0xA1));
  EXPECT_TRUE(kChinese.IsLeadByte(0xFE));
  for (unsigned c = 0; c < 256; ++c) {
    EXPECT_FALSE(kWestern.IsLeadByte(static_cast<unsigned char>(c))) << c;
    EXPECT_FALSE(kUtf8Page.IsLeadByte(static_cast<unsigned char>(c))) << c;
  }
  EXPECT_EQ(CodePage::Program().Number(), 932u);
}

TEST(FolderOfModulePath, CutsAfterTheLastSeparatorSkippingTrailBytes) {
  struct Case {
    const CodePage& codePage;
    std::string path;
    std::string folder;
  } cases[] = {
      {kJapanese, "C:\\tools\\tapesto.exe", "C:\\tools\\"},
      {kJapanese, "C:tapesto.exe", "C:"},
      {kJapanese, "tapesto.exe", ""},
      {kJapanese, "", ""},
      {kJapanese, "\\\\server\\share\\tapesto.exe", "\\\\server\\share\\"},
      // 表 ends in 0x5C: the folder name is not cut inside it.
      {kJapanese, "C:\\\x95\x5C\\tapesto.exe", "C:\\\x95\x5C\\"},
      {kJapanese, "C:\\dir\\\x95\x5Ctapesto.exe", "C:\\dir\\"},
      {kJapanese, "C:\\壁紙表\\tapesto.exe", "C:\\壁紙表\\"},
      // A lead byte at the very end has no trail byte to hide.
      {kJapanese, "C:\\dir\\\x95", "C:\\dir\\"},
      // Single-byte katakana are not lead bytes.
      {kJapanese, "C:\\\xB1\\x.exe", "C:\\\xB1\\"},
      // Bytes just outside the lead ranges leave a following "\" a separator.
      {kJapanese, "C:\\\x80\\x.exe", "C:\\\x80\\"},
      {kJapanese, "C:\\\xA0\\x.exe", "C:\\\xA0\\"},
      {kJapanese, "C:\\\xFD\\x.exe", "C:\\\xFD\\"},
      // 1252: "é" (0xE9) is a letter of its own; the "\" after it is a separator.
      {kWestern, "C:\\Caf\xE9\\tapesto.exe", "C:\\Caf\xE9\\"},
      {kWestern, "C:\\\x95\\x.exe", "C:\\\x95\\"},
      // 936: 0xB1 opens a character whose second byte may be 0x5C.
      {kChinese, "C:\\\xB1\x5C\\x.exe", "C:\\\xB1\x5C\\"},
      {kChinese, "C:\\a\\\xB1\x5Cx.exe", "C:\\a\\"},
      // 65001: "壁紙" ends in 0x99, which is no lead byte in UTF-8.
      {kUtf8Page, "C:\\" + kKabegamiUtf8 + "\\tapesto.exe", "C:\\" + kKabegamiUtf8 + "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOfModulePath(c.path, c.codePage), c.folder)
        << c.path << " in code page " << c.codePage.Number();
  }
}

TEST(PathInFolder, TakesEveryPathThatIsNotFullOnTheFoldersDriveOrInTheFolder) {
  const std::string dir = "C:\\壁紙表\\";
  struct Case {
    std::string path;
    std::string taken;
  } cases[] = {
      {"noon.bmp", dir + "noon.bmp"},
      {"pics\\noon.bmp", dir + "pics\\noon.bmp"},
      {".\\noon.bmp", dir + ".\\noon.bmp"},
      {"..\\shared\\noon.bmp", dir + "..\\shared\\noon.bmp"},
      {"pics/noon.bmp", dir + "pics/noon.bmp"},
      // 表 ends in 0x5C, ソ in 0x5C too: neither is a root.
      {"表.bmp", dir + "表.bmp"},
      {"ソ\\x.bmp", dir + "ソ\\x.bmp"},
      {"", ""},
      {"C:\\img\\noon.bmp", "C:\\img\\noon.bmp"},
      {"d:/img/noon.bmp", "d:/img/noon.bmp"},
      {"\\\\server\\share\\noon.bmp", "\\\\server\\share\\noon.bmp"},
      {"\\\\?\\C:\\img\\noon.bmp", "\\\\?\\C:\\img\\noon.bmp"},
      {"noon.bmp:stream", "noon.bmp:stream"},
      // From the root, and relative to a drive: on the program's drive, never the current one.
      {"\\img\\noon.bmp", "C:\\img\\noon.bmp"},
      {"/img/noon.bmp", "C:/img/noon.bmp"},
      {"c:noon.bmp", dir + "noon.bmp"},
      {"C:pics\\noon.bmp", dir + "pics\\noon.bmp"},
      {"D:noon.bmp", "D:\\noon.bmp"},
      {"C:", dir},
  };
  for (const auto& c : cases) EXPECT_EQ(PathInFolder(dir, c.path, kJapanese), c.taken) << c.path;

  // A program on a share: its root is the share; another drive's relative path, its root.
  const std::string share = "\\\\srv\\壁紙表\\tapesto\\";
  EXPECT_EQ(PathInFolder(share, "\\img\\noon.bmp", kJapanese), "\\\\srv\\壁紙表\\img\\noon.bmp");
  EXPECT_EQ(PathInFolder(share, "C:noon.bmp", kJapanese), "C:\\noon.bmp");
  EXPECT_EQ(PathInFolder("\\\\srv\\share", "\\noon.bmp", kJapanese), "\\\\srv\\share\\noon.bmp");
  // A folder as the host gives it has no drive: a path from its root stays as it is.
  EXPECT_EQ(PathInFolder("/opt/tapesto/", "noon.bmp", kJapanese), "/opt/tapesto/noon.bmp");
  EXPECT_EQ(PathInFolder("/opt/tapesto/", "/img/noon.bmp", kJapanese), "/img/noon.bmp");
}

TEST(PathInFolder, FindsTheDriveColonByTheCodePagesLeadBytes) {
  // In 932 the colon after 0xE9 would be its second byte; in 1252 and UTF-8 it names a drive.
  const std::string dir = "C:\\Caf\xE9\\";
  EXPECT_EQ(PathInFolder(dir, "\xE9:x.bmp", kWestern), "\xE9:x.bmp");
  EXPECT_EQ(PathInFolder(dir, "\xE9t\xE9.jpg", kWestern), dir + "\xE9t\xE9.jpg");
  EXPECT_EQ(PathInFolder(dir, kAUtf8 + ":s", kUtf8Page), kAUtf8 + ":s");
  EXPECT_EQ(PathInFolder(dir, kAUtf8 + ".jpg", kUtf8Page), dir + kAUtf8 + ".jpg");
}

TEST(WholeCharactersLength, NeverCutsACharacterOfTheCodePageInTwo) {
  struct Case {
    const CodePage& codePage;
    std::string text;
    size_t max;
    size_t length;
  } cases[] = {
      {kJapanese, "abc", 2, 2},
      {kJapanese, "a表", 2, 1},  // 表 would lose its second byte
      {kJapanese, "a表", 3, 3},
      {kJapanese, "ab\x95", 3, 3},    // a lead byte at the end counts as one
      {kWestern, "a\x95\x5C", 2, 2},  // no lead bytes in 1252
      {kChinese, "a\xB1\x5C", 2, 1},
      {kUtf8Page, "a" + kAUtf8, 3, 1},  // "あ" is three bytes
      {kUtf8Page, "a" + kAUtf8, 4, 4},
      {kUtf8Page, kAUtf8 + kAUtf8, 5, 3},
      {kUtf8Page, "abc", 10, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WholeCharactersLength(c.text, c.max, c.codePage), c.length)
        << c.text << " in code page " << c.codePage.Number();
}

}  // namespace
}  // namespace tapesto
