// The framework's Win32 backend under Wine: messages, clicks and timers reach their objects
// through the window procedures, and what escapes a handler becomes the error box.
#include "ui/win32/ui_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/main_form.h"
#include "base/errors.h"
#include "platform/win32/text_win32.h"
#include "tests/support/fake_program.h"
#include "tests/win32/recording_ui.h"
#include "ui/alarm.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace tapesto {
namespace {

class Win32Backend : public ::testing::Test {
 protected:
  Win32Backend() : application(ui) { application.SetTitle("tapesto"); }
  RecordingWin32Ui ui;
  Application application;
};

class Panel : public Form {
 public:
  explicit Panel(Component* owner) : Form(owner) {
    ClientWidth = 200;
    ClientHeight = 50;
    button = new Button(this);
    button->SetParent(this);
    button->SetBounds(8, 8, 75, 25);
  }
  bool HandleMessage(Message& message) override {
    if (message.Msg != kWmUser + 1) return Form::HandleMessage(message);
    if (message.LParam == 0) throw EInvalidOperation("from a message");
    received.push_back(static_cast<int>(message.LParam));
    message.Result = 42;
    return true;
  }
  Button* button;
  std::vector<int> received;
};

TEST_F(Win32Backend, RoutesMessagesClicksAndTicksAndShowsWhatEscapes) {
  Panel* panel = application.CreateForm<Panel>();
  HWND window = static_cast<HWND>(panel->Handle());
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 7), 42);
  SendMessageA(window, WM_USER + 1, 0, 0);

  int clicks = 0;
  panel->button->OnClick = [&](Component* sender) {
    EXPECT_EQ(sender, panel->button);
    if (++clicks == 1) throw std::runtime_error("from a click");
  };
  SendMessageA(static_cast<HWND>(panel->button->Handle()), BM_CLICK, 0, 0);
  SendMessageA(static_cast<HWND>(panel->button->Handle()), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 2);

  int ticks = 0;
  auto* timer = new Timer(panel);
  timer->SetInterval(10);
  timer->SetOnTimer([&](Component*) {
    if (++ticks == 1) throw EJPEG("JPEG エラー #53");
    timer->SetEnabled(false);
    PostMessageA(window, WM_CLOSE, 0, 0);  // closing the main form ends the loop
  });
  application.ShowMainForm = false;
  application.Run();

  EXPECT_EQ(panel->received, std::vector<int>{7});
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"tapesto|from a message.", "tapesto|from a click.",
                                                "tapesto|JPEG エラー #53."}));
}

// FILETIME's milliseconds since 1970: the moment an alarm is set for.
int64_t SystemNowMs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER value;
  value.LowPart = now.dwLowDateTime;
  value.HighPart = now.dwHighDateTime;
  return static_cast<int64_t>(value.QuadPart / 10000) - 11644473600000;
}

