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

}  // namespace
}  // namespace tapesto
