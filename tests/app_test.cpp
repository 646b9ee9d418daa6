// The program's start-up sequence, its slot timer and the "-EXIT" argument, run headless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/start_with_windows.h"
#include "base/errors.h"
#include "base/text.h"
#include "tests/support/fake_program.h"
#include "tray/task_tray.h"
#include "ui/headless_ui.h"

namespace tapesto {
namespace {

// A window system that can refuse to make windows.
class RefusingUi : public HeadlessUi {
 public:
  WindowHandle MakeWindow(const WindowParams& params, WindowHandle parent,
                          WinControl& control) override {
    if (refuse) throw OutOfResources("");
    return HeadlessUi::MakeWindow(params, parent, control);
  }
  bool refuse = false;
};

constexpr unsigned kTick = TForm1::kSlotInterval;

// One program: its state, its platform fakes and a headless application.
class Program : public ::testing::Test, public FakeProgram {
 protected:
  Program() : application(ui) { ui.clock = &clock; }

  void SetSlot(int slot, const std::string& path, const std::string& tile = "0",
               const std::string& stretch = "0") {
    std::string section = "Bmp" + std::to_string(slot);
    profile.WriteString(process.dir + "tapesto.ini", section, "file", path);
    profile.WriteString(process.dir + "tapesto.ini", section, "Tile", tile);
    profile.WriteString(process.dir + "tapesto.ini", section, "Stretch", stretch);
    files.Add(path);
  }

  // What the log holds of one kind of call, that kind's word dropped.
  std::vector<std::string> Calls(const std::string& kind) const {
    std::vector<std::string> calls;
    for (const std::string& call : log)
      if (call.rfind(kind + " ", 0) == 0) calls.push_back(call.substr(kind.size() + 1));
    return calls;
  }
  std::vector<std::string> Wallpapers() const {
    std::vector<std::string> paths;
    for (const std::string& quoted : Calls("SetWallpaper"))
      paths.push_back(quoted.substr(1, quoted.size() - 2));
    return paths;
  }

  // Four images with the default start times 04:30, 07:30, 16:00, 19:00.
  void FourSlots() {
    SetSlot(1, "C:\\img\\morning.bmp");
    SetSlot(2, "C:\\img\\noon.bmp");
    SetSlot(3, "C:\\img\\evening.bmp");
    SetSlot(4, "C:\\img\\night.bmp");
  }

  void Start(const std::string& commandLine = "tapesto.exe") {
    process.commandLine = commandLine;
    forms = CreateProgramForms(application, Services(), DialogServices());
  }

  // Lets one tick pass, the clock showing hour:minute at the tick.
  void TickAt(int hour, int minute) {
    ui.Elapse(kTick - 1);
    clock.Set(hour, minute);
    ui.Elapse(1);
  }

  // Lets the clock that follows the timers run to one millisecond before hour:minute, over
  // midnight when that has passed today.
  void RunToJustBefore(int hour, int minute) {
    constexpr int64_t kDay = 86400000;
    const LocalTime now = clock.Now();
    const int64_t from =
        now.Hour * 3600000 + now.Minute * 60000 + now.Second * 1000 + now.Millisecond;
    int64_t to = hour * 3600000 + minute * 60000 - 1;
    if (to < from) to += kDay;
    ui.Elapse(static_cast<uint64_t>(to - from));
  }

  RefusingUi ui;
  Application application;
  ProgramForms forms;
};

TEST_F(Program, AppliesEachSlotAtItsStartAndNothingBetween) {
  FourSlots();
  clock.Follow([this] { return ui.Now(); });
  clock.Set(4, 25);
  Start();
  EXPECT_EQ(Wallpapers(), std::vector<std::string>{"C:\\img\\night.bmp"});
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\night.bmp");

  // A whole day, over midnight to the next morning: the ten-minute ticks between the starts
  // apply nothing, and each start brings its image at its first millisecond, not before.
  const struct {
    int hour, minute;
    const char* path;
  } starts[] = {
      {4, 30, "C:\\img\\morning.bmp"}, {7, 30, "C:\\img\\noon.bmp"},
      {16, 0, "C:\\img\\evening.bmp"}, {19, 0, "C:\\img\\night.bmp"},
      {4, 30, "C:\\img\\morning.bmp"},
  };
  for (const auto& start : starts) {
    const size_t applied = Wallpapers().size();
    RunToJustBefore(start.hour, start.minute);
    EXPECT_EQ(Wallpapers().size(), applied) << start.hour << ':' << start.minute;
    ui.Elapse(1);
    ASSERT_EQ(Wallpapers().size(), applied + 1) << start.hour << ':' << start.minute;
    EXPECT_EQ(Wallpapers().back(), start.path);
    EXPECT_EQ(state.LastAppliedPath(), start.path);
  }
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, ASlotChosenByHandStaysUntilTheNextSlotStarts) {
  FourSlots();
  clock.Follow([this] { return ui.Now(); });
  clock.Set(12, 0);
  Start();
  ui.Elapse(3600000);
  forms.Form1->BB4Click(nullptr);
  RunToJustBefore(16, 0);
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{"C:\\img\\noon.bmp", "C:\\img\\night.bmp"}));
  ui.Elapse(1);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
}

