// The hidden main window: the start-up sequence and the ten-minute slot timer.
#pragma once

#include "app/program_state.h"
#include "core/wallpaper.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/process.h"
#include "platform/timer.h"

namespace tapesto {

// What the main window works with; built by the composition root, or by a test.
struct MainFormServices {
  ProgramState& State;
  IClock& Clock;
  WallpaperChanger& Wallpaper;
  IProcess& Process;
};

class TForm1 : public Form {
 public:
  static constexpr unsigned kSlotInterval = 600000;  // ten minutes

  TForm1(Component* owner, MainFormServices services);

  Button* BB1;
  Button* BB2;
  Button* BB3;
  Button* BB4;
  Timer* Timer1;

  void FormCreate(Component* sender);
  void Timer1Timer(Component* sender);
  void BB1Click(Component* sender);
  void BB2Click(Component* sender);
  void BB3Click(Component* sender);
  void BB4Click(Component* sender);
  void N0Click(Component* sender);

  // A resume from sleep or a change of the system clock runs the slot timer's tick at once.
  bool HandleMessage(Message& message) override;

 private:
  void ApplySlot(int slot);
  Button* MakeSlotButton(const char* caption, int left, void (TForm1::*handler)(Component*));

  MainFormServices services_;
};

}  // namespace tapesto
