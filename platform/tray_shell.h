// What the tray icon component asks of the system: the shell's tray notification with its
// record, the cursor position and the foreground window. Grouped because the tray
// component is their one user.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace tapesto {

// The shell's notification record in its first form, as the component fills it. The
// system adapter copies it into the system's own record.
struct NotifyIconData {
  uint32_t cbSize = 0;
  WindowHandle hWnd = nullptr;
  uint32_t uID = 0;
  uint32_t uFlags = 0;
  uint32_t uCallbackMessage = 0;
  IconHandle hIcon = nullptr;
  // The tip in UTF-8: at most 63 UTF-16 characters, the room of the record's 64 with the zero.
  std::string szTip;
  // A balloon (NIF_INFO), which the system adapter passes in the record's second form, the
  // size that Windows XP takes for it. How long it stays (Windows XP and 2000 only), its text
  // (at most 255 UTF-16 characters) and title (at most 63), and the icon beside the title.
  uint32_t uTimeout = 0;
  std::string szInfo;
  std::string szInfoTitle;
  uint32_t dwInfoFlags = 0;

  bool operator==(const NotifyIconData&) const = default;
};

constexpr uint32_t kNimAdd = 0;
constexpr uint32_t kNimModify = 1;
constexpr uint32_t kNimDelete = 2;

constexpr uint32_t kNifMessage = 1;
constexpr uint32_t kNifIcon = 2;
constexpr uint32_t kNifTip = 4;
constexpr uint32_t kNifInfo = 0x10;

// The icon beside a balloon's title.
constexpr uint32_t kNiifInfo = 1;
constexpr uint32_t kNiifWarning = 2;

struct ScreenPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

class ITrayShell {
 public:
  virtual ~ITrayShell() = default;
  // Shell_NotifyIconW with the record in its first form, the tip in UTF-16, or in its second
  // form for a balloon. True when the shell accepted the request.
  virtual bool NotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
  // GetCursorPos: the cursor in screen coordinates.
  virtual ScreenPoint CursorPos() = 0;
  // SetForegroundWindow; the result is of no use to the caller.
  virtual void SetForegroundWindow(WindowHandle window) = 0;
};

}  // namespace tapesto