// The loop waits for an alarm's moment on the system's clock with nothing posted; one
// whose moment has passed fires at the next pass; a stopped one never. Each fires once.
TEST_F(Win32Backend, AnAlarmFiresFromTheLoopAtItsMomentOnTheClock) {
  Panel* panel = application.CreateForm<Panel>();
  HWND window = static_cast<HWND>(panel->Handle());
  std::vector<std::string> fired;
  int64_t firedAt = 0;
  auto* stopped = new Alarm(panel);
  stopped->SetOnAlarm([&](Component*) { fired.push_back("stopped"); });
  auto* passed = new Alarm(panel);
  passed->SetOnAlarm([&](Component*) {
    fired.push_back("passed");
    throw EInvalidOperation("from an alarm");
  });
  auto* alarm = new Alarm(panel);
  alarm->SetOnAlarm([&](Component*) {
    fired.push_back("due");
    firedAt = SystemNowMs();
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  const int64_t due = SystemNowMs() + 300;
  stopped->SetDue(due - 100);
  stopped->Stop();
  passed->SetDue(due - 3600000);
  alarm->SetDue(due);
  // A timer that ends a loop that no alarm would end.
  auto* limit = new Timer(panel);
  limit->SetInterval(20000);
  limit->SetOnTimer([&](Component*) {
    fired.push_back("limit");
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  application.ShowMainForm = false;
  application.Run();

  EXPECT_EQ(fired, (std::vector<std::string>{"passed", "due"}));
  EXPECT_GE(firedAt, due);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"tapesto|from an alarm."});
  EXPECT_FALSE(alarm->Due());
}

TEST_F(Win32Backend, ANotificationNamingAWindowNotOursIsIgnored) {
  Panel* panel = application.CreateForm<Panel>();
  Panel* other = application.CreateForm<Panel>();
  HWND form = static_cast<HWND>(panel->Handle());
  int clicks = 0;
  panel->button->OnClick = [&](Component*) { ++clicks; };
  other->button->OnClick = [&](Component*) { ++clicks; };
  HWND button = static_cast<HWND>(panel->button->Handle());
  const WPARAM clicked = MAKEWPARAM(0, BN_CLICKED);

  // A child the system or another program made, with a value of its own where ours keep data.
  HWND foreign = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, form, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(foreign, nullptr);
  SetWindowLongPtrA(foreign, GWLP_USERDATA, 0x1234);
  SendMessageA(form, WM_COMMAND, clicked, reinterpret_cast<LPARAM>(foreign));
  // Our button, named to a window that is not its parent.
  SendMessageA(static_cast<HWND>(other->Handle()), WM_COMMAND, clicked,
               reinterpret_cast<LPARAM>(button));
  // A window already gone.
  HWND gone = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, form, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  DestroyWindow(gone);
  SendMessageA(form, WM_COMMAND, clicked, reinterpret_cast<LPARAM>(gone));
  EXPECT_EQ(clicks, 0);

  SendMessageA(form, WM_COMMAND, clicked, reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ControlOfWindow(button), panel->button);
  EXPECT_EQ(ControlOfWindow(foreign), nullptr);
  DestroyWindow(foreign);
}

TEST_F(Win32Backend, WhatEscapesAHandlerWithNoApplicationStopsAtTheWindowProcedure) {
  Panel* panel = application.CreateForm<Panel>();
  HWND window = static_cast<HWND>(panel->Handle());
  ui.Attach(nullptr);
  LRESULT result = 1;
  EXPECT_NO_THROW(result = SendMessageA(window, WM_USER + 1, 0, 0));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 5), 42);
  ui.Attach(&application);
  EXPECT_TRUE(ui.boxes.empty());
}

// A hidden child window that only receives messages, as the tray's notify window does.
class Listener : public WinControl {
 public:
  using WinControl::WinControl;
  bool HandleMessage(Message& message) override {
    if (message.Msg != 1126) return false;
    heard.push_back(static_cast<int>(message.LParam));
    if (message.LParam == 0x204) Application::Current()->Terminate();
    return true;
  }
  std::vector<int> heard;

 protected:
  WindowParams CreateParams() const override {
    WindowParams params = WinControl::CreateParams();
    params.Kind = WindowKind::Plain;
    return params;
  }
};

TEST_F(Win32Backend, AHiddenChildWindowReceivesPostedMessages) {
  Panel* panel = application.CreateForm<Panel>();
  auto* listener = new Listener(panel);
  listener->SetParent(panel);
  HWND window = static_cast<HWND>(listener->Handle());
  EXPECT_EQ(GetParent(window), static_cast<HWND>(panel->Handle()));
  EXPECT_FALSE(IsWindowVisible(window));
  PostMessageA(window, 1126, 1, 0x201);
  PostMessageA(window, 1126, 1, 0x204);
  application.ShowMainForm = false;
  application.Run();
  EXPECT_EQ(listener->heard, (std::vector<int>{0x201, 0x204}));
  delete listener;  // its window goes with it, the form's stays
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindow(static_cast<HWND>(panel->Handle())));
}

// Collects the caption of each of this process's windows that a taskbar shows a button
// for: visible, and unowned and no tool window, or asking for a button.
BOOL CALLBACK AddTaskbarButton(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  const LONG ex = GetWindowLongA(window, GWL_EXSTYLE);
  if (ex & WS_EX_APPWINDOW || (!GetWindow(window, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW))) {
    wchar_t caption[64] = L"";
    GetWindowTextW(window, caption, 64);
    reinterpret_cast<std::vector<std::string>*>(found)->push_back(Utf8(caption));
  }
  return TRUE;
}

std::vector<std::string> TaskbarButtons() {
  std::vector<std::string> captions;
  EnumWindows(AddTaskbarButton, reinterpret_cast<LPARAM>(&captions));
  return captions;
}