// Each sets the timer for the next start anew: the evening comes at its start on the clock,
// not at the ten-minute tick after it.
TEST_F(Program, AResumeAClockChangeOrSavedStartTimesSetTheNextStartAnew) {
  constexpr unsigned kPowerBroadcast = 0x0218, kTimeChange = 0x001E;
  struct Case {
    const char* what;
    std::function<void()> change;
    int hour, minute;  // the evening's start then
  } cases[] = {
      {"resume",
       [&] {
         clock.Set(15, 59);  // slept until a minute before the evening
         ui.Post(forms.Form1->Handle(), kPowerBroadcast, 0x0012, 0);
       },
       16, 0},
      {"clock change",
       [&] {
         clock.Set(15, 59);
         ui.Post(forms.Form1->Handle(), kTimeChange, 0, 0);
       },
       16, 0},
      {"saved start times",
       [&] {
         // Edited in the file, read when OK saves the dialog's values.
         profile.WriteString(process.dir + "tapesto.ini", "Bmp3", "STime", "548");
         forms.sgForm->Show();
         ui.ClickButton(forms.sgForm->BitBtn8->Handle());
       },
       9, 8},
  };
  for (const auto& c : cases) {
    profile.files.clear();
    FourSlots();
    clock.Follow([this] { return ui.Now(); });
    clock.Set(9, 0);
    Start();
    ui.Elapse(5 * 60000);  // between two ticks of the ten-minute rhythm
    c.change();
    ui.ProcessMessages();
    RunToJustBefore(c.hour, c.minute);
    EXPECT_EQ(Wallpapers(), std::vector<std::string>{"C:\\img\\noon.bmp"}) << c.what;
    ui.Elapse(1);
    EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp") << c.what;
    EXPECT_TRUE(ui.errorBoxes.empty());
    log.clear();
    delete forms.Form1;
    delete forms.sgForm;
  }
}

// A sleep that no resume notice told of, or a clock set forward without WM_TIMECHANGE: the
// start that the clock passed brings its slot at the loop's next pass, not at the tick.
TEST_F(Program, AClockThatJumpsPastAStartBringsItsSlotWithNothingPosted) {
  FourSlots();
  clock.Set(15, 40);
  Start();
  ui.Elapse(60000);
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(), "タペスト 昼 → 夕 16:00");
  clock.Set(16, 5);
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{"C:\\img\\noon.bmp", "C:\\img\\evening.bmp"}));
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(), "タペスト 夕 → 夜 19:00");
  EXPECT_EQ(*forms.Form1->NextStart->Due(), clock.UtcNow() + (2 * 60 + 55) * 60000);
}

// The night the clocks go back shows 02:00 to 03:00 twice: the morning, begun at its first
// 02:30, stays through the second showing; neither the ticks nor the alarm bring the night
// back.
TEST_F(Program, TheRepeatedHourBringsNoEarlierSlotBack) {
  FourSlots();
  profile.WriteString(process.dir + "tapesto.ini", "Bmp1", "STime", "150");
  clock.UseBerlinZone();
  clock.Follow([this] { return ui.Now(); });
  clock.SetLocal({{2026, 10, 25}, {2, 20}});  // CEST
  Start();
  ui.Elapse(3 * 3600000);  // to 04:20 CET
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{"C:\\img\\night.bmp", "C:\\img\\morning.bmp"}));
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(), "タペスト 朝 → 昼 7:30");
}

TEST_F(Program, ComparesPathsByteForByteAndIgnoresChangedFlags) {
  SetSlot(1, "C:\\img\\same.bmp", "0", "0");
  SetSlot(2, "C:\\img\\same.bmp", "1", "1");
  SetSlot(3, "C:\\IMG\\SAME.BMP", "1", "0");
  clock.Set(7, 25);
  Start();
  ASSERT_EQ(Wallpapers().size(), 1u);
  EXPECT_EQ(Calls("RegSet"),
            (std::vector<std::string>{"TileWallpaper=\"0\"", "WallpaperStyle=\"0\""}));

  TickAt(7, 35);  // noon: the same path with other flags applies nothing
  EXPECT_EQ(Wallpapers().size(), 1u);
  EXPECT_EQ(Calls("RegSet").size(), 2u);
  EXPECT_EQ(state.CurrentSelection().Position, Position::Tile);  // selected all the same

  TickAt(16, 5);  // a difference in letter case only is another path
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{"C:\\img\\same.bmp", "C:\\IMG\\SAME.BMP"}));
  EXPECT_EQ(Calls("RegSet").back(), "WallpaperStyle=\"0\"");
  EXPECT_EQ(Calls("RegSet")[2], "TileWallpaper=\"1\"");
}

// The balloons that the icon was asked to show, as "title|text".
std::vector<std::string> Balloons(const FakeTrayShell& tray) {
  std::vector<std::string> balloons;
  for (const FakeTrayShell::Request& request : tray.requests)
    if (request.Balloon()) balloons.push_back(request.Data.szInfoTitle + "|" + request.Data.szInfo);
  return balloons;
}

std::string Missing(const char* title, const std::string& path) {
  return std::string(title) + "|" + MissingImageText(path);
}

