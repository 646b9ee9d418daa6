// The tray's system calls on Windows: Shell_NotifyIconA, GetCursorPos, SetForegroundWindow.
#pragma once

#include "platform/tray_shell.h"

namespace tapesto {

class Win32TrayShell : public ITrayShell {
 public:
  // Passes the record in its first form (NOTIFYICONDATAA_V1_SIZE): 88 bytes on 32-bit
  // Windows, 104 on 64-bit.
  bool NotifyIcon(uint32_t message, const NotifyIconData& data) override;
  ScreenPoint CursorPos() override;
  void SetForegroundWindow(WindowHandle window) override;
};

}  // namespace tapesto
