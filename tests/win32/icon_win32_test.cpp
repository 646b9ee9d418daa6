// The tray's icon loaded from the program's resources as the Win32 backend loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/win32/ui_win32.h"

namespace tapesto {
namespace {

constexpr int kTrayIcon = 2;

// The width of the image that the icon group's directory gives for that size.
int DrawnWidthFor(int id, int size) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  if (!group) return 0;
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  const int image = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  HRSRC icon = FindResourceA(module, MAKEINTRESOURCEA(image), MAKEINTRESOURCEA(3));  // RT_ICON
  if (!icon) return 0;
  return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, icon)))->biWidth;
}

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {0, 0};
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return {bitmap.bmWidth, bitmap.bmHeight};
}

// At each scale the tray gets the shell's small-icon size, from a drawing of exactly that size:
// nothing is stretched, so the icon stays sharp.
TEST(IconWin32, TheTrayIconComesAtTheSmallIconSizeOfEachDpiFromItsOwnDrawing) {
  HDC screen = GetDC(nullptr);
  const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (screenDpi != 96 || GetSystemMetrics(SM_CXSMICON) != 16)
    GTEST_SKIP() << "the sizes below are for a screen of 96 dpi";
  const struct { int dpi, size; } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    EXPECT_EQ(DrawnWidthFor(kTrayIcon, c.size), c.size);
    Win32Ui ui(c.dpi);
    auto icon = static_cast<HICON>(ui.LoadIconResource(kTrayIcon));
    ASSERT_NE(icon, nullptr);
    const SIZE size = IconSize(icon);
    EXPECT_EQ(size.cx, c.size);
    EXPECT_EQ(size.cy, c.size);
    ui.FreeIcon(icon);
  }
}

}  // namespace
}  // namespace tapesto
