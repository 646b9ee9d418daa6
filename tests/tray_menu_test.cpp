// The program's tray icon and its menu: what each action on the icon and each command does,
// run headless with the program's own forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start_with_windows.h"
#include "tests/support/fake_program.h"
#include "tray/task_tray.h"
#include "ui/headless_ui.h"

namespace tapesto {
namespace {

// Win32 mouse message numbers. The shell sends one callback message for the icon and puts one of
// these in its last argument, so that value alone tells the actions apart.
constexpr unsigned kLeftDown = 0x201, kLeftUp = 0x202, kLeftDouble = 0x203, kRightDown = 0x204,
                   kRightUp = 0x205, kRightDouble = 0x206, kMiddleDown = 0x207, kMiddleUp = 0x208,
                   kMove = 0x200;

// Builds the program over the fakes with four slots, each with its own picture, and starts it at
// 10:00 so that slot 2 is already applied when a test begins. Tests then post icon messages and
// compare the recorded calls. FakeProgram is a base class, so its fakes are constructed before ui,
// application and forms and outlive them.
class TrayMenu : public ::testing::Test, public FakeProgram {
 protected:
  TrayMenu() : application(ui) {
    ui.clock = &clock;
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string path = "C:\\img\\slot" + std::to_string(slot) + ".bmp";
      const std::string section = "Bmp" + std::to_string(slot);
      profile.WriteString(kIni, section, "file", path);
      // Slot 4 alone has both Tile and Stretch set. Choosing it writes TileWallpaper "1" and
      // WallpaperStyle "0", so Tile wins when both are on.
      profile.WriteString(kIni, section, "Tile", slot == 4 ? "1" : "0");
      profile.WriteString(kIni, section, "Stretch", slot == 4 ? "1" : "0");
      files.Add(path);
    }
    // Must come before the forms are made: creating them applies the slot of the current time, and
    // the tip and last applied path expected below depend on it.
    clock.Set(10, 0);  // noon
    forms = CreateProgramForms(application, Services(), DialogServices());
    // Drops the calls of the start-up so that tests see their own. The tray keeps a separate log,
    // which is left alone because the first test reads the start-up requests from it.
    log.clear();
  }

  // The shell's notification for the program's icon, as the shell posts it.
  void Notify(unsigned mouseMessage) {
    // The 1 is the icon's id, the same as uID in the tray requests. Posting only queues the
    // message; ProcessMessages delivers it, so its effects can be checked once Notify returns.
    ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, mouseMessage);
    ui.ProcessMessages();
  }
  // A right press on the icon with the item at index chosen from the menu.
  void Choose(int index) {
    // Stands in for the user's click while the menu is open. The index counts separators too, so 5
    // is 壁紙なし and 4 is a separator. It is reset afterwards so that a later right press closes the
    // menu without a choice.
    ui.chooseMenuItem = [index](const HeadlessUi::ShownMenu&) { return index; };
    Notify(kRightDown);
    ui.chooseMenuItem = nullptr;
  }
  std::vector<std::string> Wallpapers() const {
    std::vector<std::string> paths;
    // Entries read SetWallpaper "path". The word, the blank and the opening quote are 14
    // characters, and the closing quote makes 15 to leave out. For a removed wallpaper the entry
    // is 15 long, which gives an empty path rather than no entry.
    for (const std::string& call : log)
      if (call.rfind("SetWallpaper ", 0) == 0) paths.push_back(call.substr(14, call.size() - 15));
    return paths;
  }

  const std::string kIni = "C:\\tapesto\\tapesto.ini";
  // Declared before application, which is initialised from it: members are constructed in the
  // order of declaration.
  HeadlessUi ui;
  Application application;
  ProgramForms forms;
};