TEST_F(Win32Backend, OneTaskbarButtonWithTheTitleWhileAFormIsVisible) {
  application.CreateForm<Panel>();  // the main form, hidden as the program's is
  Panel* first = application.CreateForm<Panel>();
  Panel* second = application.CreateForm<Panel>();
  first->SetCaption("タペスト<設定>");
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{});

  second->Show();
  first->Show();
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{"tapesto"});
  second->Hide();
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{"tapesto"});
  EXPECT_EQ(GetForegroundWindow(), static_cast<HWND>(first->Handle()));

  // Chosen on the taskbar, the button hands the activation to the form.
  HWND button = FindWindowA("TapestoApplication", "tapesto");
  ASSERT_NE(button, nullptr);
  SetForegroundWindow(button);
  application.ProcessMessages();
  EXPECT_EQ(GetForegroundWindow(), static_cast<HWND>(first->Handle()));

  // Closed from the taskbar, it closes the form (a dialog hides) and destroys nothing.
  SendMessageA(button, WM_CLOSE, 0, 0);
  application.ProcessMessages();
  EXPECT_FALSE(first->Visible());
  EXPECT_TRUE(IsWindow(static_cast<HWND>(first->Handle())));
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{});

  first->Show();
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{"tapesto"});
  delete first;  // the last visible form gone, the button goes with it
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{});
}

TEST_F(Win32Backend, TheButtonActivatesTheFormsOpenPopupAndItsCloseSkipsAFormThatItDisables) {
  application.CreateForm<Panel>();  // the main form, hidden
  Panel* dialog = application.CreateForm<Panel>();
  dialog->Show();
  HWND form = static_cast<HWND>(dialog->Handle());
  HWND button = FindWindowA("TapestoApplication", "tapesto");
  ASSERT_NE(button, nullptr);

  // A modal window of the form's own, as the file dialog is: the form disabled beneath it.
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND popup =
      CreateWindowExA(WS_EX_DLGMODALFRAME, "STATIC", "popup", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                      20, 20, 200, 100, form, nullptr, instance, nullptr);
  ASSERT_NE(popup, nullptr);
  EnableWindow(form, FALSE);
  ShowWindow(popup, SW_SHOW);
  SetForegroundWindow(popup);
  // The user works elsewhere, then chooses the button on the taskbar.
  HWND elsewhere = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40,
                                   40, 200, 100, nullptr, nullptr, instance, nullptr);
  SetForegroundWindow(elsewhere);
  application.ProcessMessages();
  SetForegroundWindow(button);
  application.ProcessMessages();
  EXPECT_EQ(GetForegroundWindow(), popup);

  // Closed from the taskbar meanwhile: the form stays, as under its own close box.
  SendMessageA(button, WM_CLOSE, 0, 0);
  application.ProcessMessages();
  EXPECT_TRUE(dialog->Visible());
  EXPECT_TRUE(IsWindowVisible(form));
  std::vector<std::string> buttons = TaskbarButtons();
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"elsewhere", "tapesto"}));

  // The modal window gone, the close hides the form, and the button goes at once.
  EnableWindow(form, TRUE);
  DestroyWindow(popup);
  SendMessageA(button, WM_CLOSE, 0, 0);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(TaskbarButtons(), std::vector<std::string>{"elsewhere"});
  DestroyWindow(elsewhere);
}

// Whether a form's font property was still there when its window was destroyed.
WNDPROC formProc = nullptr;
bool fontAtDestroy = false;

LRESULT CALLBACK WatchDestroy(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) fontAtDestroy = GetPropA(window, "TapestoFont") != nullptr;
  return CallWindowProcA(formProc, window, msg, wParam, lParam);
}

class FontPanel : public Panel {
 public:
  explicit FontPanel(Component* owner) : Panel(owner) {
    FontName = "ＭＳ Ｐゴシック";
    FontHeight = 12;
  }
};

TEST_F(Win32Backend, AFormsFontPropertyGoesBeforeItsWindow) {
  FontPanel* panel = application.CreateForm<FontPanel>();
  HWND window = static_cast<HWND>(panel->Handle());
  ASSERT_NE(GetPropA(window, "TapestoFont"), nullptr);
  formProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchDestroy)));
  fontAtDestroy = true;
  delete panel;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(fontAtDestroy);
}