// 昼 on a stick taken out before its start and put back after it: the next tick, resume or
// clock change applies it, once.
TEST_F(Program, AMissingPictureThatComesBackIsAppliedOnceFound) {
  FourSlots();
  profile.WriteString(process.dir + "tapesto.ini", "Bmp2", "STime", "720");  // 12:00
  clock.Follow([this] { return ui.Now(); });
  clock.Set(11, 50);
  Start();
  EXPECT_EQ(Wallpapers(), std::vector<std::string>{"C:\\img\\morning.bmp"});
  files.files.erase("C:\\img\\noon.bmp");
  RunToJustBefore(12, 1);
  EXPECT_EQ(Wallpapers().size(), 1u);
  EXPECT_EQ(state.LastAppliedPath(), "");  // not applied: nothing counts as applied
  EXPECT_EQ(Balloons(tray).size(), 1u);    // the missing picture's
  files.Add("C:\\img\\noon.bmp");          // 12:00:22
  ui.Elapse(22000);
  EXPECT_EQ(Wallpapers().size(), 1u);
  TickAt(12, 5);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon.bmp");
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\noon.bmp");
  TickAt(12, 15);
  EXPECT_EQ(Wallpapers().size(), 2u);

  // Taken out again, then a resume finds it back: applied at once, told once meanwhile.
  files.files.erase("C:\\img\\noon.bmp");
  forms.Form1->BB1Click(nullptr);  // the morning by hand
  RunToJustBefore(12, 0);          // the next day's noon: missing
  ui.Elapse(1000);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\morning.bmp");
  files.Add("C:\\img\\noon.bmp");
  ui.Post(forms.Form1->Handle(), 0x0218, 0x0012, 0);  // resumed
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon.bmp");
  EXPECT_EQ(Balloons(tray).size(), 2u);
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, APictureThatIsSetButMissingIsToldOncePerPathUntilItIsFound) {
  FourSlots();
  SetSlot(1, "");  // no picture set: nothing to tell
  files.files.erase("C:\\img\\noon.bmp");
  files.files.erase("C:\\img\\evening.bmp");
  clock.Follow([this] { return ui.Now(); });
  clock.Set(12, 0);
  Start();
  EXPECT_TRUE(Wallpapers().empty());
  EXPECT_EQ(Balloons(tray),
            std::vector<std::string>{Missing("昼の画像が見つかりません", "C:\\img\\noon.bmp")});
  EXPECT_EQ(tray.requests.back().Data.dwInfoFlags, kNiifWarning);

  RunToJustBefore(16, 1);  // the evening's start
  EXPECT_EQ(Balloons(tray).size(), 2u);
  EXPECT_EQ(Balloons(tray).back(), Missing("夕の画像が見つかりません", "C:\\img\\evening.bmp"));

  // A choice by hand is always answered, a slot with no picture never.
  forms.Form1->BB3Click(nullptr);
  forms.Form1->BB1Click(nullptr);
  EXPECT_EQ(Balloons(tray).size(), 3u);

  // The next evening the same path is not told again...
  RunToJustBefore(12, 0);
  RunToJustBefore(16, 1);
  EXPECT_EQ(Balloons(tray).size(), 3u);
  // ...until it has been found: then its next loss is.
  files.Add("C:\\img\\evening.bmp");
  forms.Form1->BB3Click(nullptr);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
  files.files.erase("C:\\img\\evening.bmp");
  RunToJustBefore(12, 0);
  RunToJustBefore(16, 1);
  EXPECT_EQ(Balloons(tray).size(), 4u);
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, WithExitAMissingPictureIsAFileErrorAndTheProgramStays) {
  FourSlots();
  files.files.erase("C:\\img\\noon.bmp");
  Start("tapesto.exe -EXIT");
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text, "ファイル \"C:\\img\\noon.bmp\". not found は開けません.");
  EXPECT_FALSE(ui.QuitPending());
  EXPECT_TRUE(Balloons(tray).empty());
  EXPECT_EQ(state.LastAppliedPath(), "");  // a later tick applies it once it is found
}

TEST(MissingImageText, NamesTheFileWithinTheBalloonAndCutsItsFolderInFront) {
  const std::string hint = MissingImageText("");
  EXPECT_EQ(MissingImageText("C:\\ツール\\夕.jpg"), "C:\\ツール\\夕.jpg" + hint);
  for (const std::string& folder : {std::string(300, 'a'), std::string(200, 'a') + "😀😀😀"}) {
    const std::string path = "C:\\" + folder + "\\夕焼け.jpg";
    const std::string text = MissingImageText(path);
    EXPECT_EQ(InfoInRecord(text), text) << "fits the balloon";
    EXPECT_TRUE(text.starts_with("…")) << text;
    EXPECT_TRUE(text.ends_with("\\夕焼け.jpg" + hint)) << text;
    EXPECT_GE(WholeCharactersLength(text, kInfoCharacters - 1), text.size() - 4)
        << "no room wasted but a surrogate pair's";
  }
}

TEST_F(Program, AFirstStartShowsOneBalloonWhoseClickOpensTheSettings) {
  struct Case {
    bool settingsFile;
    const char* commandLine;
    const char* runValue;  // the Run key's "tapesto"
    bool balloon;
  } cases[] = {
      {false, "tapesto.exe", nullptr, true},
      {true, "tapesto.exe", nullptr, false},
      {false, "tapesto.exe -exit", nullptr, false},
      // Started by Windows at logon, as the user asked in the menu: shown once, not again.
      {false, "tapesto.exe", "\"C:\\tapesto\\tapesto.exe\"", false},
      {false, "tapesto.exe", "C:\\tapesto\\TAPESTO.EXE", false},
      {false, "tapesto.exe", "\"C:\\other\\tapesto.exe\"", true},
  };
  for (const Case& c : cases) {
    FakeProgram program;
    HeadlessUi headless;
    Application app(headless);
    if (c.settingsFile) program.profile.files["C:\\tapesto\\tapesto.ini"] = "";
    if (c.runValue) program.runKey.values[kRunValueName] = c.runValue;
    program.process.commandLine = c.commandLine;
    ProgramForms made = CreateProgramForms(app, program.Services(), program.DialogServices());
    // Made, loaded, the tip of the slot; then the balloon.
    const CallLog expected = c.balloon ? CallLog{"add 1", "modify 1", "modify 1", "balloon 1"}
                                       : CallLog{"add 1", "modify 1", "modify 1"};
    EXPECT_EQ(program.tray.log, expected)
        << c.settingsFile << " " << c.commandLine << " " << (c.runValue ? c.runValue : "");
    if (!c.balloon) continue;
    const NotifyIconData& balloon = program.tray.requests.back().Data;
    EXPECT_EQ(balloon.szInfoTitle, "タペスト");
    EXPECT_EQ(balloon.szInfo, kFirstStartText);
    EXPECT_EQ(balloon.dwInfoFlags, kNiifInfo);
    EXPECT_FALSE(made.sgForm->Visible());
    headless.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, kBalloonUserClick);
    headless.ProcessMessages();
    EXPECT_TRUE(made.sgForm->Visible());
    EXPECT_TRUE(headless.errorBoxes.empty());
  }
}

