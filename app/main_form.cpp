#include "app/main_form.h"

#include "app/command_line.h"
#include "platform/application.h"

namespace tapesto {

namespace {

// Broadcast to every top-level window.
constexpr unsigned kWmTimeChange = 0x001E;
constexpr unsigned kWmPowerBroadcast = 0x0218;
constexpr uintptr_t kPbtApmResumeCritical = 0x0006;
constexpr uintptr_t kPbtApmResumeSuspend = 0x0007;
constexpr uintptr_t kPbtApmResumeAutomatic = 0x0012;

bool IsResume(uintptr_t event) {
  return event == kPbtApmResumeAutomatic || event == kPbtApmResumeSuspend ||
         event == kPbtApmResumeCritical;
}

}  // namespace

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

  OnCreate = [this](Component* sender) { FormCreate(sender); };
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
  SelectCurrentSlot(state.Settings().settings(), services_.Clock, state.CurrentSelection());
  const Selection& current = state.CurrentSelection();
  // Recorded before applying, so that a missing or broken image is not tried again.
  state.LastAppliedPath() = current.ImagePath;
  services_.Wallpaper.ApplyWallpaper(current.ImagePath, current.Tile, current.Stretch);
  if (AsksToExit(services_.Process.CommandLine())) App().Terminate();
}

void TForm1::Timer1Timer(Component*) {
  ProgramState& state = services_.State;
  SelectCurrentSlot(state.Settings().settings(), services_.Clock, state.CurrentSelection());
  const Selection& current = state.CurrentSelection();
  if (SamePath(state.LastAppliedPath(), current.ImagePath)) return;
  state.LastAppliedPath() = current.ImagePath;
  services_.Wallpaper.ApplyWallpaper(current.ImagePath, current.Tile, current.Stretch);
}

bool TForm1::HandleMessage(Message& message) {
  // The timer does not count while the computer sleeps, and a changed clock may have passed a
  // slot's start: without this the desktop would wait up to ten minutes for the right image.
  // The tick's own rhythm goes on unchanged.
  const bool resumed = message.Msg == kWmPowerBroadcast && IsResume(message.WParam);
  if (resumed || message.Msg == kWmTimeChange) {
    Timer1->Tick();
    message.Result = resumed ? 1 : 0;
    return true;
  }
  return Form::HandleMessage(message);
}

// A slot chosen by hand: its image with its own flags. The path stays out of
// CurrentSelection and LastAppliedPath, so the ticks leave it until the present slot's
// path differs from the one applied last.
void TForm1::ApplySlot(int slot) {
  const DaySlot& chosen = services_.State.Settings().settings().Slots[slot - 1];
  Selection& current = services_.State.CurrentSelection();
  current.Tile = chosen.Tile;
  current.Stretch = chosen.Stretch;
  services_.Wallpaper.ApplyWallpaper(chosen.ImagePath, current.Tile, current.Stretch);
}

void TForm1::BB1Click(Component*) { ApplySlot(1); }
void TForm1::BB2Click(Component*) { ApplySlot(2); }
void TForm1::BB3Click(Component*) { ApplySlot(3); }
void TForm1::BB4Click(Component*) { ApplySlot(4); }

void TForm1::N0Click(Component*) { services_.Wallpaper.ClearWallpaper(); }

}  // namespace tapesto
