#include "platform/win32/tray_win32.h"

#include <windows.h>
// windows.h first
#include <shellapi.h>

#include <cstring>
#include <string>

#include "platform/win32/text_win32.h"

namespace tapesto {

// The shell's record in its first form: the fields up to szTip[64].
static_assert(NOTIFYICONDATAA_V1_SIZE == (sizeof(void*) == 4 ? 88 : 104));
static_assert(offsetof(NOTIFYICONDATAA, szTip) + 64 == NOTIFYICONDATAA_V1_SIZE);
static_assert(sizeof NotifyIconData::szTip == 64);
static_assert(offsetof(NOTIFYICONDATAW, szTip) + 128 == NOTIFYICONDATAW_V1_SIZE);

namespace {

// The same record for the W function: the tip, the program's own text, turned into UTF-16
// from code page 932, so that it reads right whatever the system's code page.
bool NotifyIconWide(uint32_t message, const NotifyIconData& data) {
  NOTIFYICONDATAW record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = NOTIFYICONDATAW_V1_SIZE;
  record.hWnd = static_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = static_cast<HICON>(data.hIcon);
  const std::wstring tip = WideOfProgram(std::string(data.szTip, strnlen(data.szTip, 63)));
  // 63 bytes never make more than 63 characters.
  tip.copy(record.szTip, 63);
  return Shell_NotifyIconW(message, &record) != FALSE;
}

}  // namespace

bool Win32TrayShell::NotifyIcon(uint32_t message, const NotifyIconData& data) {
  if (!ProgramTextIsSystemText()) return NotifyIconWide(message, data);
  NOTIFYICONDATAA record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = NOTIFYICONDATAA_V1_SIZE;
  record.hWnd = static_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = static_cast<HICON>(data.hIcon);
  std::memcpy(record.szTip, data.szTip, sizeof data.szTip);
  record.szTip[sizeof data.szTip - 1] = '\0';
  return Shell_NotifyIconA(message, &record) != FALSE;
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
