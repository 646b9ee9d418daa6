// The user's desktop: its registry key, the wallpaper, the shell and the screen.
#pragma once

#include <string>

#include "platform/handles.h"

namespace tapesto {

// HKEY_CURRENT_USER\Control Panel\desktop, opened (never created), written, closed.
class IDesktopKey {
 public:
  virtual ~IDesktopKey() = default;
  // False when the key does not exist or may not be opened.
  virtual bool Open() = 0;
  // Writes a REG_SZ value with its zero byte; false when the write is refused.
  virtual bool SetString(const std::string& name, const std::string& value) = 0;
  virtual void Close() = 0;
};

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // Sets the wallpaper (the empty text removes it) and records it in the user's
  // profile, broadcasting nothing. The result is ignored.
  virtual void SetWallpaper(const std::string& path) = 0;
  virtual WindowHandle DesktopWindow() = 0;
  // Bits per pixel of the screen times its planes; more than 8 without a screen.
  virtual int ColorDepth() = 0;
};

class IShell {
 public:
  virtual ~IShell() = default;
  // Opens a document or starts a program ("open", shown normally, no working
  // folder). The result is ignored.
  virtual void Open(WindowHandle owner, const std::string& file, const std::string& parameters) = 0;
  // Opens a document in the program that the desktop associates with it: "open", no
  // parameters (null), the empty text as working folder, shown normally. A document that
  // cannot be opened (missing, or no program for it) throws EFOpenError naming it with the
  // system's text.
  virtual void OpenDocument(WindowHandle owner, const std::string& file) = 0;
};

}  // namespace tapesto
