// The tray's system calls, recorded: each shell request with the record as it was passed,
// answered as a shell that keeps its icons answers.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/tray_shell.h"
#include "tests/fakes/call_log.h"

namespace tapesto {

class FakeTrayShell : public ITrayShell {
 public:
  struct Request {
    uint32_t Message = 0;
    NotifyIconData Data;
    std::string Tip() const { return Data.szTip; }
    bool Balloon() const { return Message == kNimModify && (Data.uFlags & kNifInfo) != 0; }
  };

  bool NotifyIcon(uint32_t message, const NotifyIconData& data) override {
    requests.push_back({message, data});
    const bool balloon = message == kNimModify && (data.uFlags & kNifInfo) != 0;
    log.push_back(std::string(message == kNimAdd      ? "add "
                              : balloon               ? "balloon "
                              : message == kNimModify ? "modify "
                                                      : "delete ") +
                  std::to_string(data.uID));
    if (refuse || (balloon && refuseBalloons)) return false;
    const std::pair<WindowHandle, uint32_t> icon{data.hWnd, data.uID};
    switch (message) {
      case kNimAdd:
        // An icon that is there already cannot be added again.
        return icons.insert(icon).second && !addTimesOut;
      case kNimModify:
        return icons.count(icon) != 0;
      default:
        return icons.erase(icon) != 0;
    }
  }
  ScreenPoint CursorPos() override {
    log.push_back("cursor");
    return cursor;
  }
  void SetForegroundWindow(WindowHandle window) override {
    log.push_back("foreground");
    foreground.push_back(window);
  }

  bool refuse = false;  // refuses every request from now on and changes nothing
  bool refuseBalloons = false;  // refuses balloons only, as a shell told to show none may
  // Answers an add with a failure but shows the icon, as a shell busy at logon may.
  bool addTimesOut = false;
  std::set<std::pair<WindowHandle, uint32_t>> icons;  // shown: by window and ID
  ScreenPoint cursor;
  std::vector<Request> requests;
  std::vector<WindowHandle> foreground;
  // "add 1", "modify 1", "balloon 1" (a modify with NIF_INFO), "delete 1", "cursor",
  // "foreground", and what the test adds.
  CallLog log;
};

}  // namespace tapesto
