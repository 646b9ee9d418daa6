// The hidden main window: the start-up sequence, the ten-minute slot timer with an alarm for
// the next slot's start, and the tray icon with its menu and commands.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/program_state.h"
#include "app/setting.h"
#include "core/theme.h"
#include "core/wallpaper.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/run_key.h"
#include "platform/tray_shell.h"
#include "tray/task_tray.h"
#include "ui/alarm.h"
#include "ui/controls.h"
#include "ui/menus.h"
#include "ui/mouse_events.h"
#include "ui/timer.h"

namespace tapesto {

// What the main window works with; built by the composition root, or by a test.
struct MainFormServices {
  ProgramState& State;
  IClock& Clock;
  WallpaperChanger& Wallpaper;
  IProcess& Process;
  ITrayShell& Tray;
  IDesktop& Desktop;
  IShell& Shell;
  IFiles& Files;
  IRunKey& RunKey;
  ThemeChanger& Theme;
};

// The balloon of a first start: where the program is and what to do next.
extern const char kFirstStartTitle[];
extern const char kFirstStartText[];
// The balloon for a picture that is set but cannot be found: its title names the slot
// (1 to 4), its text the file as it was looked for, cut in front to fit the balloon.
std::string MissingImageTitle(int slot);
std::string MissingImageText(const std::string& image);
// The tray tip: the present slot, and the next change with the slot that begins and the
// clock time it begins at ("タペスト 昼 → 夕 16:52").
std::string SlotTip(int present, const std::optional<NextChange>& next);

class TForm1 : public Form {
 public:
  static constexpr unsigned kSlotInterval = 600000;  // ten minutes
  // After the shell refused the icon: another try every few seconds, for five minutes.
  static constexpr unsigned kTrayRetryInterval = 5000;
  static constexpr int kTrayRetries = 60;
  // Posted to itself to run the tick from the queue, outside a system broadcast.
  static constexpr unsigned kWmRunTick = kWmUser + 1;
  // Posted to itself after the display changed: a picture made for the screen is made again.
  static constexpr unsigned kWmRemakePicture = kWmUser + 2;

  TForm1(Component* owner, MainFormServices services);
  ~TForm1() override;

  Button* BB1;
  Button* BB2;
  Button* BB3;
  Button* BB4;
  Timer* Timer1;
  // Runs the tick once, at the next slot's start on the system's clock: the ten-minute
  // rhythm alone would bring a slot's image up to ten minutes late, and a timer that counts
  // time awake would be late after a sleep that no resume notice told of.
  Alarm* NextStart;
  TTaskTray* TaskTray1;
  Timer* TrayRetry;  // tries the icon again while the shell refuses it
  TPopupMenu* PM1;
  TMenuItem* N1;
  TMenuItem* N2;
  TMenuItem* N3;
  TMenuItem* N4;
  TMenuItem* N01;
  TMenuItem* N0;
  TMenuItem* N02;
  TMenuItem* N7;
  TMenuItem* Help1;
  TMenuItem* Startup1;  // checked while Windows starts this program at logon
  TMenuItem* Exit1;

  void FormCreate(Component* sender);
  void Timer1Timer(Component* sender);
  void BB1Click(Component* sender);
  void BB2Click(Component* sender);
  void BB3Click(Component* sender);
  void BB4Click(Component* sender);
  void N0Click(Component* sender);
  void N7Click(Component* sender);
  void Help1Click(Component* sender);
  void Startup1Click(Component* sender);
  void Exit1Click(Component* sender);
  void PM1Popup(Component* sender);
  void TaskTray1DblClick(Component* sender, TMouseButton button);
  void TaskTray1MouseDown(Component* sender, TMouseButton button, TShiftState shift, int32_t x,
                          int32_t y);
  void TaskTray1BalloonClick(Component* sender);

  // The settings dialog that the tray commands show; made after the main window.
  TsgForm* SettingsDialog() const { return sgForm_; }
  void SetSettingsDialog(TsgForm* dialog);
  void Notification(Component* component, Operation operation) override;

  // A resume from sleep or a change of the system clock runs the slot timer's tick soon,
  // from the queue; a restarted taskbar gets the icon back; a changed display gets the
  // picture made for the screen again.
  bool HandleMessage(Message& message) override;

 protected:
  void LoadComponent(Component* component) override;

 private:
  // Runs a request of the tray icon; a refusal by the shell leaves the icon waiting instead
  // of raising. True when the icon is in the tray afterwards (the retries then stop).
  bool TrayRequest(const std::function<void()>& request);
  // Tries again every few seconds for the first minutes.
  void TrayRefused();
  void TrayRetryTimer(Component* sender);
  // Sets NextStart for the moment of the next change of slot the present settings reach
  // from the present time, or stops it when no other slot comes; brings the tip up to date.
  void ArmNextStart();
  // The chain's choice now, into CurrentSelection.
  void SelectSlot();
  // After OK: new starts are computed, and a change to the present slot (another slot, or
  // its picture or position) is applied at once; a change of its dark mode alone brings
  // only the light or dark mode.
  void SettingsSaved();
  void ApplySlot(int slot);
  // How an image comes to be applied: at start-up ("-EXIT" aside), at a slot's start, or
  // chosen by hand; at start-up with "-EXIT", which shows no balloons; and again within its
  // slot (made anew for a changed display, or a picture put back), which leaves the light or
  // dark mode as it is.
  enum class Occasion { StartUp, SlotStart, ByHand, Exit, Again };
  // Applies a slot's image, then its light or dark mode (a refused theme value leaves the
  // wallpaper applied), and brings the mark up to date; an image that is set but cannot be
  // found is told (Occasion decides how and how often).
  void Apply(int slot, const std::string& path, Position position, Occasion occasion);
  // The slot whose image was applied last (at start-up, at a slot's start or by hand) shows
  // a bullet in the menu; 0: none, as after the wallpaper was removed.
  void MarkSlot(int slot);
  // A balloon from the icon; while the icon waits for the shell, the last one asked for
  // waits with it. A refused balloon is dropped.
  void ShowBalloon(const std::string& title, const std::string& text, uint32_t infoFlags);
  Button* MakeSlotButton(const char* caption, int left, void (TForm1::*handler)(Component*));
  TMenuItem* MakeMenuItem(const char* name, const char* caption,
                          void (TForm1::*handler)(Component*));

  MainFormServices services_;
  DayPlan plan_;
  // The present slot as the chain chose it last, with its values then.
  Selection chosen_;
  TsgForm* sgForm_ = nullptr;
  bool showSettingsWhenMade_ = false;  // asked for before the dialog existed
  unsigned taskbarCreated_ = 0;        // the shell's broadcast when the taskbar (re)starts
  bool tickPosted_ = false;
  int trayRetriesLeft_ = 0;
  struct Balloon {
    std::string Title, Text;
    uint32_t InfoFlags = 0;
  };
  std::optional<Balloon> waitingBalloon_;
  // Missing images already told, as they were looked for; one leaves when it is found.
  std::set<std::string> toldMissing_;
  // The picture applied last, for a changed display; none after the wallpaper was removed.
  struct Applied {
    int Slot = 0;
    std::string Path;
    tapesto::Position Position = Position::Fill;
  };
  std::optional<Applied> applied_;
  bool remakePosted_ = false;
};

}  // namespace tapesto
