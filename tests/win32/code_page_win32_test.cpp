// The program's texts under the system code pages that users have: 932 (Japanese Windows),
// 1252 (a Western Windows with the Japanese language pack) and 65001 (Windows' UTF-8
// setting). Everything is read back as Unicode with the W functions. These tests run with
// the others under 932, and again under 1252 and 65001 (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <windows.h>
// dlgs.h needs windows.h first.
#include <dlgs.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/setting.h"
#include "base/errors.h"
#include "platform/system.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/tray_win32.h"
#include "tests/support/fake_program.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {
namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// A path of the user's data that the system's code page holds: "é" where the code page has
// it, Japanese where it has that, both under UTF-8.
std::wstring UserPath() {
  switch (GetACP()) {
    case 932:
      return L"C:\\壁紙\\あ.jpg";
    case 1252:
      return L"C:\\Café\\été.jpg";
    default:
      return L"C:\\壁紙\\été.jpg";
  }
}

std::string SystemPath() {
  std::string bytes;
  EXPECT_TRUE(ExactSystemBytes(UserPath(), bytes));
  return bytes;
}

TEST(CodePages, TheUsersDataFollowsTheSystemsCodePageAndItsLeadBytes) {
  // The run under another code page is that code page's, or it proves nothing.
  if (const char* expected = std::getenv("TAPESTO_EXPECT_ACP")) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
  }
  const CodePage system = SystemCodePage();
  EXPECT_EQ(system.Number(), GetACP());
  // 表's first byte opens a character only in 932; 1252 and UTF-8 have no lead bytes.
  EXPECT_EQ(system.IsLeadByte(0x95), GetACP() == 932);
  EXPECT_EQ(system.IsLeadByte(0xE9), GetACP() == 932);
  // The program's own texts are Shift-JIS whatever the system's code page.
  EXPECT_EQ(WideOfProgram("タペスト<設定>"), L"タペスト<設定>");
  EXPECT_EQ(WideOfSystem(SystemPath()), UserPath());
  // The mixed message joins in UTF-16.
  EXPECT_EQ(
      Wide("ファイル \"" + SystemPath() + "\""),
      L"ファイル \"" + UserPath() + L"\"");
}

TEST(CodePages, TheSettingsDialogReadsRightAsUnicode) {
  FakeProgram program;
  program.profile.files["C:\\tapesto\\tapesto.ini"] =
      "[Bmp1]\r\nfile=" + SystemPath() + "\r\n[Exec]\r\nOption=" + SystemPath() + "\r\n";
  program.settings.LoadSettings();
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  application.CreateForm<Form>();  // the main form, never shown
  auto* dialog = application.CreateForm<TsgForm>(program.DialogServices());
  dialog->Show();

  auto window = [](WinControl* control) { return static_cast<HWND>(control->Handle()); };
  EXPECT_EQ(TextOf(window(dialog)), L"タペスト<設定>");
  EXPECT_EQ(TextOf(window(dialog->Label1)), L"朝");
  EXPECT_EQ(TextOf(window(dialog->Label6)), L"同時起動ﾌﾟﾛｸﾞﾗﾑ");
  EXPECT_EQ(TextOf(window(dialog->Label7)), L"ｵﾌﾟｼｮﾝ");
  EXPECT_EQ(TextOf(window(dialog->BitBtn1)), L"参照...");
  EXPECT_EQ(TextOf(window(dialog->BitBtn7)), L"ｷｬﾝｾﾙ");
  EXPECT_EQ(TextOf(window(dialog->BitBtn9)), L"詳細");
  EXPECT_EQ(TextOf(window(dialog->BitBtn0)), L"ヘルプ");
  EXPECT_EQ(TextOf(window(dialog->CB1asa)), L"ﾀｲﾙ");
  EXPECT_EQ(TextOf(window(dialog->CB1asa2)), L"ｻｲｽﾞ");
  // The user's data shows as the user wrote it, and comes back as the same bytes.
  EXPECT_EQ(TextOf(window(dialog->E1asa)), UserPath());
  EXPECT_EQ(TextOf(window(dialog->E7exeopt)), UserPath());
  EXPECT_EQ(dialog->E1asa->Text(), SystemPath());
  EXPECT_EQ(dialog->E7exeopt->Text(), SystemPath());
  // The labels grew to their text in the dialog's font: nothing is cut off.
  HWND label = window(dialog->Label6);
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  const std::wstring text = TextOf(label);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  RECT rect;
  GetClientRect(label, &rect);
  EXPECT_LE(extent.cx, rect.right);
}

// The menu of a popup that is open now, read inside its own loop, then closed.
std::vector<std::wstring> seenMenu;
int menuLooks = 0;

