// The tray's system calls on Windows: Shell_NotifyIconW, GetCursorPos, SetForegroundWindow.
#pragma once

#include <cstdint>

#include "platform/tray_shell.h"

namespace tapesto {

// The size of the record passed with these flags: the first form (NOTIFYICONDATAW_V1_SIZE),
// or the second (NOTIFYICONDATAW_V2_SIZE) for a balloon, the largest that Windows XP takes.
uint32_t NotifyRecordSize(uint32_t flags);

class Win32TrayShell : public ITrayShell {
 public:
  // Passes the record in the form that NotifyRecordSize gives.
  bool NotifyIcon(uint32_t message, const NotifyIconData& data) override;
  ScreenPoint CursorPos() override;
  void SetForegroundWindow(WindowHandle window) override;
};

}  // namespace tapesto
