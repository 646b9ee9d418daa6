// The desktop key, the desktop and the shell, recording into one call log.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "base/errors.h"
#include "platform/desktop.h"
#include "tests/fakes/call_log.h"

namespace tapesto {

// Logs "RegOpen", "RegSet Name=\"value\"" (with " refused" when refused) and "RegClose";
// values written successfully are kept in values.
class FakeDesktopKey : public IDesktopKey {
 public:
  explicit FakeDesktopKey(CallLog& log) : log_(log) {}

  bool Open() override {
    log_.push_back(refuseOpen ? "RegOpen refused" : "RegOpen");
    if (refuseOpen) return false;
    open_ = true;
    return true;
  }
  bool SetString(const std::string& name, const std::string& value) override {
    const bool refused = !open_ || name == refuseWrite;
    log_.push_back("RegSet " + name + "=" + Quoted(value) + (refused ? " refused" : ""));
    if (refused) return false;
    values[name] = value;
    return true;
  }
  void Close() override {
    log_.push_back("RegClose");
    open_ = false;
  }

  bool refuseOpen = false;
  std::string refuseWrite;  // the value name whose write is refused
  std::map<std::string, std::string> values;
  bool isOpen() const { return open_; }

 private:
  CallLog& log_;
  bool open_ = false;
};

// Logs "SetWallpaper \"path\"" and "DesktopWindow".
class FakeDesktop : public IDesktop {
 public:
  static WindowHandle Window() { return reinterpret_cast<WindowHandle>(std::uintptr_t{0xD35C}); }

  explicit FakeDesktop(CallLog& log) : log_(log) {}

  void SetWallpaper(const std::string& path) override {
    log_.push_back("SetWallpaper " + Quoted(path));
    wallpaper = path;
  }
  WindowHandle DesktopWindow() override {
    log_.push_back("DesktopWindow");
    return Window();
  }
  int ColorDepth() override { return depth; }
  DisplayFacts Display() override { return display; }

  std::string wallpaper = "(unset)";
  int depth = 32;
  // Windows 10 on one full-HD monitor, a black background.
  DisplayFacts display{10, 0, {1920, 1080}, {1920, 1080}, {0, 0, 0}};

 private:
  CallLog& log_;
};

// Logs "ShellOpen desktop|other \"file\" \"parameters\"" for a launch (no working folder)
// and "ShellOpenDocument desktop|other \"file\"" for a document (no parameters, the empty
// text as working folder), the owner named by whether it is FakeDesktop's window.
class FakeShell : public IShell {
 public:
  explicit FakeShell(CallLog& log) : log_(log) {}

  void Open(WindowHandle owner, const std::string& file, const std::string& parameters) override {
    log_.push_back(std::string("ShellOpen ") +
                   (owner == FakeDesktop::Window() ? "desktop " : "other ") + Quoted(file) + " " +
                   Quoted(parameters));
  }
  void OpenDocument(WindowHandle owner, const std::string& file) override {
    log_.push_back(std::string("ShellOpenDocument ") +
                   (owner == FakeDesktop::Window() ? "desktop " : "other ") + Quoted(file));
    if (missingDocuments.count(file) != 0) throw FileOpenFailed(file, "not found");
  }

  std::set<std::string> missingDocuments;  // OpenDocument throws as for a missing file

 private:
  CallLog& log_;
};

}  // namespace tapesto