void CALLBACK ReadMenuAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = FindWindowW(L"#32768", nullptr);
  if (!window || !IsWindowVisible(window)) {
    if (++menuLooks > 400) KillTimer(nullptr, id);
    return;
  }
  KillTimer(nullptr, id);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    seenMenu.push_back(text);
  }
  EndMenu();
}

TEST(CodePages, TheTrayMenuReadsRightAsUnicode) {
  FakeProgram program;
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  TForm1* form = application.CreateForm<TForm1>(program.Services());
  seenMenu.clear();
  menuLooks = 0;
  SetTimer(nullptr, 0, 50, ReadMenuAndClose);
  form->PM1->Popup(100, 100);
  EXPECT_EQ(seenMenu, (std::vector<std::wstring>{L"朝(&1)", L"昼(&2)", L"夕(&3)", L"夜(&4)", L"",
                                                 L"壁紙なし(&0)", L"", L"設定(&S)...",
                                                 L"ヘルプ(&H)", L"終了(&X)"}));
  delete form;  // before the fakes that its tray icon leaves through
}

// The error box that is open now, read inside its own loop, then closed.
std::wstring seenCaption, seenMessage;
int boxLooks = 0;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK ReadBoxAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) {
    if (++boxLooks > 400) KillTimer(nullptr, id);
    return;
  }
  KillTimer(nullptr, id);
  seenCaption = TextOf(box);
  seenMessage = TextOf(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(CodePages, AnErrorBoxNamingAPathReadsRightAsUnicode) {
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  seenCaption.clear();
  seenMessage.clear();
  boxLooks = 0;
  SetTimer(nullptr, 0, 50, ReadBoxAndClose);
  const std::string path = SystemPath();
  application.Dispatch([&path] { throw FileOpenFailed(path, "x"); });
  EXPECT_EQ(seenCaption, L"tapesto");
  EXPECT_EQ(seenMessage, L"ファイル \"" + UserPath() + L"\". x は開けません.");
}

// Wine's tray, which takes the icon by whichever record the system's code page asks for.
int TrayIcons() {
  HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
  int icons = 0;
  for (HWND icon = nullptr;
       tray && (icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr)) != nullptr;)
    ++icons;
  return icons;
}

TEST(CodePages, TheShellTakesTheIconWithItsTip) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  Win32TrayShell shell;
  NotifyIconData data;
  data.hWnd = window;
  data.uID = 77;
  data.uFlags = kNifMessage | kNifIcon | kNifTip;
  data.uCallbackMessage = 1126;
  data.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  const std::string tip = "タペスト";
  tip.copy(data.szTip, sizeof data.szTip - 1);
  const int before = TrayIcons();
  ASSERT_TRUE(shell.NotifyIcon(kNimAdd, data));
  const DWORD start = GetTickCount();
  while (TrayIcons() == before && GetTickCount() - start < 20000) Sleep(20);
  EXPECT_EQ(TrayIcons(), before + 1);
  EXPECT_TRUE(shell.NotifyIcon(kNimModify, data));
  EXPECT_TRUE(shell.NotifyIcon(kNimDelete, data));
  DestroyWindow(window);
}

// A picture named with characters that the system's code page cannot hold (Korean on a
// Japanese or Western system) is taken by its short name, which works in the A functions.
std::wstring typedName;
int dialogLooks = 0;

void CALLBACK ChooseFile(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) {
    if (++dialogLooks > 400) KillTimer(nullptr, id);
    return;
  }
  KillTimer(nullptr, id);
  HWND name = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
  SetWindowTextW(name, typedName.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST(CodePages, AFileNamedOutsideTheCodePageIsTakenByItsShortName) {
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "UTF-8 holds every name";
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir =
      std::wstring(temp) + L"tapesto-cp-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring file = dir + L"\\한국.jpg";
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, "picture", 7, &written, nullptr);
  CloseHandle(handle);

  Win32Ui ui;
  Application application(ui);
  OpenDialogParams params;
  params.Filter = "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg";
  params.FileMustExist = true;
  typedName = file;
  dialogLooks = 0;
  SetTimer(nullptr, 0, 100, ChooseFile);
  ASSERT_TRUE(ui.RunOpenDialog(params));
  EXPECT_EQ(params.FileName.find('?'), std::string::npos) << params.FileName;
  // The path opens the file through the A functions, as the program and tapesto.ini use it.
  HANDLE opened = CreateFileA(params.FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(opened, INVALID_HANDLE_VALUE) << params.FileName;
  if (opened != INVALID_HANDLE_VALUE) CloseHandle(opened);
  DeleteFileW(file.c_str());
  // Gone, it has no short name either: refused, never a path full of "?".
  std::string path;
  EXPECT_FALSE(SystemPathOf(file, path));
  RemoveDirectoryW(dir.c_str());
}

}  // namespace
}  // namespace tapesto
