// Windows' light or dark mode through the real registry and broadcast, in a prefix set to a
// Windows version (scripts/wine-windows-version): what the slots write, read back with
// RegQueryValueExW, and the notice as a top-level window of this test receives it.
#include "platform/win32/theme_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/theme.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"

namespace tapesto {
namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::optional<DWORD> Value(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0, data = 0, size = sizeof data;
  const LONG status =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return data;
}

bool KeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// The key as a Windows has it: each value set, or taken out for nothing; the key itself
// taken out when neither is given.
void Prepare(std::optional<DWORD> apps, std::optional<DWORD> system) {
  if (!apps && !system) {
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    ASSERT_FALSE(KeyExists());
    return;
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::pair<const wchar_t*, std::optional<DWORD>> values[] = {
      {L"AppsUseLightTheme", apps}, {L"SystemUsesLightTheme", system}};
  for (const auto& [name, value] : values) {
    if (value) {
      const DWORD data = *value;
      RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    } else {
      RegDeleteValueW(key, name);
    }
  }
  RegCloseKey(key);
}

// A top-level window of the test's own: every WM_SETTINGCHANGE it receives, by its text.
std::vector<std::wstring> notices;
LRESULT CALLBACK Listen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE)
    notices.push_back(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"(null)");
  return DefWindowProcW(window, message, wParam, lParam);
}

class ThemeVersions : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* version = std::getenv("TAPESTO_WINE_VERSION");
    if (!version) GTEST_SKIP() << "runs under scripts/wine-windows-version";
    version_ = version;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Listen;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"tapesto theme listener";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    // The night says ダークモード.
    profile_.files["C:\\tapesto\\tapesto.ini"] = "[Bmp4]\r\nDark=1\r\n";
    settings_.LoadSettings();
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    // The prefix is shared by the tests of its version: the key goes as it came.
    if (!version_.empty()) RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  }

  // The slot applied; the notices received meanwhile.
  std::vector<std::wstring> Follow(int slot) {
    notices.clear();
    changer_.FollowSlot(slot);
    return notices;
  }

  std::string version_;
  HWND window_ = nullptr;
  FakeProfile profile_;
  FakeProcess process_{"C:\\tapesto\\"};
  SettingsStore settings_{profile_, process_};
  Win32Theme theme_;
  ThemeChanger changer_{theme_, settings_};
};

const std::vector<std::wstring> kNotice{L"ImmersiveColorSet"};
const std::vector<std::wstring> kNone;

// XP, and every Windows before 10 1607: no key, nothing written, no notice, no key made.
TEST_F(ThemeVersions, BeforeWindows10NothingIsWrittenOrAnnounced) {
  if (version_ != "winxp") GTEST_SKIP() << "Windows XP's";
  Prepare(std::nullopt, std::nullopt);
  EXPECT_EQ(theme_.Read(), ThemeValues{});
  EXPECT_FALSE(changer_.Available());
  EXPECT_EQ(Follow(4), kNone);
  EXPECT_EQ(Follow(2), kNone);
  EXPECT_FALSE(KeyExists());
}

// Windows 10 1903 and later as a new user has it: light apps, a dark taskbar.
TEST_F(ThemeVersions, From1903BothValuesFollowTheSlotAndEachChangeIsAnnouncedOnce) {
  if (version_ != "win10") GTEST_SKIP() << "Windows 10's";
  Prepare(1, 0);
  EXPECT_EQ(theme_.Read(), (ThemeValues{1, 0}));
  EXPECT_TRUE(changer_.Available());

  EXPECT_EQ(Follow(4), kNotice) << "the night";
  EXPECT_EQ(Value(L"AppsUseLightTheme"), 0u);
  EXPECT_EQ(Value(L"SystemUsesLightTheme"), 0u);
  EXPECT_EQ(Follow(4), kNone) << "the night again: dark already";
  EXPECT_EQ(Follow(2), kNotice) << "noon";
  EXPECT_EQ(Value(L"AppsUseLightTheme"), 1u);
  EXPECT_EQ(Value(L"SystemUsesLightTheme"), 1u);
  EXPECT_EQ(Follow(1), kNone) << "the morning: light already";
}

// 1607 to 1809: the apps' value alone, and the taskbar's is not made.
TEST_F(ThemeVersions, Before1903OnlyTheAppsValueIsWritten) {
  if (version_ != "win10") GTEST_SKIP() << "Windows 10's";
  Prepare(1, std::nullopt);
  EXPECT_EQ(Follow(4), kNotice);
  EXPECT_EQ(Value(L"AppsUseLightTheme"), 0u);
  EXPECT_EQ(Value(L"SystemUsesLightTheme"), std::nullopt);
  EXPECT_EQ(Follow(3), kNotice);
  EXPECT_EQ(Value(L"AppsUseLightTheme"), 1u);
  EXPECT_EQ(Value(L"SystemUsesLightTheme"), std::nullopt);
}

}  // namespace
}  // namespace tapesto