// The error box as the user meets it, looked at from inside its own modal loop and closed.
struct SeenBox {
  bool Found = false;
  HWND Owner = nullptr;
  bool Topmost = false;
  bool OwnerTakesClicks = true;
};
SeenBox seenBox;
int boxLooks = 0;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK LookAtBoxAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) {
    if (++boxLooks > 400) KillTimer(nullptr, id);  // no box came: nothing to close
    return;
  }
  KillTimer(nullptr, id);
  seenBox.Found = true;
  seenBox.Owner = GetWindow(box, GW_OWNER);
  seenBox.Topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (seenBox.Owner) seenBox.OwnerTakesClicks = IsWindowEnabled(seenBox.Owner) != FALSE;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

SeenBox ShowBoxFromAHandler(Application& application) {
  seenBox = {};
  boxLooks = 0;
  SetTimer(nullptr, 0, 50, LookAtBoxAndClose);
  application.Dispatch([] { throw EJPEG("JPEG エラー #53"); });
  return seenBox;
}

TEST(Win32ErrorBox, ComesToTheFrontOwnedByTheVisibleFormWhichTakesNoClicksMeanwhile) {
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  application.CreateForm<Panel>();  // the main form, never shown
  Panel* dialog = application.CreateForm<Panel>();

  // Only hidden forms, as at a tick: in front of every window, owned by none.
  SeenBox box = ShowBoxFromAHandler(application);
  ASSERT_TRUE(box.Found);
  EXPECT_EQ(box.Owner, nullptr);
  EXPECT_TRUE(box.Topmost);

  // The dialog on the screen owns the box and takes no clicks until it is closed.
  dialog->Show();
  HWND window = static_cast<HWND>(dialog->Handle());
  box = ShowBoxFromAHandler(application);
  ASSERT_TRUE(box.Found);
  EXPECT_EQ(box.Owner, window);
  EXPECT_TRUE(box.Topmost);
  EXPECT_FALSE(box.OwnerTakesClicks);
  EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(Win32Backend, MakesTheHiddenMainWindowWithItsDesignValues) {
  FakeProgram program;
  TForm1* form = application.CreateForm<TForm1>(program.Services());
  // The form goes before the fakes it was given: its tray icon leaves through them.
  std::unique_ptr<TForm1> owned(form);

  HWND window = static_cast<HWND>(form->Handle());
  EXPECT_FALSE(IsWindowVisible(window));
  wchar_t caption[64] = L"";
  GetWindowTextW(window, caption, 64);
  EXPECT_EQ(Utf8(caption), "朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ");
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 332);
  EXPECT_EQ(client.bottom, 36);
  LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);

  const char* captions[] = {"朝", "昼", "夕", "夜"};
  Button* buttons[] = {form->BB1, form->BB2, form->BB3, form->BB4};
  for (int i = 0; i < 4; ++i) {
    HWND button = static_cast<HWND>(buttons[i]->Handle());
    EXPECT_EQ(GetParent(button), window);
    GetWindowTextW(button, caption, 64);
    EXPECT_EQ(Utf8(caption), captions[i]);
    RECT bounds;
    GetWindowRect(button, &bounds);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.left, 8 + 80 * i);
    EXPECT_EQ(bounds.top, 8);
    EXPECT_EQ(bounds.right - bounds.left, 75);
    EXPECT_EQ(bounds.bottom - bounds.top, 25);
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)),
                           sizeof font, &font));
    EXPECT_EQ(Utf8(font.lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
  }
}

