#include "base/text.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

// Paths in UTF-8 with characters whose other encodings hide "\" (表 is 0x95 0x5C in
// Shift-JIS), ":" or "." in a byte of their own: in UTF-8 no byte of such a character is one.
TEST(FolderOfModulePath, CutsAfterTheLastSeparator) {
  struct Case {
    std::string path;
    std::string folder;
  } cases[] = {
      {"C:\\tools\\tapesto.exe", "C:\\tools\\"},
      {"C:tapesto.exe", "C:"},
      {"tapesto.exe", ""},
      {"", ""},
      {"\\\\server\\share\\tapesto.exe", "\\\\server\\share\\"},
      {"C:\\表\\tapesto.exe", "C:\\表\\"},
      {"C:\\dir\\表tapesto.exe", "C:\\dir\\"},
      {"C:\\Café\\Pokémon ☀\\tapesto.exe", "C:\\Café\\Pokémon ☀\\"},
      {"C:\\한국어\\ツール\\tapesto.exe", "C:\\한국어\\ツール\\"},
      {"\\\\?\\C:\\😀\\tapesto.exe", "\\\\?\\C:\\😀\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfModulePath(c.path), c.folder) << c.path;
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
      {"表.bmp", dir + "表.bmp"},
      {"ソ\\x.bmp", dir + "ソ\\x.bmp"},
      {"Dvořák.jpg", dir + "Dvořák.jpg"},
      {"", ""},
      {"C:\\img\\noon.bmp", "C:\\img\\noon.bmp"},
      {"d:/img/noon.bmp", "d:/img/noon.bmp"},
      {"\\\\server\\share\\noon.bmp", "\\\\server\\share\\noon.bmp"},
      {"\\\\?\\C:\\img\\noon.bmp", "\\\\?\\C:\\img\\noon.bmp"},
      {"noon.bmp:stream", "noon.bmp:stream"},
      {"あ:s", "あ:s"},
      // From the root, and relative to a drive: on the program's drive, never the current one.
      {"\\img\\noon.bmp", "C:\\img\\noon.bmp"},
      {"/img/noon.bmp", "C:/img/noon.bmp"},
      {"c:noon.bmp", dir + "noon.bmp"},
      {"C:pics\\noon.bmp", dir + "pics\\noon.bmp"},
      {"D:noon.bmp", "D:\\noon.bmp"},
      {"C:", dir},
  };
  for (const auto& c : cases) EXPECT_EQ(PathInFolder(dir, c.path), c.taken) << c.path;

  // A program on a share: its root is the share; another drive's relative path, its root.
  const std::string share = "\\\\srv\\壁紙表\\tapesto\\";
  EXPECT_EQ(PathInFolder(share, "\\img\\noon.bmp"), "\\\\srv\\壁紙表\\img\\noon.bmp");
  EXPECT_EQ(PathInFolder(share, "C:noon.bmp"), "C:\\noon.bmp");
  EXPECT_EQ(PathInFolder("\\\\srv\\share", "\\noon.bmp"), "\\\\srv\\share\\noon.bmp");
  // A folder as the host gives it has no drive: a path from its root stays as it is.
  EXPECT_EQ(PathInFolder("/opt/tapesto/", "noon.bmp"), "/opt/tapesto/noon.bmp");
  EXPECT_EQ(PathInFolder("/opt/tapesto/", "/img/noon.bmp"), "/img/noon.bmp");
}

TEST(PathInFolder, TakesTheRootOfAFolderThatTheSystemIsHandedAsItIs) {
  struct Case {
    std::string folder;
    std::string root;
  } cases[] = {
      {"C:\\tapesto\\", "C:"},
      {"\\\\server\\share\\tapesto\\", "\\\\server\\share"},
      {"\\\\?\\C:\\ツール\\tapesto\\", "\\\\?\\C:"},
      {"\\\\?\\UNC\\server\\share\\tapesto\\", "\\\\?\\UNC\\server\\share"},
      {"\\\\?\\unc\\server\\共有\\", "\\\\?\\unc\\server\\共有"},
      {"/opt/tapesto/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RootOfFolder(c.folder), c.root) << c.folder;
    const std::string fromRoot = c.root.empty() ? "\\img\\noon.bmp" : c.root + "\\img\\noon.bmp";
    EXPECT_EQ(PathInFolder(c.folder, "\\img\\noon.bmp"), fromRoot) << c.folder;
  }
  // "C:x.bmp" lies in the program's folder on its own drive, prefix or not.
  EXPECT_EQ(PathInFolder("\\\\?\\C:\\ツール\\", "c:x.bmp"), "\\\\?\\C:\\ツール\\x.bmp");
  EXPECT_EQ(PathInFolder("\\\\?\\UNC\\srv\\s\\", "C:x.bmp"), "C:\\x.bmp");
}

TEST(WholeCharactersLength, CountsUtf16UnitsAndNeverCutsACharacterInTwo) {
  struct Case {
    std::string text;
    size_t max;
    size_t length;
  } cases[] = {
      {"abc", 2, 2},       {"abc", 10, 3},
      {"aあ", 1, 1},  // "あ" is three bytes and one unit
      {"aあ", 2, 4},       {"ああ", 1, 3},
      {"a😀", 2, 1},  // "😀" is four bytes and two units
      {"a😀", 3, 5},        {"é", 1, 2},
      {"a\xE3\x81", 5, 3},  // a character cut short counts byte by byte
      {"\x80x", 2, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WholeCharactersLength(c.text, c.max), c.length) << c.text << " within " << c.max;
}

TEST(SameFileName, FoldsAsciiLettersAndSlashesOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\Tools\\tapesto.exe", "c:\\TOOLS\\TAPESTO.EXE", true},
      {"C:/Tools/tapesto.exe", "C:\\Tools\\tapesto.exe", true},
      {"C:\\ツール\\tapesto.exe", "C:\\ツール\\tapesto.exe", true},
      {"C:\\Café\\a", "C:\\CafÉ\\a", false},  // only ASCII letters fold
      {"C:\\a\\tapesto.exe", "C:\\b\\tapesto.exe", false},
      {"C:\\a", "C:\\a ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace tapesto
