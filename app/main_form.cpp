#include "app/main_form.h"

#include "app/command_line.h"
#include "app/start_with_windows.h"
#include "base/errors.h"
#include "base/text.h"
#include "ui/application.h"

namespace tapesto {

namespace {

// Broadcast to every top-level window.
constexpr unsigned kWmTimeChange = 0x001E;
constexpr unsigned kWmPowerBroadcast = 0x0218;
constexpr unsigned kWmDisplayChange = 0x007E;
constexpr uintptr_t kPbtApmResumeCritical = 0x0006;
constexpr uintptr_t kPbtApmResumeSuspend = 0x0007;
constexpr uintptr_t kPbtApmResumeAutomatic = 0x0012;

// The tray icon in the program's resources: 16 x 16, 16 colours.
constexpr int kTrayIconResource = 2;

bool IsResume(uintptr_t event) {
  return event == kPbtApmResumeAutomatic || event == kPbtApmResumeSuspend ||
         event == kPbtApmResumeCritical;
}

constexpr char kMissingImageHint[] =
    "\nファイルを元の場所に戻すか、「設定(S)...」で画像を選び直してください。";

}  // namespace

const char kFirstStartTitle[] = "タペスト";
// Lines of their own: a balloon on an older Windows (and Wine's) does not wrap long ones.
const char kFirstStartText[] =
    "タペストは通知領域 (タスクバーの右端。隠れているときは「∧」の中) で動いています。\n"
    "アイコンを右クリックするとメニューが開きます。\n"
    "「設定(S)...」で、朝・昼・夕・夜の画像と時刻を選べます。";

std::string MissingImageTitle(int slot) {
  return std::string(kSlotNames[slot - 1]) + "の画像が見つかりません";
}

std::string MissingImageText(const std::string& image) {
  const std::string hint = kMissingImageHint;
  const size_t room = kInfoCharacters - Utf16Length(hint);
  if (Utf16Length(image) <= room) return image + hint;
  // The file's own name is at the end: the front of its folder gives way to "…".
  return "…" + image.substr(WholeCharactersFromEnd(image, room - 1)) + hint;
}

std::string SlotTip(int present, const std::optional<NextChange>& next) {
  std::string tip = "タペスト ";
  tip += kSlotNames[present - 1];
  if (!next) return tip;
  const LocalTime& at = next->Local.Time;
  return tip + " → " + kSlotNames[next->Slot - 1] + " " + std::to_string(at.Hour) + ":" +
         std::to_string(100 + at.Minute).substr(1);
}

TForm1::TForm1(Component* owner, MainFormServices services) : Form(owner), services_(services) {
  Name = "Form1";
  SetCaption("朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ");
  ClientWidth = 332;
  ClientHeight = 36;
  MinimizeBox = true;
  MaximizeBox = false;
  Centered = true;
  FontName = "ＭＳ Ｐゴシック";
  FontHeight = 12;

  BB1 = MakeSlotButton("朝", 8, &TForm1::BB1Click);
  BB1->Name = "BB1";
  BB2 = MakeSlotButton("昼", 88, &TForm1::BB2Click);
  BB2->Name = "BB2";
  BB3 = MakeSlotButton("夕", 168, &TForm1::BB3Click);
  BB3->Name = "BB3";
  BB4 = MakeSlotButton("夜", 248, &TForm1::BB4Click);
  BB4->Name = "BB4";

  // Counting starts here: the first tick comes ten minutes after creation.
  Timer1 = new Timer(this);
  Timer1->Name = "Timer1";
  Timer1->SetInterval(kSlotInterval);
  Timer1->SetOnTimer([this](Component* sender) { Timer1Timer(sender); });
  NextStart = new Alarm(this);  // set by the start-up sequence
  NextStart->Name = "NextStart";
  NextStart->SetOnAlarm([this](Component* sender) { Timer1Timer(sender); });

  // The tray icon, its values applied in their stored order: the add request goes out here,
  // before FormCreate, and Loaded sends a modify request with the same values.
  TaskTray1 = new TTaskTray(this, services_.Tray);
  TaskTray1->Name = "TaskTray1";
  TaskTray1->SetTipString("タペスト");
  TaskTray1->Icon()->LoadFromResource(kTrayIconResource);
  TaskTray1->SetIconID(1);
  // Made before the icon is asked for, so that a refusal can start it.
  TrayRetry = new Timer(this);
  TrayRetry->Name = "TrayRetry";
  TrayRetry->SetEnabled(false);
  TrayRetry->SetInterval(kTrayRetryInterval);
  TrayRetry->SetOnTimer([this](Component* sender) { TrayRetryTimer(sender); });
  if (!TrayRequest([this] { TaskTray1->SetRegistered(true); })) TrayRefused();
  TaskTray1->OnDblClick = [this](Component* sender, TMouseButton button) {
    TaskTray1DblClick(sender, button);
  };
  TaskTray1->OnMouseDown = [this](Component* sender, TMouseButton button, TShiftState shift,
                                  int32_t x,
                                  int32_t y) { TaskTray1MouseDown(sender, button, shift, x, y); };
  TaskTray1->OnBalloonClick = [this](Component* sender) { TaskTray1BalloonClick(sender); };

  PM1 = new TPopupMenu(this);
  PM1->Name = "PM1";
  N1 = MakeMenuItem("N1", "朝(&1)", &TForm1::BB1Click);
  N2 = MakeMenuItem("N2", "昼(&2)", &TForm1::BB2Click);
  N3 = MakeMenuItem("N3", "夕(&3)", &TForm1::BB3Click);
  N4 = MakeMenuItem("N4", "夜(&4)", &TForm1::BB4Click);
  N01 = MakeMenuItem("N01", "-", nullptr);
  N0 = MakeMenuItem("N0", "壁紙なし(&0)", &TForm1::N0Click);
  N02 = MakeMenuItem("N02", "-", nullptr);
  N7 = MakeMenuItem("N7", "設定(&S)...", &TForm1::N7Click);
  Help1 = MakeMenuItem("Help1", "ヘルプ(&H)", &TForm1::Help1Click);
  Startup1 = MakeMenuItem("Startup1", "Windows の起動時に実行(&W)", &TForm1::Startup1Click);
  Exit1 = MakeMenuItem("Exit1", "終了(&X)", &TForm1::Exit1Click);
  // One slot's image is on the desktop at a time: the slots are marked with a bullet.
  for (TMenuItem* slot : {N1, N2, N3, N4}) slot->RadioItem = true;
  PM1->OnPopup = [this](Component* sender) { PM1Popup(sender); };
  TaskTray1->SetPopupMenuR(PM1);

  taskbarCreated_ = App().Ui().RegisterMessage("TaskbarCreated");

  OnCreate = [this](Component* sender) { FormCreate(sender); };
}

TForm1::~TForm1() {
  if (sgForm_) sgForm_->OnSettingsSaved = nullptr;
}

TMenuItem* TForm1::MakeMenuItem(const char* name, const char* caption,
                                void (TForm1::*handler)(Component*)) {
  TMenuItem* item = new TMenuItem(this);
  item->Name = name;
  item->Caption = caption;
  if (handler) item->OnClick = [this, handler](Component* sender) { (this->*handler)(sender); };
  PM1->Add(item);
  return item;
}

Button* TForm1::MakeSlotButton(const char* caption, int left, void (TForm1::*handler)(Component*)) {
  Button* button = new Button(this);
  button->SetParent(this);
  button->SetCaption(caption);
  button->SetBounds(left, 8, 75, 25);
  button->OnClick = [this, handler](Component* sender) { (this->*handler)(sender); };
  return button;
}

void TForm1::FormCreate(Component*) {
  ProgramState& state = services_.State;
  state.Settings().LoadSettings();
  const bool exits = AsksToExit(services_.Process.CommandLine());
  // The tip says the slot and the next change from the start.
  ArmNextStart();
  // A first start says where the program went and what to do next: nothing else shows it.
  // Nothing has written the settings file yet; saving the settings makes it. A start by
  // Windows at logon, which the user asked for in the menu, is no first start.
  if (!exits && !services_.Files.Exists(state.Settings().SettingsFile()) &&
      !StartsWithWindows(services_.RunKey, services_.Process))
    ShowBalloon(kFirstStartTitle, kFirstStartText, kNiifInfo);
  SelectSlot();
  const Selection& current = state.CurrentSelection();
  // Recorded before applying, so that a broken image is not tried again; a missing one is
  // taken out again when it is not found.
  state.LastAppliedPath() = current.ImagePath;
  Apply(current.Slot, current.ImagePath, current.Position,
        exits ? Occasion::Exit : Occasion::StartUp);
  if (exits) App().Terminate();
}

void TForm1::Timer1Timer(Component*) {
  ProgramState& state = services_.State;
  // Also when woken a little early by the timer: the alarm is then set for the remainder.
  ArmNextStart();
  const int before = chosen_.Slot;
  SelectSlot();
  const Selection& current = state.CurrentSelection();
  if (SamePath(state.LastAppliedPath(), current.ImagePath)) {
    // A slot that begins with the picture already shown still brings its light or dark mode.
    if (current.Slot != before) services_.Theme.FollowSlot(current.Slot);
    return;
  }
  state.LastAppliedPath() = current.ImagePath;
  // The same slot's picture tried again (one put back) leaves the mode as the user has it.
  Apply(current.Slot, current.ImagePath, current.Position,
        current.Slot != before ? Occasion::SlotStart : Occasion::Again);
}

void TForm1::Apply(int slot, const std::string& path, Position position, Occasion occasion) {
  const bool followTheme = occasion != Occasion::Again;
  // Where another error is told, the slot's light or dark mode still comes, its own error
  // unsaid.
  auto followThemeQuietly = [&] {
    if (!followTheme) return;
    try {
      services_.Theme.FollowSlot(slot);
    } catch (const Exception&) {
    }
  };
  ApplyOutcome outcome = ApplyOutcome::NotSet;
  try {
    outcome = services_.Wallpaper.ApplyWallpaper(path, position);
  } catch (const Exception&) {
    followThemeQuietly();
    throw;
  }
  const std::string image = services_.Wallpaper.InProgramDir(path);
  if (outcome == ApplyOutcome::Applied) {
    MarkSlot(slot);
    applied_ = Applied{slot, path, position};
  }
  if (outcome != ApplyOutcome::NotFound) {
    toldMissing_.erase(image);  // found again: told anew when it goes
    // After the wallpaper: a refused value leaves the picture applied.
    if (followTheme) services_.Theme.FollowSlot(slot);
    return;
  }
  // Only a picture that was applied counts as applied: one on a stick put back is applied
  // by the next tick, resume or clock change that finds it.
  std::string& applied = services_.State.LastAppliedPath();
  if (occasion != Occasion::ByHand && SamePath(applied, path)) applied.clear();
  // A picture that is set but cannot be found is told. "-EXIT" has no time for a balloon:
  // its file error box stops the end, as a broken picture's does.
  if (occasion == Occasion::Exit) {
    toldMissing_.insert(image);  // the box has told it
    followThemeQuietly();
    throw services_.Wallpaper.MissingImage(path);
  }
  // On their own the program tells once per path; a choice by hand is always answered.
  if (occasion == Occasion::ByHand || !toldMissing_.count(image)) {
    toldMissing_.insert(image);
    ShowBalloon(MissingImageTitle(slot), MissingImageText(image), kNiifWarning);
  }
  if (followTheme) services_.Theme.FollowSlot(slot);
}

void TForm1::MarkSlot(int slot) {
  TMenuItem* items[] = {N1, N2, N3, N4};
  for (int i = 0; i < 4; ++i) items[i]->Checked = i + 1 == slot;
}

void TForm1::ShowBalloon(const std::string& title, const std::string& text, uint32_t infoFlags) {
  if (!TaskTray1->AddedToTray()) {
    waitingBalloon_ = Balloon{title, text, infoFlags};
    return;
  }
  waitingBalloon_.reset();
  TaskTray1->ShowBalloon(title, text, infoFlags);
}

// Armed before the slot is selected, from its own reading of the clock: a start that falls
// between the two readings is then selected at once or by the timer, never skipped. And
// before anything that may raise, so that an error box leaves it running.
void TForm1::ArmNextStart() {
  const Settings& settings = services_.State.Settings().settings();
  IClock& clock = services_.Clock;
  const int64_t now = clock.UtcNow();
  const auto next = FindNextChange(settings, clock, now, plan_);
  if (next)
    NextStart->SetDue(next->Utc);
  else
    NextStart->Stop();

  const int present = SlotAtMoment(settings, clock, now, plan_);
  const std::string tip = SlotTip(present, next);
  // A shell that refuses the new tip gets it with the icon when it takes that again.
  if (tip != TaskTray1->TipString() && !TrayRequest([&] { TaskTray1->SetTipString(tip); }))
    TrayRefused();
}

void TForm1::SelectSlot() {
  ProgramState& state = services_.State;
  SelectCurrentSlot(state.Settings().settings(), services_.Clock, state.CurrentSelection(), plan_);
  chosen_ = state.CurrentSelection();
}

void TForm1::SettingsSaved() {
  plan_.Forget();
  const Selection before = chosen_;
  ArmNextStart();
  SelectSlot();
  const Selection& current = services_.State.CurrentSelection();
  if (current.Slot == before.Slot && SamePath(current.ImagePath, before.ImagePath) &&
      current.Position == before.Position) {
    // Only its dark mode changed: the picture stays, the theme follows.
    if (current.Dark != before.Dark) services_.Theme.FollowSlot(current.Slot);
    return;
  }
  services_.State.LastAppliedPath() = current.ImagePath;
  Apply(current.Slot, current.ImagePath, current.Position, Occasion::SlotStart);
}

bool TForm1::HandleMessage(Message& message) {
  // The ten-minute timer does not count while the computer sleeps, and a changed clock or
  // zone may have moved the day's starts: the tick selects the slot and sets NextStart anew
  // (a start that the clock passed fires NextStart itself, notice or not).
  // The ten-minute rhythm goes on unchanged. The sender of the broadcast waits for our
  // answer, so the tick (a JPEG to convert, perhaps a box) runs later from the queue.
  const bool resumed = message.Msg == kWmPowerBroadcast && IsResume(message.WParam);
  if (resumed || message.Msg == kWmTimeChange) {
    // Another zone or date: the day's starts are computed again.
    plan_.Forget();
    // A post that a full queue refused never comes: the next broadcast tries again.
    if (!tickPosted_) tickPosted_ = App().Ui().Post(Handle(), kWmRunTick, 0, 0);
    message.Result = resumed ? 1 : 0;
    return true;
  }
  // Sent while the display is being changed: the picture is made later, from the queue.
  if (message.Msg == kWmDisplayChange) {
    if (!remakePosted_) remakePosted_ = App().Ui().Post(Handle(), kWmRemakePicture, 0, 0);
    message.Result = 0;
    return true;
  }
  if (message.Msg == kWmRemakePicture) {
    remakePosted_ = false;
    if (applied_ && !services_.Wallpaper.PlacesItself(applied_->Position)) {
      const Applied again = *applied_;
      Apply(again.Slot, again.Path, again.Position, Occasion::Again);
    }
    message.Result = 0;
    return true;
  }
  if (message.Msg == kWmRunTick) {
    tickPosted_ = false;
    Timer1->Tick();
    message.Result = 0;
    return true;
  }
  // The shell forgot every icon when its taskbar went; the component still counts its icon
  // as added, so it is taken out and put back through its own property.
  if (message.Msg == taskbarCreated_ && TaskTray1->Registered()) {
    const bool added = TrayRequest([this] {
      TaskTray1->SetRegistered(false);
      TaskTray1->SetRegistered(true);
    });
    if (!added) TrayRefused();
    message.Result = 0;
    return true;
  }
  return Form::HandleMessage(message);
}

// At logon the shell may not be up yet, or too busy to answer in time. Its refusal must
// neither end the program nor leave it without an icon for good: the icon waits, and is
// added as soon as the shell takes it (a retry, or the shell's "TaskbarCreated").
bool TForm1::TrayRequest(const std::function<void()>& request) {
  try {
    request();
  } catch (const EInvalidOperation&) {
    // Not the shell's refusal: the component was not even registered.
    if (!TaskTray1->Registered()) throw;
  }
  if (TaskTray1->AddedToTray()) {
    TrayRetry->SetEnabled(false);
    if (waitingBalloon_) {
      const Balloon balloon = *waitingBalloon_;
      ShowBalloon(balloon.Title, balloon.Text, balloon.InfoFlags);
    }
    return true;
  }
  return false;
}

void TForm1::TrayRefused() {
  trayRetriesLeft_ = kTrayRetries;
  TrayRetry->SetEnabled(true);
}

void TForm1::TrayRetryTimer(Component*) {
  if (!TaskTray1->Registered()) {
    TrayRetry->SetEnabled(false);
    return;
  }
  if (!TrayRequest([this] { TaskTray1->UpdateIcon(); }) && --trayRetriesLeft_ <= 0)
    TrayRetry->SetEnabled(false);
}

void TForm1::LoadComponent(Component* component) {
  if (component == TaskTray1) {
    // Still waiting after a refusal: the add goes out again here; the retries go on.
    TrayRequest([component] { component->Loaded(); });
  } else {
    Form::LoadComponent(component);
  }
}

// A slot chosen by hand: its image with its own flags. The path stays out of
// CurrentSelection and LastAppliedPath, so the ticks leave it until the present slot's
// path differs from the one applied last.
void TForm1::ApplySlot(int slot) {
  const DaySlot& chosen = services_.State.Settings().settings().Slots[slot - 1];
  Selection& current = services_.State.CurrentSelection();
  current.Position = chosen.Position;
  Apply(slot, chosen.ImagePath, current.Position, Occasion::ByHand);
}

void TForm1::BB1Click(Component*) { ApplySlot(1); }
void TForm1::BB2Click(Component*) { ApplySlot(2); }
void TForm1::BB3Click(Component*) { ApplySlot(3); }
void TForm1::BB4Click(Component*) { ApplySlot(4); }

void TForm1::N0Click(Component*) {
  services_.Wallpaper.ClearWallpaper();
  MarkSlot(0);
  applied_.reset();
}

// Shows the dialog, or only brings it to the front when it is visible.
// Before the dialog is made (inside the start-up sequence's error box) it shows as soon as
// it exists.
void TForm1::N7Click(Component*) {
  if (sgForm_)
    sgForm_->Show();
  else
    showSettingsWhenMade_ = true;
}

void TForm1::Help1Click(Component*) {
  OpenDocument(services_.Desktop, services_.Shell, HelpFile(services_.State.Settings()));
}

void TForm1::SetSettingsDialog(TsgForm* dialog) {
  sgForm_ = dialog;
  if (!dialog) return;
  dialog->FreeNotification(this);
  dialog->OnSettingsSaved = [this](Component*) { SettingsSaved(); };
  if (showSettingsWhenMade_) {
    showSettingsWhenMade_ = false;
    dialog->Show();
  }
}

void TForm1::Notification(Component* component, Operation operation) {
  Form::Notification(component, operation);
  if (operation == Operation::opRemove && component == sgForm_) sgForm_ = nullptr;
}

void TForm1::TaskTray1DblClick(Component* sender, TMouseButton) { N0Click(sender); }

void TForm1::TaskTray1MouseDown(Component* sender, TMouseButton button, TShiftState, int32_t,
                                int32_t) {
  if (button == TMouseButton::mbMiddle) N7Click(sender);
}

// The balloon of a first start or of a missing picture: both lead to the settings.
void TForm1::TaskTray1BalloonClick(Component* sender) { N7Click(sender); }

// The Run key is read each time: the user may have changed it in Windows' own settings.
void TForm1::PM1Popup(Component*) {
  Startup1->Checked = StartsWithWindows(services_.RunKey, services_.Process);
}

// Adds this program to the Run key, replacing a value that names another copy, or takes it
// out, as the key holds it now.
void TForm1::Startup1Click(Component*) {
  const bool starts = StartsWithWindows(services_.RunKey, services_.Process);
  SetStartsWithWindows(services_.RunKey, services_.Process, !starts);
  Startup1->Checked = !starts;
}

// Closing the main window ends the program; a visible dialog goes with its unsaved values.
void TForm1::Exit1Click(Component*) { Close(); }

}  // namespace tapesto
