// The tray icon component for real: Wine's tray, the shell's notifications and a real popup
// menu, clicked and chosen by its access key with xdotool in the X server.
#include "platform/win32/tray_win32.h"

#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "base/errors.h"
#include "platform/win32/text_win32.h"
#include "tests/support/fake_program.h"
#include "tests/win32/recording_ui.h"
#include "tray/task_tray.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/menus.h"
#include "ui/timer.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {
namespace {

// The icons that Wine's tray shows: without a desktop shell of its own it keeps them in a
// small window of its own, one child window per icon.
int TrayIcons() {
  HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
  int icons = 0;
  for (HWND icon = nullptr;
       tray && (icon = FindWindowExA(tray, icon, "__winex11_tray_icon", nullptr)) != nullptr;)
    ++icons;
  return icons;
}

// Polls a condition that another process brings about, up to a deadline.
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs = 20000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

// A Linux program, started by Wine; returns once it has ended.
bool RunUnix(const std::string& commandLine) {
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  WaitForSingleObject(process.hProcess, 20000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool HasXdotool() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") &&
         GetFileAttributesA("Z:\\usr\\bin\\xdotool") != INVALID_FILE_ATTRIBUTES;
}

class TrayWin32 : public ::testing::Test {
 protected:
  TrayWin32() : application(ui) {
    application.SetTitle("tapesto");
    application.ShowMainForm = false;
    form = application.CreateForm<Form>();
    icon.LoadFromResource(1);
  }

  TTaskTray* InTray(const std::string& tip) {
    auto* tray = new TTaskTray(form, shell);
    tray->SetTipString(tip);
    tray->SetIcon(&icon);
    tray->SetRegistered(true);  // throws when the shell refuses
    return tray;
  }

  // Runs the message loop until a handler ends it, or a deadline passes.
  void RunUntilEnded() {
    auto* watchdog = new Timer(form);
    watchdog->SetInterval(30000);
    watchdog->SetOnTimer([this](Component*) {
      timedOut = true;
      application.Terminate();
    });
    application.Run();
    delete watchdog;
  }

  RecordingWin32Ui ui;
  Win32TrayShell shell;
  Application application;
  Form* form;
  TIcon icon;
  bool timedOut = false;
};

TEST_F(TrayWin32, TheShellTakesTheIconAndGivesItBackWhenTheComponentGoes) {
  ASSERT_EQ(TrayIcons(), 0);
  TTaskTray* tray = InTray("タペスト");
  EXPECT_TRUE(tray->AddedToTray());
  ASSERT_TRUE(WaitFor([] { return TrayIcons() == 1; }));
  HWND window = static_cast<HWND>(SharedNotifyWindow()->Handle());
  EXPECT_EQ(GetParent(window), static_cast<HWND>(form->Handle()));
  EXPECT_FALSE(IsWindowVisible(window));

  tray->SetTipString("");  // a modify request, accepted
  EXPECT_TRUE(tray->AddedToTray());

  delete tray;
  EXPECT_TRUE(WaitFor([] { return TrayIcons() == 0; }));
}

// Wine's tray shows a balloon as a balloon tooltip of its own, which answers WM_GETTEXT with
// the balloon's text.
std::wstring ShownBalloon() {
  for (HWND tip = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); tip;
       tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) {
    if (!IsWindowVisible(tip) || !(GetWindowLongW(tip, GWL_STYLE) & 0x40)) continue;  // TTS_BALLOON
    wchar_t text[512] = L"";
    SendMessageW(tip, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
  }
  return L"";
}

TEST_F(TrayWin32, TheShellTakesABalloonInTheRecordsSecondForm) {
  // The second form, which XP takes for a balloon, ends with dwInfoFlags.
  EXPECT_EQ(NotifyRecordSize(kNifInfo), offsetof(NOTIFYICONDATAW, dwInfoFlags) + 4);
  EXPECT_EQ(NotifyRecordSize(kNifInfo), NOTIFYICONDATAW_V2_SIZE);
  EXPECT_EQ(NotifyRecordSize(kNifMessage | kNifIcon | kNifTip), NOTIFYICONDATAW_V1_SIZE);

  TTaskTray* tray = InTray("タペスト");
  const std::string text = "ここにいます Pokémon ☀ 한국";
  ASSERT_TRUE(tray->ShowBalloon("タペスト", text, kNiifInfo));
  const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  if (wine) {
    EXPECT_TRUE(WaitFor([&] { return ShownBalloon() == Utf16(text); }));
  }
  EXPECT_TRUE(tray->AddedToTray());
  delete tray;
}

TEST_F(TrayWin32, APostedNotificationReachesTheComponentWithItsId) {
  TTaskTray* first = InTray("first");
  TTaskTray* second = InTray("second");
  std::vector<std::string> heard;
  first->OnDblClick = [&](Component*, TMouseButton) { heard.push_back("first"); };
  second->OnDblClick = [&](Component*, TMouseButton button) {
    heard.push_back(button == TMouseButton::mbRight ? "second right" : "second");
    application.Terminate();
  };
  PostMessageA(static_cast<HWND>(SharedNotifyWindow()->Handle()), 1126, 2, WM_RBUTTONDBLCLK);
  RunUntilEnded();
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(heard, std::vector<std::string>{"second right"});
  EXPECT_TRUE(ui.boxes.empty());
}

// The user: a right click on the icon in Wine's tray, then the access key once the menu shows.
DWORD WINAPI RightClickThenPress(void* key) {
  RECT icon{};
  if (!WaitFor([&] {
        HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
        HWND window = tray ? FindWindowExA(tray, nullptr, "__winex11_tray_icon", nullptr) : nullptr;
        return window && GetWindowRect(window, &icon);
      }))
    return 1;
  const int x = (icon.left + icon.right) / 2, y = (icon.top + icon.bottom) / 2;
  if (!RunUnix("/usr/bin/xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
               " click 3"))
    return 2;
  if (!WaitFor([] {
        HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
      }))
    return 3;
  return RunUnix("/usr/bin/xdotool key " + std::string(static_cast<const char*>(key))) ? 0 : 4;
}

TEST_F(TrayWin32, ARightClickPopsTheMenuAtTheCursorAndItsAccessKeyChoosesTheItem) {
  if (!HasXdotool()) GTEST_SKIP() << "needs Wine with xdotool";
  TTaskTray* tray = InTray("タペスト");
  auto* menu = new TPopupMenu(form);
  std::vector<std::string> chosen;
  for (const char* caption : {"壁紙を外す(&C)", "-", "終了(&X)"}) {
    auto* item = new TMenuItem(form);
    item->Caption = caption;
    item->OnClick = [&, caption](Component*) {
      chosen.push_back(caption);
      application.Terminate();
    };
    menu->Add(item);
  }
  tray->SetPopupMenuR(menu);
  std::vector<std::string> presses;
  POINT at{};
  tray->OnMouseDown = [&](Component*, TMouseButton button, TShiftState, int32_t x, int32_t y) {
    presses.push_back(button == TMouseButton::mbRight ? "right" : "other");
    at = {x, y};
  };

  HANDLE user = CreateThread(nullptr, 0, RightClickThenPress, const_cast<char*>("x"), 0, nullptr);
  ASSERT_NE(user, nullptr);
  RunUntilEnded();
  WaitForSingleObject(user, 30000);
  DWORD step = 99;
  GetExitCodeThread(user, &step);
  CloseHandle(user);

  EXPECT_EQ(step, 0u) << "the user's step that failed";
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(presses, std::vector<std::string>{"right"});
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(at.x, cursor.x);  // where the click was
  EXPECT_EQ(at.y, cursor.y);
  EXPECT_EQ(chosen, std::vector<std::string>{"終了(&X)"});
  EXPECT_TRUE(ui.boxes.empty());
}

// The real shell behind a switch: refuses while the shell is not ready, as at logon, or
// takes an add but answers it with a failure, as a shell too busy to answer in time.
class NotReadyShell : public Win32TrayShell {
 public:
  bool NotifyIcon(uint32_t message, const NotifyIconData& data) override {
    if (message == kNimAdd) ++adds;
    if (refuse) return false;
    const bool accepted = Win32TrayShell::NotifyIcon(message, data);
    return message == kNimAdd && timesOut ? false : accepted;
  }
  bool refuse = true;
  bool timesOut = false;
  int adds = 0;
};

// The program's main window over a shell that is not ready: it is made, applies the
// wallpaper, shows no box, and its icon reaches the tray once the shell takes it.
class TrayNotReady : public ::testing::Test {
 protected:
  TrayNotReady() : application(ui) {
    application.SetTitle("tapesto");
    application.ShowMainForm = false;
    program.profile.files["C:\\tapesto\\tapesto.ini"] = "[Bmp2]\r\nfile=C:\\img\\noon.bmp\r\n";
    program.files.Add("C:\\img\\noon.bmp");
  }
  ~TrayNotReady() override { delete form; }

  void Make() {
    form = application.CreateForm<TForm1>(MainFormServices{
        program.state, program.clock, program.wallpaper, program.process, shell, program.desktop,
        program.shell, program.files, program.runKey, program.theme});
  }
  // Runs the loop until the icon is in the tray, or a deadline passes.
  bool RunUntilAdded(unsigned timeoutMs) {
    auto* poll = new Timer(form);
    DWORD start = GetTickCount();
    poll->SetInterval(50);
    poll->SetOnTimer([&](Component*) {
      if (form->TaskTray1->AddedToTray() || GetTickCount() - start > timeoutMs)
        application.Terminate();
    });
    application.Run();
    delete poll;
    return form->TaskTray1->AddedToTray();
  }

  RecordingWin32Ui ui;
  FakeProgram program;
  NotReadyShell shell;
  Application application;
  TForm1* form = nullptr;
};

TEST_F(TrayNotReady, TheIconComesWithTheRetryOnceTheShellTakesIt) {
  ASSERT_NO_THROW(Make());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(program.state.LastAppliedPath(), "C:\\img\\noon.bmp");
  const std::string applied = "SetWallpaper \"C:\\img\\noon.bmp\"";
  EXPECT_NE(std::find(program.log.begin(), program.log.end(), applied), program.log.end());
  EXPECT_FALSE(form->TaskTray1->AddedToTray());
  const int refused = shell.adds;

  shell.refuse = false;
  EXPECT_TRUE(RunUntilAdded(3 * TForm1::kTrayRetryInterval));
  EXPECT_EQ(shell.adds, refused + 1);
  EXPECT_TRUE(WaitFor([] { return TrayIcons() == 1; }));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TrayNotReady, AnAddThatTimedOutCountsAsAddedAndTheIconLeavesWithTheProgram) {
  shell.refuse = false;
  shell.timesOut = true;
  ASSERT_NO_THROW(Make());
  EXPECT_TRUE(form->TaskTray1->AddedToTray());
  EXPECT_EQ(shell.adds, 1);  // no add again, which the shell would refuse for good
  EXPECT_TRUE(WaitFor([] { return TrayIcons() == 1; }));
  delete form;
  form = nullptr;
  EXPECT_TRUE(WaitFor([] { return TrayIcons() == 0; }));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TrayNotReady, TheShellsTaskbarCreatedBringsTheIconAtOnce) {
  ASSERT_NO_THROW(Make());
  shell.refuse = false;
  // The shell's broadcast as it starts, under the name every program registers.
  PostMessageA(static_cast<HWND>(form->Handle()), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(RunUntilAdded(TForm1::kTrayRetryInterval / 2));
  EXPECT_TRUE(WaitFor([] { return TrayIcons() == 1; }));
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace tapesto