TEST_F(Program, ABalloonWaitsForAnIconThatTheShellRefused) {
  tray.refuse = true;  // the shell is not up yet
  Start();
  EXPECT_TRUE(Balloons(tray).empty());
  tray.refuse = false;
  ui.Elapse(TForm1::kTrayRetryInterval);
  EXPECT_EQ(tray.log.back(), "balloon 1");
  ui.Elapse(TForm1::kTrayRetryInterval * 3);
  EXPECT_EQ(Balloons(tray), std::vector<std::string>{"タペスト|" + std::string(kFirstStartText)});
}

TEST_F(Program, ARefusedBalloonChangesNothingElse) {
  tray.refuseBalloons = true;  // a shell told to show none
  Start();
  EXPECT_EQ(tray.log, (CallLog{"add 1", "modify 1", "modify 1", "balloon 1"}));
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
  ui.Elapse(TForm1::kTrayRetryInterval * 3);
  EXPECT_EQ(tray.log.size(), 4u);  // not asked again
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, ShowsAnErrorOfATickAndKeepsTicking) {
  FourSlots();
  Start();
  key.refuseWrite = "TileWallpaper";
  TickAt(16, 5);
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_EQ(ui.errorBoxes[0].Text, "'TileWallpaper' の設定に失敗しました.");
  // Recorded before the failure, so that it is not tried again.
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\evening.bmp");

  key.refuseWrite.clear();
  TickAt(16, 15);
  EXPECT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(Wallpapers().size(), 1u);  // the noon image of the start
  TickAt(19, 5);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\night.bmp");
}

TEST_F(Program, EndsAfterTheStartUpSequenceWhenAskedToExit) {
  FourSlots();
  Start("\"C:\\Program Files\\tapesto\\tapesto.exe\" -exit");
  EXPECT_EQ(Wallpapers(), std::vector<std::string>{"C:\\img\\noon.bmp"});
  ASSERT_NE(forms.sgForm, nullptr);  // made although the quit request is waiting
  EXPECT_TRUE(ui.QuitPending());

  RunProgram(application);
  EXPECT_TRUE(ui.QuitTaken());
  EXPECT_EQ(application.MainForm(), forms.Form1);
  EXPECT_FALSE(forms.Form1->Visible());
  EXPECT_FALSE(ui.Find(forms.Form1->Handle())->Visible);
  EXPECT_FALSE(forms.sgForm->Visible());
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, AnErrorAtStartSkipsTheExitTestAndTheProgramStays) {
  FourSlots();
  key.refuseWrite = "TileWallpaper";
  Start("tapesto.exe -EXIT");
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_FALSE(ui.QuitPending());
  EXPECT_NE(forms.sgForm, nullptr);
  EXPECT_EQ(application.MainForm(), forms.Form1);
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\noon.bmp");
}

TEST_F(Program, AResumeOrAClockChangeRunsTheTickAtOnceAndKeepsTheRhythm) {
  ui.clock = nullptr;  // the notices alone: no alarm fires
  constexpr unsigned kPowerBroadcast = 0x0218, kTimeChange = 0x001E;
  struct Case {
    unsigned msg;
    uintptr_t event;
    bool ticks;
  } cases[] = {
      {kPowerBroadcast, 0x0012, true},   // resumed automatically
      {kPowerBroadcast, 0x0007, true},   // resumed by the user
      {kPowerBroadcast, 0x0006, true},   // resumed after a critical suspend
      {kPowerBroadcast, 0x0004, false},  // about to sleep
      {kPowerBroadcast, 0x000A, false},  // power status changed
      {kTimeChange, 0, true},
  };
  for (const auto& c : cases) {
    FourSlots();
    clock.Set(15, 55);
    Start();
    ui.Elapse(kTick / 2);
    clock.Set(16, 1);  // the evening began while the computer slept
    ui.Post(forms.Form1->Handle(), c.msg, c.event, 0);
    ui.ProcessMessages();
    const std::vector<std::string> expected =
        c.ticks ? std::vector<std::string>{"C:\\img\\noon.bmp", "C:\\img\\evening.bmp"}
                : std::vector<std::string>{"C:\\img\\noon.bmp"};
    EXPECT_EQ(Wallpapers(), expected) << c.msg << " " << c.event;

    // The next regular tick comes ten minutes after creation, as before.
    clock.Set(19, 1);
    ui.Elapse(kTick / 2 - 1);
    EXPECT_EQ(Wallpapers().size(), expected.size());
    ui.Elapse(1);
    EXPECT_EQ(Wallpapers().back(), "C:\\img\\night.bmp");
    EXPECT_TRUE(ui.errorBoxes.empty());
    log.clear();
    delete forms.Form1;
    delete forms.sgForm;
  }
}

