// Popup menus on Win32.
#include <windows.h>

#include <string>

#include "base/errors.h"
#include "platform/win32/text_win32.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {

namespace {

constexpr wchar_t kMenuClass[] = L"TapestoMenuOwner";

HWND MakeMenuOwner() {
  // Set only when registration succeeds, so a failed attempt is repeated on the next call.
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registered) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kMenuClass;
    registered = RegisterClassExW(&windowClass) != 0;
  }
  // A zero-sized popup window that is not made visible: it serves only as the owner that
  // TrackPopupMenu requires.
  HWND window = CreateWindowExW(0, kMenuClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instance, nullptr);
  if (!window) throw OutOfResources("");
  return window;
}

}  // namespace

int Win32Ui::TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) {
  // Made on first use and kept in menuWindow_ for later menus.
  if (!menuWindow_) menuWindow_ = MakeMenuOwner();
  HWND owner = static_cast<HWND>(menuWindow_);
  HMENU menu = CreatePopupMenu();
  if (!menu) throw OutOfResources("");
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (entry.Separator) {
      // A separator still takes up position i, so the positions passed to InsertMenuItemW below
      // stay in step with entries.
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring caption = Utf16(entry.Caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    item.fType = MFT_STRING | (entry.Radio ? MFT_RADIOCHECK : 0);
    item.fState = entry.Checked ? MFS_CHECKED : MFS_UNCHECKED;
    // Ids start at 1 because TrackPopupMenu returns 0 when nothing was chosen. The entry at index
    // 2 gets id 3.
    item.wID = static_cast<UINT>(i + 1);
    // Points into caption, which must live until InsertMenuItemW has copied the text.
    item.dwTypeData = caption.data();
    InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &item);
  }
  // A menu whose owner is not in the foreground stays open when the user clicks elsewhere;
  // the WM_NULL after it lets the next one open at the first click.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id instead of posting a command to the owner.
  const int chosen = ::TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0,
      owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  // The menu is not attached to a window, so nothing else would destroy it.
  DestroyMenu(menu);
  // Undoes the shift by one: id 3 becomes index 2, and 0 becomes -1.
  return chosen > 0 ? chosen - 1 : -1;
}

}  // namespace tapesto
