// The user's desktop: its registry key, the wallpaper, the shell and the screen.
#pragma once

#include <string>

#include "base/picture.h"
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

// What the desktop at hand can show, as the system tells it.
struct DisplayFacts {
  // The Windows version: 5.1 XP, 6.0 Vista, 6.1 7, 6.2 8, 6.3 8.1, 10.0 10 and 11.
  int WindowsMajor = 0;
  int WindowsMinor = 0;
  PixelSize Monitor;  // the primary monitor
  PixelSize Desktop;  // the whole desktop: the rectangle around every monitor
  Colour Background;  // the desktop's background colour

  bool operator==(const DisplayFacts&) const = default;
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
  // Asked at each change, so that a changed display is taken into account.
  virtual DisplayFacts Display() = 0;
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