TEST_F(Program, ASlotChosenByHandStaysUntilTheTicksFindAnotherPath) {
  SetSlot(1, "C:\\img\\morning.bmp");
  SetSlot(2, "C:\\img\\noon.bmp", "0", "0");
  SetSlot(3, "C:\\img\\evening.bmp");
  SetSlot(4, "C:\\img\\night.bmp", "2", "1");
  clock.Set(12, 0);
  Start();
  clock.Set(13, 0);
  forms.Form1->BB4Click(nullptr);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\night.bmp");
  // Night's own flags: a tile value of 2 is no tiling.
  EXPECT_EQ(Calls("RegSet").back(), "WallpaperStyle=\"2\"");
  EXPECT_EQ(Calls("RegSet")[Calls("RegSet").size() - 2], "TileWallpaper=\"0\"");
  EXPECT_EQ(state.CurrentSelection().Position, Position::Stretch);
  EXPECT_EQ(state.CurrentSelection().ImagePath, "C:\\img\\noon.bmp");
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\noon.bmp");

  TickAt(13, 5);
  TickAt(15, 55);
  EXPECT_EQ(Wallpapers().size(), 2u);
  EXPECT_EQ(state.CurrentSelection().Position, Position::Center);  // the tick selected noon
  TickAt(16, 5);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");

  // The present slot chosen by hand is applied again.
  forms.Form1->BB3Click(nullptr);
  EXPECT_EQ(Wallpapers().size(), 4u);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
}

TEST_F(Program, WithEveningSharingNoonsPathTheNightImageStaysUntilNightBegins) {
  SetSlot(1, "C:\\img\\morning.bmp");
  SetSlot(2, "C:\\img\\noon.bmp");
  SetSlot(3, "C:\\img\\noon.bmp");
  SetSlot(4, "C:\\img\\night.bmp", "1", "1");
  Start();
  clock.Set(13, 0);
  forms.Form1->BB4Click(nullptr);
  TickAt(16, 5);
  TickAt(18, 55);
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{"C:\\img\\noon.bmp", "C:\\img\\night.bmp"}));
  TickAt(19, 5);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\night.bmp");
  EXPECT_EQ(Wallpapers().size(), 3u);
  EXPECT_EQ(Calls("RegSet").back(), "WallpaperStyle=\"0\"");
  EXPECT_EQ(Calls("RegSet")[Calls("RegSet").size() - 2], "TileWallpaper=\"1\"");
}

TEST_F(Program, NoWallpaperLastsUntilTheNextPathOrASlotChosenByHand) {
  FourSlots();
  clock.Set(10, 0);
  Start();
  forms.Form1->N0Click(nullptr);
  EXPECT_EQ(Wallpapers().back(), "");
  TickAt(10, 5);
  TickAt(15, 55);
  EXPECT_EQ(Wallpapers().size(), 2u);
  forms.Form1->BB2Click(nullptr);  // back at once
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon.bmp");
  forms.Form1->N0Click(nullptr);
  TickAt(16, 5);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
  EXPECT_EQ(Wallpapers().size(), 5u);
}

TEST_F(Program, AnErrorOfASlotCommandIsShownAndKeepsTheFlagsItSet) {
  FourSlots();
  SetSlot(4, "C:\\img\\night.bmp", "1", "1");
  Start();
  key.refuseWrite = "WallpaperStyle";
  application.Dispatch([this] { forms.Form1->BB4Click(nullptr); });
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text, "'WallpaperStyle' の設定に失敗しました.");
  EXPECT_EQ(state.CurrentSelection().Position, Position::Tile);
}

TEST_F(Program, ClosingTheMainFormEndsTheLoopAndOtherFormsOnlyHide) {
  Start();
  forms.sgForm->Show();
  ui.Post(forms.sgForm->Handle(), kWmClose, 0, 0);
  ui.ProcessMessages();
  EXPECT_FALSE(forms.sgForm->Visible());
  EXPECT_FALSE(ui.QuitTaken());

  ui.Post(forms.Form1->Handle(), kWmClose, 0, 0);
  RunProgram(application);
  EXPECT_TRUE(ui.QuitTaken());
}

TEST_F(Program, AnErrorOfATickIsOwnedByTheVisibleDialogOrByNone) {
  FourSlots();
  Start();
  key.refuseWrite = "TileWallpaper";
  TickAt(16, 5);
  forms.sgForm->Show();
  TickAt(19, 5);
  ASSERT_EQ(ui.errorBoxes.size(), 2u);
  EXPECT_EQ(ui.errorBoxes[0].Owner, nullptr);  // the main form is hidden
  EXPECT_EQ(ui.errorBoxes[1].Owner, forms.sgForm->Handle());
}

