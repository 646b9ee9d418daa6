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

// The fields up to the tip, the same in the A and the W record.
template <typename Record>
void FillRecord(Record& record, uint32_t size, const NotifyIconData& data) {
  std::memset(&record, 0, sizeof record);
  record.cbSize = size;
  record.hWnd = static_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = static_cast<HICON>(data.hIcon);
}

}  // namespace

bool Win32TrayShell::NotifyIcon(uint32_t message, const NotifyIconData& data) {
  if (!ProgramTextIsSystemText()) {
    // The W record: the tip, the program's own text, turned into UTF-16 from code page 932,
    // so that it reads right whatever the system's code page.
    NOTIFYICONDATAW record;
    FillRecord(record, NOTIFYICONDATAW_V1_SIZE, data);
    const std::wstring tip = WideOfProgram(std::string(data.szTip, strnlen(data.szTip, 63)));
    // 63 bytes never make more than 63 characters.
    tip.copy(record.szTip, 63);
    return Shell_NotifyIconW(message, &record) != FALSE;
  }
  NOTIFYICONDATAA record;
  FillRecord(record, NOTIFYICONDATAA_V1_SIZE, data);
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
