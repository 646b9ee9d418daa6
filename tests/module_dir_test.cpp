#include "core/module_dir.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

// Lead bytes of Shift-JIS (code page 932).
bool ShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool NoLead(unsigned char) { return false; }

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOfModulePath(c.path, ShiftJisLead), c.folder) << c.path;
  }
}

TEST(FolderOfModulePath, WithoutLeadBytesEveryBackslashCounts) {
  EXPECT_EQ(FolderOfModulePath("C:\\\x95\x5Ctapesto.exe", NoLead), "C:\\\x95\x5C");
}

}  // namespace
}  // namespace tapesto