TEST_F(Program, ABroadcastIsAnsweredAtOnceAndTheTickRunsFromTheQueue) {
  ui.clock = nullptr;  // the notices alone: no alarm fires
  constexpr unsigned kPowerBroadcast = 0x0218, kTimeChange = 0x001E;
  FourSlots();
  Start();
  clock.Set(16, 1);
  // Sent, as the system sends a broadcast: the sender waits for the answer.
  Message resume{kPowerBroadcast, 0x0012, 0, 0};
  EXPECT_TRUE(forms.Form1->HandleMessage(resume));
  EXPECT_EQ(resume.Result, 1);
  Message clockChanged{kTimeChange, 0, 0, 0};
  EXPECT_TRUE(forms.Form1->HandleMessage(clockChanged));
  EXPECT_EQ(Wallpapers().size(), 1u);  // nothing converted or applied inside the broadcast

  key.refuseWrite = "TileWallpaper";
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers().size(), 1u);
  // Two broadcasts, one tick: its error shows once.
  EXPECT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\evening.bmp");
}

TEST_F(Program, ABroadcastWhoseTickCouldNotBePostedLeavesTheNextOneFree) {
  ui.clock = nullptr;  // the notices alone: no alarm fires
  constexpr unsigned kTimeChange = 0x001E;
  FourSlots();
  Start();
  clock.Set(16, 1);
  Message clockChanged{kTimeChange, 0, 0, 0};
  ui.refusePosts = true;  // the queue is full
  forms.Form1->HandleMessage(clockChanged);
  ui.refusePosts = false;
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers().size(), 1u);

  forms.Form1->HandleMessage(clockChanged);
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
}

TEST_F(Program, TheShellsRefusalAtStartNeitherEndsTheProgramNorShowsABox) {
  FourSlots();
  tray.refuse = true;
  Start("tapesto.exe -EXIT");
  TTaskTray* icon = forms.Form1->TaskTray1;
  EXPECT_TRUE(ui.errorBoxes.empty());
  EXPECT_EQ(Wallpapers(), std::vector<std::string>{"C:\\img\\noon.bmp"});
  EXPECT_TRUE(ui.QuitPending());  // "-EXIT" ends it as usual
  EXPECT_TRUE(icon->Registered());
  EXPECT_FALSE(icon->AddedToTray());
  // Made, loaded, then the slot's tip: each refused add checked with a modify.
  EXPECT_EQ(tray.log, (CallLog{"add 1", "modify 1", "add 1", "modify 1", "add 1", "modify 1"}));
}

TEST_F(Program, AnIconTheShellRefusedIsTriedAgainUntilTheShellTakesIt) {
  FourSlots();
  tray.refuse = true;
  Start();
  TTaskTray* icon = forms.Form1->TaskTray1;
  tray.log.clear();
  ui.Elapse(TForm1::kTrayRetryInterval * 2);
  EXPECT_EQ(tray.log, (CallLog{"add 1", "modify 1", "add 1", "modify 1"}));

  tray.refuse = false;  // the shell is up
  ui.Elapse(TForm1::kTrayRetryInterval);
  EXPECT_TRUE(icon->AddedToTray());
  EXPECT_EQ(tray.requests.back().Tip(), "タペスト 昼 → 夕 16:00");  // the tip it waited with
  tray.log.clear();
  clock.Set(16, 5);
  ui.Elapse(kTick);  // the slot timer kept its rhythm; the retries have stopped
  EXPECT_EQ(tray.log, CallLog{"modify 1"});  // only the tip of the new slot
  EXPECT_EQ(tray.requests.back().Tip(), "タペスト 夕 → 夜 19:00");
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, TheRetriesStopAfterTheFirstMinutesAndTheShellsRestartBringsTheIcon) {
  FourSlots();
  tray.refuse = true;
  Start();
  tray.log.clear();
  ui.Elapse(3600000);  // an hour of a shell that never answers
  EXPECT_EQ(tray.log.size(), static_cast<size_t>(2 * TForm1::kTrayRetries));  // add, modify
  EXPECT_LE(TForm1::kTrayRetries * TForm1::kTrayRetryInterval, 600000u);

  tray.refuse = false;
  tray.log.clear();
  ui.Post(forms.Form1->Handle(), ui.RegisterMessage("TaskbarCreated"), 0, 0);
  ui.ProcessMessages();
  // The delete goes out all the same: the shell may have taken one of the adds.
  EXPECT_EQ(tray.log, (CallLog{"delete 1", "add 1"}));
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, AnAddThatTimedOutLeavesNoDeadIconInTheTray) {
  FourSlots();
  // Busy at logon: the add fails, yet the shell shows the icon.
  tray.addTimesOut = true;
  Start();
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
  tray.log.clear();
  ui.Elapse(TForm1::kTrayRetryInterval * 3);
  EXPECT_TRUE(tray.log.empty());  // no retries: it is in the tray
  delete forms.sgForm;
  delete forms.Form1;
  EXPECT_EQ(tray.log, CallLog{"delete 1"});
  EXPECT_TRUE(tray.icons.empty());
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Program, AnIconTheShellNeverTookIsStillDeletedAtTheEnd) {
  FourSlots();
  tray.refuse = true;
  Start();
  ui.Elapse(3600000);
  tray.refuse = false;
  tray.log.clear();
  delete forms.sgForm;
  delete forms.Form1;
  EXPECT_EQ(tray.log, CallLog{"delete 1"});
}

TEST_F(Program, ARefusedAddAfterATaskbarRestartIsTriedAgain) {
  FourSlots();
  Start();
  tray.icons.clear();  // the new taskbar knows no icon
  tray.refuse = true;
  tray.log.clear();
  ui.Post(forms.Form1->Handle(), ui.RegisterMessage("TaskbarCreated"), 0, 0);
  ui.ProcessMessages();
  EXPECT_TRUE(ui.errorBoxes.empty());
  EXPECT_FALSE(forms.Form1->TaskTray1->AddedToTray());

  tray.refuse = false;
  ui.Elapse(TForm1::kTrayRetryInterval);
  EXPECT_EQ(tray.log, (CallLog{"delete 1", "add 1", "modify 1", "add 1"}));
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
}

