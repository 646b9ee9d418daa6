// What the desktop adapter reports of the system: the Windows version Wine's prefix is set to
// (scripts/wine-windows-version), the X screen's size and the background colour.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/win32/desktop_win32.h"
#include "tests/support/file_text.h"
#include "tests/win32/child_run.h"

namespace tapesto {
namespace {

std::string Text(const DisplayFacts& facts) {
  char text[160];
  std::snprintf(text, sizeof text, "%d.%d monitor %dx%d desktop %dx%d background %d %d %d",
                facts.WindowsMajor, facts.WindowsMinor, facts.Monitor.Width, facts.Monitor.Height,
                facts.Desktop.Width, facts.Desktop.Height, facts.Background.Red,
                facts.Background.Green, facts.Background.Blue);
  return text;
}

TEST(Display, ReportsTheVersionThePrefixIsSetTo) {
  const char* version = std::getenv("TAPESTO_WINE_VERSION");
  if (!version) GTEST_SKIP() << "runs under scripts/wine-windows-version";
  // Wine's names for the versions, and the numbers Windows itself reports.
  const std::map<std::string, std::pair<int, int>> numbers = {
      {"winxp", {5, 1}}, {"winxp64", {5, 2}}, {"vista", {6, 0}}, {"win7", {6, 1}},
      {"win8", {6, 2}},  {"win81", {6, 3}},   {"win10", {10, 0}}};
  const auto expected = numbers.find(version);
  ASSERT_NE(expected, numbers.end()) << version;
  const DisplayFacts facts = Win32Desktop().Display();
  EXPECT_EQ(facts.WindowsMajor, expected->second.first) << version;
  EXPECT_EQ(facts.WindowsMinor, expected->second.second) << version;
}

TEST(Display, TheMonitorAndTheDesktopAreTheScreen) {
  const char* screen = std::getenv("TAPESTO_SCREEN");
  if (!screen) GTEST_SKIP() << "runs under scripts/wine-windows-version, which names the screen";
  // One X screen: one monitor, and the desktop is that monitor.
  const DisplayFacts facts = Win32Desktop().Display();
  const std::string size =
      std::to_string(facts.Monitor.Width) + "x" + std::to_string(facts.Monitor.Height);
  EXPECT_EQ(size, screen);
  EXPECT_EQ(facts.Desktop, facts.Monitor);
}

// Run by the test below in a process started after the colour was written.
TEST(Display, ChildReportsTheFacts) {
  if (!ChildOut()) GTEST_SKIP() << "runs as the child of TheBackgroundIsTheUsersColour";
  WriteFile(ChildOut(), Text(Win32Desktop().Display()));
}

// The colour the user chose for the desktop, as a process started after the choice sees it.
// Only in a prefix of the runner's, whose tests take turns: the colour is the prefix's.
TEST(Display, TheBackgroundIsTheUsersColour) {
  if (!std::getenv("TAPESTO_WINE_VERSION"))
    GTEST_SKIP() << "runs under scripts/wine-windows-version";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  wchar_t old[64] = L"";
  DWORD oldSize = sizeof old - sizeof(wchar_t);
  const bool hadOld = RegQueryValueExW(key, L"Background", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(old), &oldSize) == ERROR_SUCCESS;
  for (const char* colour : {"12 34 56", "250 128 1"}) {
    const std::wstring data(colour, colour + std::strlen(colour));
    RegSetValueExW(key, L"Background", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    const std::string facts = RunChild("Display.ChildReportsTheFacts", {});
    EXPECT_NE(facts.find(std::string("background ") + colour), std::string::npos)
        << "wrote " << colour << ", the child saw: " << facts;
  }
  if (hadOld) {
    RegSetValueExW(key, L"Background", 0, REG_SZ, reinterpret_cast<const BYTE*>(old), oldSize);
  } else {
    RegDeleteValueW(key, L"Background");
  }
  RegCloseKey(key);
}

}  // namespace
}  // namespace tapesto