TEST_F(Win32Backend, ABroadcastReturnsToItsSenderBeforeTheTickRuns) {
  FakeProgram program;
  program.profile.files["C:\\tapesto\\tapesto.ini"] = "[Bmp3]\r\nfile=C:\\img\\evening.bmp\r\n";
  program.files.Add("C:\\img\\evening.bmp");
  TForm1* form = application.CreateForm<TForm1>(program.Services());
  std::unique_ptr<TForm1> owned(form);
  auto applied = [&program] {
    return std::count(program.log.begin(), program.log.end(),
                      "SetWallpaper \"C:\\img\\evening.bmp\"");
  };

  program.clock.Set(16, 5);
  HWND window = static_cast<HWND>(form->Handle());
  EXPECT_EQ(SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);
  SendMessageA(window, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(applied(), 0);  // the sender was not kept waiting for the tick
  application.ProcessMessages();
  EXPECT_EQ(applied(), 1);  // one tick for both
  EXPECT_TRUE(ui.boxes.empty());
}

// A form in the settings dialog's font: an edit box and two combo boxes on rows of 20
// pixels, a default button and a cancel one.
class ComboPanel : public Form {
 public:
  explicit ComboPanel(Component* owner) : Form(owner) {
    ClientWidth = 320;
    ClientHeight = 100;
    FontName = "ＭＳ Ｐゴシック";
    FontHeight = 12;
    edit = Make<Edit>(8, 8);
    combo = Make<ComboBox>(8, 36);
    combo->Items = {"日の出", "日の入り", "夜明け", "日暮れ"};
    list = Make<ComboBox>(8, 64);
    list->Items = {"東京都 (新宿区)", "大阪府", "札幌市"};
    list->Editable = false;
    ok = Make<Button>(232, 8);
    ok->Default = true;
    ok->OnClick = [this](Component*) { pressed.push_back("ok"); };
    cancel = Make<Button>(232, 36);
    cancel->Cancel = true;
    cancel->OnClick = [this](Component*) { pressed.push_back("cancel"); };
    for (ComboBox* box : {combo, list})
      box->OnChange = [this](Component* sender) {
        auto* changed = static_cast<ComboBox*>(sender);
        changes.push_back(changed->Text() + "#" + std::to_string(changed->ItemIndex()));
      };
  }
  template <typename Control>
  Control* Make(int left, int top) {
    auto* control = new Control(this);
    control->SetParent(this);
    control->SetBounds(left, top, std::is_same_v<Control, Button> ? 75 : 200,
                       std::is_same_v<Control, Button> ? 25 : 20);
    return control;
  }
  Edit* edit;
  ComboBox* combo;
  ComboBox* list;
  Button* ok;
  Button* cancel;
  std::vector<std::string> pressed;  // the buttons' clicks
  std::vector<std::string> changes;  // text#index as each OnChange saw them
};

HWND Window(WinControl* control) { return static_cast<HWND>(control->Handle()); }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<std::wstring> ListOf(HWND combo) {
  std::vector<std::wstring> items;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(item);
  }
  return items;
}

HWND EditFieldOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