TEST_F(Program, ExitAndSettingsWorkWhileTheStartUpErrorBoxIsOpen) {
  constexpr int kSettingsItem = 7, kExitItem = 10;
  FourSlots();
  key.refuseWrite = "TileWallpaper";
  // The user answers the box's wait with the tray menu: settings, then exit.
  bool quitAsked = false;
  ui.whileErrorBox = [&](const HeadlessUi::ErrorBox&) {
    for (int item : {kSettingsItem, kExitItem}) {
      ui.chooseMenuItem = [item](const HeadlessUi::ShownMenu&) { return item; };
      ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, 0x204);
      ui.ProcessMessages();
    }
    ui.chooseMenuItem = nullptr;
    // Closing the main form asks to quit; closing any other form would only hide it.
    quitAsked = ui.QuitPending() || ui.QuitTaken();
  };
  Start();
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_TRUE(quitAsked);
  EXPECT_TRUE(forms.sgForm->Visible());  // shown as soon as it was made
}

TEST_F(Program, AnErrorMakingTheWindowsGoesToTheCallerNotToTheErrorBox) {
  ui.refuse = true;
  EXPECT_THROW(Start(), EOutOfResources);
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST(FirstArgument, FollowsTheQuotingRules) {
  struct Case {
    const char* commandLine;
    const char* first;
    bool exits;
  } cases[] = {
      {"tapesto.exe -EXIT", "-EXIT", true},
      {"tapesto.exe -exit", "-exit", true},
      {"tapesto.exe -ExIt", "-ExIt", true},
      {"tapesto.exe \"-EXIT\"", "-EXIT", true},
      {"tapesto.exe -\"EX\"IT", "-EXIT", true},
      {"tapesto.exe \t -EXIT\t", "-EXIT", true},
      {"tapesto.exe\t-EXIT", "-EXIT", true},
      {"tapesto.exe -EXIT x", "-EXIT", true},
      {"\"C:\\Program Files\\tapesto.exe\" -EXIT", "-EXIT", true},
      {"\"C:\\tapesto.exe\"-EXIT", "-EXIT", true},  // a quoted name ends at its closing quote
      {"\"C:\\a -EXIT\\tapesto.exe\"", "", false},
      {"C:\\a\"b -EXIT", "-EXIT", true},  // an unquoted name ends at the blank
      {"tapesto.exe", "", false},
      {"", "", false},
      {"tapesto.exe x -EXIT", "x", false},
      {"tapesto.exe /EXIT", "/EXIT", false},
      {"tapesto.exe -EXITS", "-EXITS", false},
      {"tapesto.exe \"-EXIT \"", "-EXIT ", false},
      {"tapesto.exe \"-EX IT\"", "-EX IT", false},
      {"tapesto.exe -ＥＸＩＴ", "-ＥＸＩＴ", false},
      {"tapesto.exe \x1F-EXIT\x7F", "-EXIT\x7F", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstArgument(c.commandLine), c.first) << c.commandLine;
    EXPECT_EQ(AsksToExit(c.commandLine), c.exits) << c.commandLine;
  }
}

TEST(ProgramName, IsTakenAsWindowsTakesIt) {
  struct Case {
    const char* commandLine;
    const char* program;
  } cases[] = {
      {"\"C:\\Program Files\\tapesto.exe\" -EXIT", "C:\\Program Files\\tapesto.exe"},
      {"\"C:\\ツール\\tapesto.exe\"-EXIT", "C:\\ツール\\tapesto.exe"},
      {"\"C:\\no end", "C:\\no end"},
      {"C:\\Program Files\\tapesto.exe", "C:\\Program"},
      {"C:\\tapesto.exe\t-EXIT", "C:\\tapesto.exe"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramName(c.commandLine), c.program) << c.commandLine;
}

TEST(FatalErrorText, NamesTheClassAndTheMessage) {
  EXPECT_EQ(FatalErrorText(EInvalidOperation("タスクトレイに登録できません")),
            "例外 EInvalidOperation がモジュール tapesto.exe で発生しました。\n"
            "タスクトレイに登録できません.");
  EXPECT_TRUE(FatalErrorText(FileOpenFailed("a", "b")).starts_with("例外 EFOpenError が"));
  EXPECT_TRUE(FatalErrorText(OutOfResources("")).starts_with("例外 EOutOfResources が"));
  EXPECT_EQ(FatalErrorText(IniCannotWrite("C:\\Café\\tapesto.ini")),
            "例外 EIniFileException がモジュール tapesto.exe で発生しました。\n"
            "C:\\Café\\tapesto.ini に書き込めません.");
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

// OK applies the present slot's picture at once when the save changes it, and only then.
TEST_F(Program, OkAppliesAChangeToThePresentSlotAtOnce) {
  FourSlots();
  files.Add("C:\\img\\noon2.bmp");
  clock.Set(12, 0);
  Start();
  TsgForm* sg = forms.sgForm;
  auto save = [&](const std::function<void()>& edit) {
    sg->Show();
    edit();
    ui.ClickButton(sg->BitBtn8->Handle());
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
    ASSERT_FALSE(sg->Visible());
  };
  const size_t applied = Wallpapers().size();
  save([] {});
  EXPECT_EQ(Wallpapers().size(), applied) << "nothing changed: nothing applied";
  save([&] { ui.Type(sg->E3yuu->Handle(), "C:\\img\\noon2.bmp"); });
  EXPECT_EQ(Wallpapers().size(), applied) << "another slot's picture waits for its start";

  save([&] { ui.Type(sg->E2hiru->Handle(), "C:\\img\\noon2.bmp"); });
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon2.bmp") << "the present slot's picture";
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\noon2.bmp");
  save([&] { ui.PickItem(sg->PS2hiru->Handle(), 3); });  // 並べて表示
  EXPECT_EQ(Wallpapers().size(), applied + 2) << "its tile";
  EXPECT_EQ(key.values["TileWallpaper"], "1");

  // The evening now starts before noon's end: the evening is the present slot.
  save([&] { ui.Type(sg->ST3yuu->Handle(), "11:30"); });
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon2.bmp");  // the evening's picture now
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(), "タペスト 夕 → 夜 19:00");
}

// A sun start in the running program: the tip names it, and its picture comes at the minute
// itself, not at a ten-minute tick.
TEST_F(Program, ASunStartIsAppliedAtItsMinuteAndTheTipNamesIt) {
  FourSlots();
  profile.WriteString(process.dir + "tapesto.ini", "Bmp3", "Sun", "set");
  profile.WriteString(process.dir + "tapesto.ini", "Bmp4", "STime", "1260");
  clock.Follow([this] { return ui.Now(); });
  clock.SetDate(2026, 6, 21);
  clock.Set(12, 0, 0, 500);
  Start();
  DayPlan plan;
  const auto sunset = FindNextChange(state.Settings().settings(), clock, clock.UtcNow(), plan);
  ASSERT_TRUE(sunset);
  EXPECT_EQ(sunset->Slot, 3);
  EXPECT_EQ(sunset->Local.Time.Hour, 19);  // Tokyo's sunset at midsummer: 19:00 and a half
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(),
            "タペスト 昼 → 夕 19:0" + std::to_string(sunset->Local.Time.Minute));
  ui.Elapse(static_cast<uint64_t>(sunset->Utc - clock.UtcNow() - 1));
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\noon.bmp");
  ui.Elapse(1);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\evening.bmp");
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(), "タペスト 夕 → 夜 21:00");
}

