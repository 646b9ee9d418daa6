#include "base/shift_jis.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

TEST(FolderOfModulePath, CutsAfterTheLastSeparatorSkippingTrailBytes) {
  struct Case {
    std::string path;
    std::string folder;
  } cases[] = {
      {"C:\\tools\\tapesto.exe", "C:\\tools\\"},
      {"C:tapesto.exe", "C:"},
      {"tapesto.exe", ""},
      {"", ""},
      {"\\\\server\\share\\tapesto.exe", "\\\\server\\share\\"},
      // 表 ends in 0x5C: the folder name is not cut inside it.
      {"C:\\\x95\x5C\\tapesto.exe", "C:\\\x95\x5C\\"},
      {"C:\\dir\\\x95\x5Ctapesto.exe", "C:\\dir\\"},
      {"C:\\壁紙表\\tapesto.exe", "C:\\壁紙表\\"},
      // A lead byte at the very end has no trail byte to hide.
      {"C:\\dir\\\x95", "C:\\dir\\"},
      // Single-byte katakana are not lead bytes.
      {"C:\\\xB1\\x.exe", "C:\\\xB1\\"},
      // Bytes just outside the lead ranges leave a following "\" a separator.
      {"C:\\\x80\\x.exe", "C:\\\x80\\"},
      {"C:\\\xA0\\x.exe", "C:\\\xA0\\"},
      {"C:\\\xFD\\x.exe", "C:\\\xFD\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOfModulePath(c.path), c.folder) << c.path;
  }
}

TEST(PathInFolder, TakesRelativePathsInsideTheFolderAndLeavesRootsAndDrives) {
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
      {"c:noon.bmp", "c:noon.bmp"},
      {"\\img\\noon.bmp", "\\img\\noon.bmp"},
      {"\\\\server\\share\\noon.bmp", "\\\\server\\share\\noon.bmp"},
      {"/img/noon.bmp", "/img/noon.bmp"},
      {"noon.bmp:stream", "noon.bmp:stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathInFolder(dir, c.path), c.taken) << c.path;
  // A folder as the host gives it.
  EXPECT_EQ(PathInFolder("/opt/tapesto/", "noon.bmp"), "/opt/tapesto/noon.bmp");
}

}  // namespace
}  // namespace tapesto
