// The program's tray icon and its menu: what each action on the icon and each command does,
// run headless with the program's own forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "tests/support/fake_program.h"
#include "tray/task_tray.h"
#include "ui/headless_ui.h"

namespace tapesto {
namespace {

constexpr unsigned kLeftDown = 0x201, kLeftUp = 0x202, kLeftDouble = 0x203, kRightDown = 0x204,
                   kRightUp = 0x205, kRightDouble = 0x206, kMiddleDown = 0x207, kMiddleUp = 0x208,
                   kMove = 0x200;

class TrayMenu : public ::testing::Test, public FakeProgram {
 protected:
  TrayMenu() : application(ui) {
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string path = "C:\\img\\slot" + std::to_string(slot) + ".bmp";
      const std::string section = "Bmp" + std::to_string(slot);
      profile.WriteString(kIni, section, "file", path);
      profile.WriteString(kIni, section, "Tile", slot == 4 ? "1" : "0");
      profile.WriteString(kIni, section, "Stretch", slot == 4 ? "1" : "0");
      files.Add(path);
    }
    clock.Set(10, 0);  // noon
    forms = CreateProgramForms(application, Services(), DialogServices());
    log.clear();
  }

  // The shell's notification for the program's icon, as the shell posts it.
  void Notify(unsigned mouseMessage) {
    ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, mouseMessage);
    ui.ProcessMessages();
  }
  // A right press on the icon with the item at index chosen from the menu.
  void Choose(int index) {
    ui.chooseMenuItem = [index](const HeadlessUi::ShownMenu&) { return index; };
    Notify(kRightDown);
    ui.chooseMenuItem = nullptr;
  }
  std::vector<std::string> Wallpapers() const {
    std::vector<std::string> paths;
    for (const std::string& call : log)
      if (call.rfind("SetWallpaper ", 0) == 0) paths.push_back(call.substr(14, call.size() - 15));
    return paths;
  }

  const std::string kIni = "C:\\tapesto\\tapesto.ini";
  HeadlessUi ui;
  Application application;
  ProgramForms forms;
};

TEST_F(TrayMenu, TheIconIsAddedWhileTheMainWindowIsMadeAndUpdatedWhenItIsLoaded) {
  ASSERT_EQ(tray.requests.size(), 2u);
  EXPECT_EQ(tray.log, (CallLog{"add 1", "modify 1"}));
  for (const auto& request : tray.requests) {
    EXPECT_EQ(request.Data.uID, 1u);
    EXPECT_EQ(request.Data.uFlags, 7u);
    EXPECT_EQ(request.Tip(), "タペスト");
    EXPECT_EQ(request.Data.uCallbackMessage, kTrayCallbackMessage);
    EXPECT_EQ(ui.IconPicture(request.Data.hIcon), 2);  // the 16 x 16 tray icon
    EXPECT_EQ(request.Data.hWnd, SharedNotifyWindow()->Handle());
  }
  EXPECT_EQ(ui.Find(SharedNotifyWindow()->Handle())->Parent, forms.Form1->Handle());
  EXPECT_EQ(forms.Form1->TaskTray1->PopupMenuR(), forms.Form1->PM1);
  EXPECT_EQ(forms.Form1->TaskTray1->PopupMenuL(), nullptr);
}

TEST_F(TrayMenu, ARightPressPopsTheTenItemsAtTheCursor) {
  tray.cursor = {1000, 740};
  Notify(kRightDown);
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.menus[0].X, 1000);
  EXPECT_EQ(ui.menus[0].Y, 740);
  std::vector<std::string> captions;
  for (const MenuEntry& entry : ui.menus[0].Entries)
    captions.push_back(entry.Separator ? "---" : entry.Caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"朝(&1)", "昼(&2)", "夕(&3)", "夜(&4)", "---", "壁紙なし(&0)",
                                      "---", "設定(&S)...", "ヘルプ(&H)", "終了(&X)"}));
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
        "RegSet TileWallpaper=\"1\"", "RegSet WallpaperStyle=\"2\"", "RegClose",
        "SetWallpaper \"C:\\img\\slot4.bmp\""}},
      {5,
       {"Delete \"C:\\tapesto\\tapesto.bmp\"", "RegOpen", "RegSet Wallpaper=\"\"",
        "RegSet TileWallpaper=\"0\"", "RegSet WallpaperStyle=\"0\"", "RegClose",
        "SetWallpaper \"\""}},
      {8, {"DesktopWindow", "ShellOpenDocument desktop \"C:\\tapesto\\help.chm\""}},
      {4, {}},  // a separator runs nothing
  };
  for (const auto& c : cases) {
    log.clear();
    Choose(c.index);
    EXPECT_EQ(log, c.expected) << c.index;
  }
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
  const int fronts = ui.Find(forms.sgForm->Handle())->FrontCount;
  Choose(7);
  Notify(kMiddleDown);
  EXPECT_EQ(forms.sgForm->E1asa->Text(), "C:\\img\\typed.bmp");
  EXPECT_EQ(ui.Find(forms.sgForm->Handle())->FrontCount, fronts + 2);
}

TEST_F(TrayMenu, ExitEndsTheProgramWithoutSavingTheDialogAndTakesTheIconOut) {
  Choose(7);
  ui.Type(forms.sgForm->E1asa->Handle(), "C:\\img\\typed.bmp");
  const std::string before = profile.files[kIni];
  // The loop takes the press, the menu closes on 終了 and the loop then takes the quit request.
  ui.chooseMenuItem = [](const HeadlessUi::ShownMenu&) { return 9; };
  ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, kRightDown);
  RunProgram(application);
  EXPECT_TRUE(ui.QuitTaken());
  EXPECT_EQ(profile.files[kIni], before);

  tray.log.clear();
  delete forms.sgForm;
  delete forms.Form1;
  EXPECT_EQ(tray.log, CallLog{"delete 1"});
  EXPECT_TRUE(IconIDList().empty());
}

TEST_F(TrayMenu, ARestartedTaskbarGetsTheIconBack) {
  tray.log.clear();
  ui.Post(forms.Form1->Handle(), ui.RegisterMessage("TaskbarCreated"), 0, 0);
  ui.ProcessMessages();
  EXPECT_EQ(tray.log, (CallLog{"delete 1", "add 1"}));
  EXPECT_TRUE(forms.Form1->TaskTray1->AddedToTray());
  EXPECT_EQ(tray.requests.back().Tip(), "タペスト");
  EXPECT_EQ(tray.requests.back().Data.uFlags, 7u);
}

TEST_F(TrayMenu, AnErrorOfACommandGoesToTheErrorBoxAndTheProgramGoesOn) {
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

}  // namespace
}  // namespace tapesto
