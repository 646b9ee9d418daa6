// tapesto.exe's version record, read back as Windows reads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/text_win32.h"

namespace {

// Cuts off the file name, then the tests folder, and keeps the backslash before that folder so
// that the relative part can follow directly. Starting from the running test's own path makes the
// result independent of the current directory.
std::string ProgramPath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);  // the build's folders are ASCII
  std::string self(path, length);
  // build/<preset>/tests/this.exe -> build/<preset>/app/tapesto.exe
  std::string tests = self.substr(0, self.find_last_of('\\'));
  return tests.substr(0, tests.find_last_of('\\') + 1) + "app\\tapesto.exe";
}

// Loads the whole version resource into data_ before each test. The pointers that VerQueryValue
// hands out point into that buffer, so they hold only while data_ is neither resized nor
// destroyed.
class VersionRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(ProgramPath().c_str(), &handle);
    // A size of 0 means that the program was not found or has no version resource. The fatal
    // failure keeps the test body from querying an empty buffer.
    ASSERT_GT(size, 0u) << ProgramPath();
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(ProgramPath().c_str(), 0, size, data_.data()));
  }

  // The text in UTF-8, as the W function gives it whatever the system's code page.
  std::string Value(const std::string& key) {
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hex: 0411 is Japanese and 03A4 is 932, the
    // same pair that the Translation entry must list.
    const std::wstring path = L"\\StringFileInfo\\041103A4\\" + tapesto::Utf16(key);
    // An absent key gives a text that differs from "", so the empty CompanyName and Comments pass
    // only when the lookup succeeds.
    if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length)) return "<missing>";
    return tapesto::Utf8(static_cast<const wchar_t*>(value));
  }

  std::vector<char> data_;
};

TEST_F(VersionRecord, HoldsTheJapaneseTexts) {
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"FileVersion", "0.5.0.0"},
      {"ProductVersion", "0.5"},
      {"FileDescription", "壁紙変更ツール"},
      {"ProductName", "タペスト"},
      {"LegalTrademarks", "タペスト"},
      {"InternalName", "tapesto.exe"},
      {"OriginalFilename", "tapesto.exe"},
      {"CompanyName", ""},
      {"Comments", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.key), c.value) << c.key;
}

TEST_F(VersionRecord, NamesAJapaneseApplicationForWin32) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(data_.data(), "\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // The high word is the major number and the low word the minor one, so 0x00000005 reads 0.5. The
  // LS half holds the last two numbers, both 0 here.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00000005u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00000005u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length));
  // Each translation is two WORDs, language then code page. Four bytes therefore mean exactly one
  // pair; a second would make it 8.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0411);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 932);
}

TEST(Resources, CarryTheIconsAndAManifestForTheCommonControlsDpiAwarenessAndEveryWindows) {
  // Mapped as data, the program's resources can be read without running any of its code. The
  // resource pointers below stay valid until FreeLibrary.
  HMODULE program = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  // The program's icon and the tray's, each drawn at the small-icon sizes of 96, 120, 144 and
  // 192 dpi and the large one of 144, in 16 colours.
  for (int id : {1, 2}) {
    SCOPED_TRACE("icon " + std::to_string(id));
    HRSRC group =
        FindResourceA(program, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* directory = static_cast<const WORD*>(LockResource(LoadResource(program, group)));
    // Three WORDs (reserved, type, count) come before the entries, which are packed at 14 bytes
    // each. Entry 1 thus starts at byte 6 + 14 = 20, and byte arithmetic avoids any struct
    // padding.
    const BYTE* entries = reinterpret_cast<const BYTE*>(directory + 3);
    std::vector<int> sizes;
    for (int i = 0; i < directory[2]; ++i) {
      const BYTE* entry = entries + 14 * i;
      EXPECT_EQ(entry[0], entry[1]);
      EXPECT_EQ(entry[2], 16);  // colours
      sizes.push_back(entry[0]);
    }
    // Compares the order as well as the sizes.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 48}));
  }

  HRSRC manifest = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  // The resource is not zero-terminated, so its length has to come from SizeofResource.
  std::string text(static_cast<const char*>(LockResource(LoadResource(program, manifest))),
                   SizeofResource(program, manifest));
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  // The test's own pointer size stands for the program's, which holds as long as both are built
  // for the same architecture.
  EXPECT_NE(text.find(sizeof(void*) == 8 ? "processorArchitecture=\"amd64\""
                                         : "processorArchitecture=\"X86\""),
            std::string::npos);
  EXPECT_NE(text.find("publicKeyToken=\"6595b64144ccf1df\" language=\"*\""), std::string::npos);
  // Sharp on high-DPI screens: the program scales its windows itself.
  EXPECT_NE(text.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                      "true</dpiAware>"),
            std::string::npos);
  // Its writes under Program Files go to the real files, not to the VirtualStore.
  EXPECT_NE(text.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
  // Vista, 7, 8, 8.1, 10 and 11.
  for (const char* os :
       {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
        "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
        "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
    EXPECT_NE(text.find(std::string("<supportedOS Id=\"{") + os + "}\"/>"), std::string::npos)
        << os;
  FreeLibrary(program);
}

}  // namespace
