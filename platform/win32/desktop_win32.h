// The user's desktop on Windows: its registry key, the wallpaper call, the screen
// and the shell. No <windows.h> in adapter headers: the key is held opaque.
#pragma once

#include "platform/desktop.h"

namespace tapesto {

// HKEY_CURRENT_USER\Control Panel\desktop with full access.
class Win32DesktopKey : public IDesktopKey {
 public:
  Win32DesktopKey() = default;
  ~Win32DesktopKey() override;
  Win32DesktopKey(const Win32DesktopKey&) = delete;
  Win32DesktopKey& operator=(const Win32DesktopKey&) = delete;

  bool Open() override;
  bool SetString(const std::string& name, const std::string& value) override;
  void Close() override;

 private:
  void* key_ = nullptr;  // HKEY
};

class Win32Desktop : public IDesktop {
 public:
  void SetWallpaper(const std::string& path) override;
  WindowHandle DesktopWindow() override;
  int ColorDepth() override;
  DisplayFacts Display() override;
};

class Win32Shell : public IShell {
 public:
  void Open(WindowHandle owner, const std::string& file, const std::string& parameters) override;
  void OpenDocument(WindowHandle owner, const std::string& file) override;
};

}  // namespace tapesto