TEST_F(TrayMenu, TheIconIsAddedWhileTheMainWindowIsMadeAndUpdatedWhenItIsLoaded) {
  // Made and loaded with the program's name; then the start-up sequence's tip.
  ASSERT_EQ(tray.requests.size(), 3u);
  EXPECT_EQ(tray.log, (CallLog{"add 1", "modify 1", "modify 1"}));
  EXPECT_EQ(tray.requests[2].Tip(), "タペスト 昼 → 夕 16:00");
  for (const auto& request : tray.requests) {
    EXPECT_EQ(request.Data.uID, 1u);
    // NIF_MESSAGE, NIF_ICON and NIF_TIP together (1 + 2 + 4): a modify request sends the callback,
    // picture and tip again, just as the add does.
    EXPECT_EQ(request.Data.uFlags, 7u);
    // Compares addresses, which works because the loop variable is a reference into the vector. A
    // copy would never match, and the third request would fail on its tip.
    if (&request != &tray.requests[2]) {
      EXPECT_EQ(request.Tip(), "タペスト");
    }
    EXPECT_EQ(request.Data.uCallbackMessage, kTrayCallbackMessage);
    EXPECT_EQ(ui.IconPicture(request.Data.hIcon), 2);  // the 16 x 16 tray icon
    EXPECT_EQ(request.Data.hWnd, SharedNotifyWindow()->Handle());
  }
  EXPECT_EQ(ui.Find(SharedNotifyWindow()->Handle())->Parent, forms.Form1->Handle());
  EXPECT_EQ(forms.Form1->TaskTray1->PopupMenuR(), forms.Form1->PM1);
  EXPECT_EQ(forms.Form1->TaskTray1->PopupMenuL(), nullptr);
}

TEST_F(TrayMenu, ARightPressPopsTheElevenItemsAtTheCursor) {
  tray.cursor = {1000, 740};
  Notify(kRightDown);
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.menus[0].X, 1000);
  EXPECT_EQ(ui.menus[0].Y, 740);
  std::vector<std::string> captions;
  // Separators keep their place in the list, so the positions here are the indexes the other tests
  // pass to Choose.
  for (const MenuEntry& entry : ui.menus[0].Entries)
    captions.push_back(entry.Separator ? "---" : entry.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"朝(&1)", "昼(&2)", "夕(&3)", "夜(&4)", "---",
                                                "壁紙なし(&0)", "---", "設定(&S)...", "ヘルプ(&H)",
                                                "Windows の起動時に実行(&W)", "終了(&X)"}));
  // Windows needs the owner in the foreground before a tray menu opens, or the menu stays up when
  // the user clicks elsewhere.
  EXPECT_EQ(tray.foreground, std::vector<WindowHandle>{forms.Form1->Handle()});
}