// Another time zone (WM_TIMECHANGE) computes the day's starts again: the same sunset is
// another local time.
TEST_F(Program, AChangedTimeZoneComputesTheSunStartsAgain) {
  FourSlots();
  profile.WriteString(process.dir + "tapesto.ini", "Bmp3", "Sun", "set");
  profile.WriteString(process.dir + "tapesto.ini", "Bmp4", "STime", "1320");
  clock.Follow([this] { return ui.Now(); });
  clock.SetDate(2026, 6, 21);
  clock.Set(12, 0);
  Start();
  const std::string before = forms.Form1->TaskTray1->TipString();
  ASSERT_TRUE(before.starts_with("タペスト 昼 → 夕 19:0")) << before;
  clock.offsetMinutes = 9 * 60 + 30;  // half an hour east, the same moment
  constexpr unsigned kTimeChange = 0x001E;
  ui.Post(forms.Form1->Handle(), kTimeChange, 0, 0);
  ui.ProcessMessages();
  EXPECT_EQ(forms.Form1->TaskTray1->TipString(),
            "タペスト 昼 → 夕 19:3" + before.substr(before.size() - 1));
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

TEST_F(Program, AChangedDisplayGetsAPictureMadeForTheScreenAgainWhereTheSystemCannotPlaceIt) {
  constexpr unsigned kDisplayChange = 0x007E;
  const std::string ini = process.dir + "tapesto.ini";
  for (int slot = 1; slot <= 4; ++slot) SetSlot(slot, "C:\\img\\noon.png");
  for (const char* section : {"Bmp1", "Bmp2", "Bmp3", "Bmp4"})
    profile.WriteString(ini, section, "Position", "fill");
  codec.pictures["C:\\img\\noon.png"] = Picture{2, 1, {1, 2, 3, 4, 5, 6}};
  desktop.display.WindowsMajor = 5;  // XP: a filled picture is made for the monitor
  desktop.display.WindowsMinor = 1;
  Start();
  ASSERT_EQ(Wallpapers().size(), 1u);

  desktop.display.Monitor = {1280, 1024};
  ui.Post(forms.Form1->Handle(), kDisplayChange, 32, 0);
  ui.ProcessMessages();
  ASSERT_EQ(Wallpapers().size(), 2u);
  const auto& bitmap = files.files.at(process.dir + "tapesto.bmp");
  EXPECT_EQ(bitmap[18] | bitmap[19] << 8, 1280);
  EXPECT_EQ(bitmap[22] | bitmap[23] << 8, 1024);

  // Windows 10 fills it itself: nothing to make again. Nor after the wallpaper was removed.
  desktop.display.WindowsMajor = 10;
  ui.Post(forms.Form1->Handle(), kDisplayChange, 32, 0);
  ui.ProcessMessages();
  desktop.display.WindowsMajor = 5;
  forms.Form1->N0Click(nullptr);
  ui.Post(forms.Form1->Handle(), kDisplayChange, 32, 0);
  ui.ProcessMessages();
  EXPECT_EQ(Wallpapers(), (std::vector<std::string>{process.dir + "tapesto.bmp",
                                                    process.dir + "tapesto.bmp", ""}));
  EXPECT_TRUE(ui.errorBoxes.empty());
}

}  // namespace
}  // namespace tapesto