// Runs under each code page (tests/CMakeLists.txt): the texts go in and come back as UTF-16.
TEST(CodePages, AComboBoxShowsAndGivesBackItsItemsAndTextsExactly) {
  RecordingWin32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  ComboPanel* panel = application.CreateForm<ComboPanel>();
  panel->list->SetItemIndex(0);
  panel->combo->SetText("夜明けの空");
  HWND combo = Window(panel->combo), list = Window(panel->list);
  EXPECT_EQ(ListOf(combo),
            (std::vector<std::wstring>{L"日の出", L"日の入り", L"夜明け", L"日暮れ"}));
  EXPECT_EQ(ListOf(list), (std::vector<std::wstring>{L"東京都 (新宿区)", L"大阪府", L"札幌市"}));
  EXPECT_EQ(WindowText(EditFieldOf(combo)), L"夜明けの空");
  EXPECT_EQ(WindowText(list), L"東京都 (新宿区)");
  EXPECT_EQ(panel->list->Text(), "東京都 (新宿区)");

  // Typed by the user, and chosen as the system tells it: given back exactly.
  SetWindowTextW(EditFieldOf(combo), L"日暮れ時 ☀");
  EXPECT_EQ(panel->combo->Text(), "日暮れ時 ☀");
  EXPECT_EQ(panel->combo->ItemIndex(), -1);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  SendMessageW(Window(panel), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(panel->changes, std::vector<std::string>{"日の入り#1"});
  EXPECT_EQ(WindowText(EditFieldOf(combo)), L"日の入り");
  SendMessageW(list, CB_SETCURSEL, 2, 0);
  SendMessageW(Window(panel), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(panel->changes, (std::vector<std::string>{"日の入り#1", "札幌市#2"}));

  // A new list, given to the window.
  panel->list->SetItems({"日の入り", "東京都 (新宿区)"});
  EXPECT_EQ(ListOf(list), (std::vector<std::wstring>{L"日の入り", L"東京都 (新宿区)"}));
  EXPECT_EQ(panel->list->ItemIndex(), -1);
  EXPECT_EQ(panel->changes.size(), 2u);
}

// Presses a key in the focused window and lets the loop route it.
void Press(Application& application, UINT key, UINT msg = WM_KEYDOWN) {
  const LPARAM alt = msg == WM_SYSKEYDOWN ? 0x20000000 : 0;
  PostMessageW(GetFocus(), msg, key, 1 | alt);
  PostMessageW(GetFocus(), msg + 1, key, 0xC0000001 | alt);
  application.ProcessMessages();
}

TEST_F(Win32Backend, AComboBoxTakesTheDialogKeysButEnterAndEscCloseItsDroppedList) {
  ComboPanel* panel = application.CreateForm<ComboPanel>();
  panel->combo->SetItemIndex(0);
  panel->Show();
  ASSERT_EQ(GetFocus(), Window(panel->edit));
  HWND combo = Window(panel->combo), field = EditFieldOf(combo);

  // Reached with Tab, the real focus is in its edit field, whose text is selected.
  Press(application, VK_TAB);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(panel->FocusedControl(), panel->combo);
  DWORD start = 1, end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  Press(application, VK_TAB);
  EXPECT_EQ(GetFocus(), Window(panel->list));
  EXPECT_EQ(panel->FocusedControl(), panel->list);
  Press(application, VK_TAB);
  EXPECT_EQ(GetFocus(), Window(panel->ok));

  // Enter and Esc in the field press the dialog's buttons.
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), field);
  Press(application, VK_RETURN);
  Press(application, VK_ESCAPE);
  EXPECT_EQ(panel->pressed, (std::vector<std::string>{"ok", "cancel"}));

  // Alt+Down drops the list, Down goes to the next item, Enter takes it and only closes the
  // list; Esc only closes it, in either kind of box.
  Press(application, VK_DOWN, WM_SYSKEYDOWN);
  ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  Press(application, VK_DOWN);
  Press(application, VK_RETURN);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(panel->combo->ItemIndex(), 1);
  EXPECT_EQ(panel->combo->Text(), "日の入り");
  Press(application, VK_DOWN, WM_SYSKEYDOWN);
  ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  Press(application, VK_ESCAPE);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  SetFocus(Window(panel->list));
  Press(application, VK_DOWN, WM_SYSKEYDOWN);
  ASSERT_TRUE(SendMessageW(Window(panel->list), CB_GETDROPPEDSTATE, 0, 0));
  Press(application, VK_ESCAPE);
  EXPECT_FALSE(SendMessageW(Window(panel->list), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(panel->pressed, (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_EQ(panel->changes, std::vector<std::string>{"日の入り#1"});
  EXPECT_TRUE(ui.boxes.empty());
}

// The fields line up with an edit box on a row of 20 pixels at each scale, and the list
// drops ten items deep.
TEST(Win32ComboBox, ItsFieldIsAsHighAsAnEditBoxAndItsListTenItemsDeep) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    RecordingWin32Ui ui(dpi);
    Application application(ui);
    ComboPanel* panel = application.CreateForm<ComboPanel>();
    std::vector<std::string> items = panel->list->Items;
    for (int i = 0; i < 12; ++i) items.push_back(std::to_string(i));
    panel->list->SetItems(items);
    RECT edit, combo, list;
    GetWindowRect(Window(panel->edit), &edit);
    GetWindowRect(Window(panel->combo), &combo);
    GetWindowRect(Window(panel->list), &list);
    const int height = MulDiv(20, dpi, 96);
    EXPECT_EQ(edit.bottom - edit.top, height);
    EXPECT_EQ(combo.bottom - combo.top, height);
    EXPECT_EQ(list.bottom - list.top, height);
    EXPECT_EQ(combo.top - edit.top, MulDiv(28, dpi, 96));

    panel->Show();
    SendMessageW(Window(panel->list), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Window(panel->list), &info));
    RECT dropped;
    GetWindowRect(info.hwndList, &dropped);
    const auto item = static_cast<int>(SendMessageW(Window(panel->list), CB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(dropped.bottom - dropped.top, 10 * item);
    EXPECT_LT(dropped.bottom - dropped.top, 11 * item);
    SendMessageW(Window(panel->list), CB_SHOWDROPDOWN, FALSE, 0);
  }
}

}  // namespace
}  // namespace tapesto
