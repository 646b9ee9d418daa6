#include "platform/win32/tray_win32.h"

#include <windows.h>
// windows.h first
#include <shellapi.h>

#include <cstring>
#include <string>

#include "platform/win32/text_win32.h"

namespace tapesto {

// The shell's record in its first form: the fields up to szTip[64], which every Windows takes.
static_assert(offsetof(NOTIFYICONDATAW, szTip) + 128 == NOTIFYICONDATAW_V1_SIZE);

bool Win32TrayShell::NotifyIcon(uint32_t message, const NotifyIconData& data) {
  NOTIFYICONDATAW record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = NOTIFYICONDATAW_V1_SIZE;
  record.hWnd = static_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = static_cast<HICON>(data.hIcon);
  // The tray component keeps the tip within 63 characters; the record's last stays zero
  // whatever comes.
  Utf16(data.szTip).copy(record.szTip, 63);
  return Shell_NotifyIconW(message, &record) != FALSE;
}

ScreenPoint Win32TrayShell::CursorPos() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

void Win32TrayShell::SetForegroundWindow(WindowHandle window) {
  ::SetForegroundWindow(static_cast<HWND>(window));
}

}  // namespace tapesto