TEST_F(TrayMenu, EachItemRunsItsCommand) {
  struct Case {
    int index;
    CallLog expected;
  } cases[] = {
      {0,
       {"Exists \"C:\\img\\slot1.bmp\"", "OpenForReading \"C:\\img\\slot1.bmp\"",
        "Delete \"C:\\tapesto\\tapesto.bmp\"", "Exists \"C:\\img\\slot1.bmp\"", "RegOpen",
        "RegSet TileWallpaper=\"0\"", "RegSet WallpaperStyle=\"0\"", "RegClose",
        "SetWallpaper \"C:\\img\\slot1.bmp\""}},
      {3,
       {"Exists \"C:\\img\\slot4.bmp\"", "OpenForReading \"C:\\img\\slot4.bmp\"",
        "Delete \"C:\\tapesto\\tapesto.bmp\"", "Exists \"C:\\img\\slot4.bmp\"", "RegOpen",
        "RegSet TileWallpaper=\"1\"", "RegSet WallpaperStyle=\"0\"", "RegClose",
        "SetWallpaper \"C:\\img\\slot4.bmp\""}},
      {5,
       {"Delete \"C:\\tapesto\\tapesto.bmp\"", "RegOpen", "RegSet Wallpaper=\"\"",
        "RegSet TileWallpaper=\"0\"", "RegSet WallpaperStyle=\"0\"", "RegClose",
        "SetWallpaper \"\""}},
      {8, {"DesktopWindow", "ShellOpenDocument desktop \"C:\\tapesto\\help.chm\""}},
      {4, {}},  // a separator runs nothing
  };
  // The whole log is compared, so order and extra calls count: the tile and style values must be
  // in the registry before SetWallpaper makes the desktop use them.
  for (const auto& c : cases) {
    log.clear();
    Choose(c.index);
    EXPECT_EQ(log, c.expected) << c.index;
  }
  // Slots 1 and 4 and the removal were chosen by hand above, yet the state still holds slot 2 from
  // the start-up: menu commands leave the record of the scheduled picture alone.
  EXPECT_EQ(state.LastAppliedPath(), "C:\\img\\slot2.bmp");
  EXPECT_EQ(state.CurrentSelection().ImagePath, "C:\\img\\slot2.bmp");
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(TrayMenu, ActionsOnTheIcon) {
  // Presses other than the right one and every release or move show no menu and change
  // nothing; double clicks of either button remove the wallpaper.
  for (unsigned message : {kLeftDown, kLeftUp, kRightUp, kMiddleUp, kMove}) Notify(message);
  EXPECT_TRUE(ui.menus.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(forms.sgForm->Visible());

  for (unsigned message : {kLeftDouble, kRightDouble}) {
    log.clear();
    Notify(message);
    // One empty path, not an empty list: the double click must call SetWallpaper exactly once,
    // without a picture.
    EXPECT_EQ(Wallpapers(), std::vector<std::string>{""}) << message;
  }

  Notify(kMiddleDown);
  EXPECT_TRUE(forms.sgForm->Visible());
  EXPECT_TRUE(ui.menus.empty());
}

TEST_F(TrayMenu, TheSettingsCommandKeepsWhatWasTypedInAVisibleDialog) {
  Choose(7);
  ASSERT_TRUE(forms.sgForm->Visible());
  EXPECT_EQ(forms.sgForm->E1asa->Text(), "C:\\img\\slot1.bmp");
  ui.Type(forms.sgForm->E1asa->Handle(), "C:\\img\\typed.bmp");
  // Taken after the first opening, so the two further requests, one from the menu and one from the
  // middle button, must each add one.
  const int fronts = ui.Find(forms.sgForm->Handle())->FrontCount;
  Choose(7);
  Notify(kMiddleDown);
  EXPECT_EQ(forms.sgForm->E1asa->Text(), "C:\\img\\typed.bmp");
  EXPECT_EQ(ui.Find(forms.sgForm->Handle())->FrontCount, fronts + 2);
}

TEST_F(TrayMenu, ExitEndsTheProgramWithoutSavingTheDialogAndTakesTheIconOut) {
  Choose(7);
  ui.Type(forms.sgForm->E1asa->Handle(), "C:\\img\\typed.bmp");
  // Copied after the typing, so a save on exit would show up as a difference.
  const std::string before = profile.files[kIni];
  // The loop takes the press, the menu closes on 終了 and the loop then takes the quit request.
  ui.chooseMenuItem = [](const HeadlessUi::ShownMenu&) { return 10; };
  // Posted without ProcessMessages, unlike Notify, so that the program's own loop handles the
  // press and then ends on the quit request.
  ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, kRightDown);
  RunProgram(application);
  EXPECT_TRUE(ui.QuitTaken());
  EXPECT_EQ(profile.files[kIni], before);

  // Cleared once the loop has ended, so the "delete 1" below must come from destroying the forms.
  tray.log.clear();
  delete forms.sgForm;
  delete forms.Form1;
  EXPECT_EQ(tray.log, CallLog{"delete 1"});
  EXPECT_TRUE(IconIDList().empty());
}

TEST_F(TrayMenu, ARestartedTaskbarGetsTheIconBack) {
  tray.log.clear();
  // Explorer broadcasts this registered message when it creates the taskbar anew, which has lost
  // all icons. It goes to the main form's window, not to the shared notify window that gets the
  // mouse messages.
  ui.Post(forms.Form1->Handle(), ui.RegisterMessage("TaskbarCreated"), 0, 0);
  ui.ProcessMessages();
  EXPECT_EQ(tray.log, (CallLog{"delete 1", "add 1"}));
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
  EXPECT_EQ(tray.requests.back().Tip(), "タペスト 昼 → 夕 16:00");
  EXPECT_EQ(tray.requests.back().Data.uFlags, 7u);
}

TEST_F(TrayMenu, AnErrorOfACommandGoesToTheErrorBoxAndTheProgramGoesOn) {
  // 壁紙なし writes the Wallpaper value, so this refusal makes the command fail halfway, after the key
  // was opened.
  key.refuseWrite = "Wallpaper";
  Choose(5);
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_FALSE(CallbackBusy());
  key.refuseWrite.clear();
  Choose(0);
  EXPECT_EQ(Wallpapers().back(), "C:\\img\\slot1.bmp");

  // ヘルプ without help.chm beside the program: said, with the file's name.
  shell.missingDocuments.insert("C:\\tapesto\\help.chm");
  Choose(8);
  ASSERT_EQ(ui.errorBoxes.size(), 2u);
  EXPECT_EQ(ui.errorBoxes[1].Text, "ファイル \"C:\\tapesto\\help.chm\". not found は開けません.");
  EXPECT_FALSE(CallbackBusy());
}

constexpr int kStartupItem = 9;
const std::string kOurValue = "\"C:\\tapesto\\tapesto.exe\"";

TEST_F(TrayMenu, TheStartWithWindowsItemShowsTheRunValueAndAddsReplacesOrDeletesIt) {
  EXPECT_TRUE(runKey.changes.empty());  // nothing is written unless the user chooses it
  // An absent value is nullopt, which differs from an empty one. A checked item deletes the value,
  // an unchecked one writes ours, whatever was there before.
  struct Case {
    std::optional<std::string> before;
    bool checked;
    std::optional<std::string> after;
  } cases[] = {
      {std::nullopt, false, kOurValue},
      {kOurValue, true, std::nullopt},
      {"C:\\TAPESTO\\TAPESTO.EXE -EXIT", true, std::nullopt},  // written by hand: ours too
      {"\"D:\\old\\tapesto.exe\"", false, kOurValue},          // another copy's: replaced
      {"\"C:\\tapesto\\tapesto.exe.bak\"", false, kOurValue},
      {"", false, kOurValue},
  };
  for (const Case& c : cases) {
    runKey.values.clear();
    if (c.before) runKey.values["tapesto"] = *c.before;
    runKey.changes.clear();
    ui.menus.clear();
    Notify(kRightDown);  // shown, and closed without a choice
    ASSERT_EQ(ui.menus.size(), 1u);
    const MenuEntry& shown = ui.menus[0].Entries[kStartupItem];
    EXPECT_EQ(shown.Caption, "Windows の起動時に実行(&W)");
    EXPECT_EQ(shown.Checked, c.checked) << c.before.value_or("(none)");
    EXPECT_FALSE(shown.Radio);
    EXPECT_TRUE(runKey.changes.empty());

    Choose(kStartupItem);
    const auto after = runKey.values.find("tapesto");
    EXPECT_EQ(after == runKey.values.end() ? std::nullopt : std::optional(after->second), c.after)
        << c.before.value_or("(none)");
    // Replacing another copy's value is a single write, with no delete before it.
    EXPECT_EQ(runKey.changes.size(), 1u);
    Notify(kRightDown);
    // The mark is read from the Run key at each opening, so the new menu must already show the
    // change.
    EXPECT_EQ(ui.menus.back().Entries[kStartupItem].Checked, c.after.has_value());
  }
  EXPECT_TRUE(ui.errorBoxes.empty());
}

// The forms Windows starts, as the Run key holds them (REG_EXPAND_SZ comes expanded).
TEST(RunValueStarts, ReadsTheValueAsWindowsStartsIt) {
  // The blank in the path matters: an unquoted value cannot simply be cut at its first blank,
  // while in a quoted one the closing quote ends the program's name.
  const std::string exe = "C:\\Program Files\\tapesto\\tapesto.exe";
  struct Case {
    const char* value;
    bool starts;
  } cases[] = {
      {"\"C:\\Program Files\\tapesto\\tapesto.exe\"", true},
      {"C:\\Program Files\\tapesto\\tapesto.exe", true},  // unquoted, with blanks
      {"C:\\Program Files\\tapesto\\tapesto.exe -EXIT", true},
      {"  c:\\program files\\TAPESTO\\tapesto", true},  // ".exe" added
      {"C:\\Program Files\\tapesto\\tapesto.exe.bak", false},
      {"C:\\Program Files\\tapesto", false},
      {"\"C:\\Program Files\\tapesto\" \\tapesto.exe", false},
      {"C:\\Program", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RunValueStarts(c.value, exe), c.starts) << c.value;
}

TEST_F(TrayMenu, ARefusedRunValueIsToldNamingTheKey) {
  runKey.refusal = "アクセスが拒否されました";
  // With no value present the item tries to write, and with ours present, as set next, it tries to
  // delete. The one refusal therefore yields both messages.
  Choose(kStartupItem);
  runKey.values["tapesto"] = kOurValue;
  Choose(kStartupItem);
  process.modulePath = "";  // the program cannot name itself: nothing is written
  runKey.values.clear();
  runKey.changes.clear();
  Choose(kStartupItem);
  EXPECT_TRUE(runKey.changes.empty());
  ASSERT_EQ(ui.errorBoxes.size(), 3u);
  const std::string key =
      "レジストリ キー HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
      "CurrentVersion\\Run ";
  EXPECT_EQ(ui.errorBoxes[0].Text,
            key + "に値 \"tapesto\" を書き込めません (アクセスが拒否されました)");
  EXPECT_EQ(ui.errorBoxes[1].Text,
            key + "の値 \"tapesto\" を削除できません (アクセスが拒否されました)");
  // No reason in brackets here, though the refusal is still set: the command gives up before it
  // tries the key.
  EXPECT_EQ(ui.errorBoxes[2].Text, key + "に値 \"tapesto\" を書き込めません.");
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_FALSE(CallbackBusy());
}

TEST_F(TrayMenu, TheSlotWhoseImageWasAppliedLastIsMarked) {
  // The slot items as the menu shows them: a bullet on the marked one, 0 for none.
  auto marked = [this] {
    ui.menus.clear();
    Notify(kRightDown);
    int slot = 0;
    for (int i = 0; i < 4; ++i) {
      const MenuEntry& entry = ui.menus.at(0).Entries[i];
      EXPECT_TRUE(entry.Radio);
      // Two or more marks give -1, which matches no expected slot, so a second bullet cannot pass
      // unnoticed.
      if (entry.Checked) slot = slot ? -1 : i + 1;
    }
    for (size_t i = 4; i < ui.menus[0].Entries.size(); ++i)
      EXPECT_FALSE(ui.menus[0].Entries[i].Radio);
    return slot;
  };
  EXPECT_EQ(marked(), 2);  // applied at start-up
  Choose(3);               // 夜 by hand
  EXPECT_EQ(marked(), 4);
  Choose(5);  // 壁紙なし
  EXPECT_EQ(marked(), 0);
  Choose(0);
  EXPECT_EQ(marked(), 1);
  Notify(kLeftDouble);
  EXPECT_EQ(marked(), 0);
  clock.Set(16, 5);
  // The clock is moved first, because the timer's tick compares the time with the slots: 16:05 is
  // past the evening's start at 16:00, so slot 3 is applied.
  ui.Elapse(TForm1::kSlotInterval);  // the evening's start
  EXPECT_EQ(marked(), 3);

  // Nothing applied, the mark stays: a missing picture, a broken one, a slot without one.
  files.files.erase("C:\\img\\slot1.bmp");
  Choose(0);
  files.Add("C:\\img\\slot2.bmp", std::string("no bitmap"));
  Choose(1);
  profile.WriteString(kIni, "Bmp4", "file", "");
  // The ini was changed behind the program's back, so the settings must be loaded again before
  // slot 4 counts as having no picture.
  settings.LoadSettings();
  Choose(3);
  EXPECT_EQ(marked(), 3);
  EXPECT_EQ(ui.errorBoxes.size(), 1u);  // the broken one
}

}  // namespace
}  // namespace tapesto
