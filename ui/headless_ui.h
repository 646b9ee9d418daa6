// A window system without windows: a message queue and timers that a test drives, error
// boxes and file dialogs that are recorded instead of shown, and a user whom the test plays:
// typing, ticking, clicking and pressing keys.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/ui_backend.h"

namespace tapesto {

class HeadlessUi : public IUiBackend {
 public:
  struct Window {
    WindowParams Params;
    WindowHandle Parent = nullptr;
    WinControl* Control = nullptr;
    bool Visible = false;
    int FrontCount = 0;   // how often it was brought to the front
    bool Enabled = true;  // false while a box that it owns is open
    bool DefaultLook = false;
  };
  struct ErrorBox {
    std::string Caption;
    std::string Text;
    WindowHandle Owner = nullptr;
  };

  void Attach(Application* application) override { application_ = application; }
  WindowHandle MakeWindow(const WindowParams& params, WindowHandle parent,
                          WinControl& control) override;
  void FreeWindow(WindowHandle window) override;
  void SetVisible(WindowHandle window, bool visible) override;
  void BringToFront(WindowHandle window) override;
  void SetText(WindowHandle window, const std::string& text) override;
  std::string GetText(WindowHandle window) override;
  bool GetChecked(WindowHandle window) override;
  void SetChecked(WindowHandle window, bool checked) override;
  int GetItemIndex(WindowHandle window) override;
  void SetItemIndex(WindowHandle window, int index) override;
  void SetItems(WindowHandle window, const std::vector<std::string>& items) override;
  WindowHandle Focused() override { return focused_; }
  void SetFocus(WindowHandle window) override;
  void SetDefaultLook(WindowHandle window, bool isDefault) override;
  // Answers with the next scripted answer; without one the user cancels.
  bool RunOpenDialog(OpenDialogParams& params) override;
  uintptr_t StartTimer(Timer& timer, unsigned intervalMs) override;
  void StopTimer(uintptr_t id) override;
  // An alarm fires when clock shows its moment: in each pass of the loop (ProcessMessages,
  // RunLoop, Elapse), as the system fires one that a sleep or a changed clock has passed.
  uintptr_t StartAlarm(Alarm& alarm, int64_t utc) override;
  void StopAlarm(uintptr_t id) override;
  // Refused while refusePosts is set, as by a full queue.
  bool Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
  void PostQuit() override;
  // Without a quit request it returns when the queue is empty and no alarm is due: nothing
  // else could come.
  void RunLoop() override;
  bool ProcessMessages() override;
  // Recorded; while whileErrorBox runs (the user meanwhile) the owner takes no input.
  void ShowErrorBox(WindowHandle owner, const std::string& caption,
                    const std::string& text) override;

  // Lets milliseconds pass: each timer that falls due ticks, in order of time, and
  // posted messages are dispatched before each tick. A clock that follows these
  // milliseconds brings each alarm at its moment; a clock that stands fires none.
  void Elapse(uint64_t ms);
  uint64_t Now() const { return now_; }

  // The user: types a window's whole text, clicks a check box or a button, chooses an item
  // from a combo box's list, presses a key in the focused window (true when its form
  // handled it).
  void Type(WindowHandle window, const std::string& text);
  void ClickCheckBox(WindowHandle window);
  void PickItem(WindowHandle window, int index);
  void ClickButton(WindowHandle window);
  bool PressKey(unsigned key, bool shift = false);
  WindowHandle Active() const { return active_; }

  // What the user does in the next file dialog: confirm a file (with the filter index
  // left, or as asked when 0) or cancel (no file).
  struct OpenDialogAnswer {
    std::optional<std::string> FileName;
    int FilterIndex = 0;
  };
  std::deque<OpenDialogAnswer> openDialogAnswers;
  std::vector<OpenDialogParams> openDialogs;  // as each run was asked

  // The live window, or null.
  const Window* Find(WindowHandle window) const;
  size_t WindowCount() const { return windows_.size(); }
  size_t ActiveTimers() const { return timers_.size(); }
  size_t ActiveAlarms() const { return alarms_.size(); }
  bool QuitTaken() const { return quitTaken_; }
  bool QuitPending() const;

  std::vector<ErrorBox> errorBoxes;
  std::function<void(const ErrorBox&)> whileErrorBox;
  bool refusePosts = false;
  // The system's clock that the alarms wait for; without one none fires.
  IClock* clock = nullptr;

 private:
  struct Posted {
    WindowHandle Window = nullptr;  // null: the quit request
    Message Msg;
  };
  struct TimerEntry {
    Timer* Owner = nullptr;
    unsigned Interval = 0;
    uint64_t Due = 0;
  };

  // False once the quit request was taken.
  bool DispatchOne();
  // Fires each alarm whose moment the clock has reached; true when one fired.
  bool FireDueAlarms();
  // Delivers a message at once, as the system sends it.
  void Send(WindowHandle window, unsigned msg, uintptr_t wParam);
  void Deliver(const std::function<void()>& action);
  // The user's input reaches a window only while its top-level window takes input.
  bool TakesInput(WindowHandle window) const;

  Application* application_ = nullptr;
  std::map<uintptr_t, Window> windows_;
  uintptr_t nextWindow_ = 0x100;
  std::map<uintptr_t, TimerEntry> timers_;
  uintptr_t nextTimer_ = 1;
  struct AlarmEntry {
    Alarm* Owner = nullptr;
    int64_t Due = 0;
  };
  std::map<uintptr_t, AlarmEntry> alarms_;
  std::deque<Posted> queue_;
  uint64_t now_ = 0;
  bool quitTaken_ = false;

 public:
  // Icons: each handle is an image of its own that shows the picture of a resource number.
  IconHandle LoadIconResource(int id) override;
  IconHandle CopyIcon(IconHandle icon) override;
  void FreeIcon(IconHandle icon) override;
  // The resource number that a live handle shows; 0 for a handle that is not live.
  int IconPicture(IconHandle icon) const;
  size_t LiveIcons() const { return icons_.size(); }
  // The icon numbers that the program's resources hold.
  std::vector<int> iconResources{1, 2};

  // Popup menus are recorded; chooseMenuItem, when set, answers for the user (it may post
  // and dispatch messages, as the menu's own loop would). Without it nothing is chosen.
  struct ShownMenu {
    std::vector<MenuEntry> Entries;
    int X = 0, Y = 0;
  };
  int TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) override;

  // Numbers from 0xC000 up, one per name, as the system gives them.
  unsigned RegisterMessage(const std::string& name) override;
  std::vector<ShownMenu> menus;
  std::function<int(const ShownMenu&)> chooseMenuItem;

 private:
  std::map<uintptr_t, int> icons_;  // live handle -> its picture
  std::map<std::string, unsigned> registeredMessages_;
  uintptr_t nextIcon_ = 0x1C00;
  WindowHandle active_ = nullptr;
  WindowHandle focused_ = nullptr;
};

}  // namespace tapesto
