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
// Its second form, which Windows XP (and 2000) take for a balloon: up to dwInfoFlags.
static_assert(offsetof(NOTIFYICONDATAW, dwInfoFlags) + 4 == NOTIFYICONDATAW_V2_SIZE);

uint32_t NotifyRecordSize(uint32_t flags) {
  return flags & NIF_INFO ? NOTIFYICONDATAW_V2_SIZE : NOTIFYICONDATAW_V1_SIZE;
}

bool Win32TrayShell::NotifyIcon(uint32_t message, const NotifyIconData& data) {
  NOTIFYICONDATAW record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = NotifyRecordSize(data.uFlags);
  record.hWnd = static_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = static_cast<HICON>(data.hIcon);
  // The tray component keeps its texts within their fields; each field's last character
  // stays zero whatever comes.
  Utf16(data.szTip).copy(record.szTip, 63);
  if (data.uFlags & NIF_INFO) {
    record.uTimeout = data.uTimeout;
    Utf16(data.szInfo).copy(record.szInfo, 255);
    Utf16(data.szInfoTitle).copy(record.szInfoTitle, 63);
    record.dwInfoFlags = data.dwInfoFlags;
  }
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
