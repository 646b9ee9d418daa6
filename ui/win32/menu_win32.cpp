// Popup menus on Win32.
#include <windows.h>

#include "base/errors.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {

namespace {

constexpr char kMenuClass[] = "TapestoMenuOwner";

HWND MakeMenuOwner() {
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kMenuClass;
    registered = RegisterClassExA(&windowClass) != 0;
  }
  HWND window =
      CreateWindowExA(0, kMenuClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!window) throw OutOfResources("");
  return window;
}

}  // namespace

int Win32Ui::TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) {
  if (!menuWindow_) menuWindow_ = MakeMenuOwner();
  HWND owner = static_cast<HWND>(menuWindow_);
  HMENU menu = CreatePopupMenu();
  if (!menu) throw OutOfResources("");
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (entry.Separator)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING, i + 1, entry.Caption.c_str());
  }
  // A menu whose owner is not in the foreground stays open when the user clicks elsewhere;
  // the WM_NULL after it lets the next one open at the first click.
  SetForegroundWindow(owner);
  const int chosen = ::TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0,
      owner, nullptr);
  PostMessageA(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen > 0 ? chosen - 1 : -1;
}

}  // namespace tapesto
