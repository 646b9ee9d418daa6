// Names in any script under the system code pages that users have: 932 (Japanese Windows),
// 1252 (a Western Windows with the Japanese language pack) and 65001 (Windows' UTF-8
// setting). Each name here is one that the system's code page cannot hold: Korean and
// "Pokémon ☀" under 932, Japanese and "Dvořák" under 1252. Everything is read back with the
// W functions. These tests run with the others under 932, and again under 1252 and 65001
// (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <windows.h>
// dlgs.h needs windows.h first.
#include <dlgs.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/setting.h"
#include "base/errors.h"
#include "core/wallpaper.h"
#include "platform/system.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/run_key_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/tray_win32.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_process.h"
#include "tests/support/fake_program.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/win32/recording_ui.h"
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

// A folder and a picture whose names the system's code page cannot hold (UTF-8 holds every
// name: there, all of them at once).
std::wstring ForeignFolder() {
  switch (GetACP()) {
    case 932:
      return L"Pokémon ☀ 한국";
    case 1252:
      return L"ツール Dvořák";
    default:
      return L"ツール Pokémon ☀ 한국 Dvořák";
  }
}
std::wstring ForeignPicture() { return GetACP() == 1252 ? L"壁紙.bmp" : L"한.bmp"; }

std::string Utf8Of(const std::wstring& text) { return Utf8(text); }

// A folder of the test's own in the temporary folder, named outside the code page.
class ForeignDir {
 public:
  ForeignDir() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"tapesto-" + std::to_wstring(GetCurrentProcessId()) + L" " +
            ForeignFolder() + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ForeignDir() {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // A companion program may still be on its way out.
        for (int tries = 0; tries < 50 && !DeleteFileW((path_ + name).c_str()); ++tries) Sleep(100);
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& Wide() const { return path_; }
  std::string Utf8() const { return Utf8Of(path_); }

 private:
  std::wstring path_;
};

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// text as Notepad of this system saves it: in its code page.
std::string InCodePage(const std::wstring& text) {
  std::string bytes;
  EXPECT_TRUE(ExactlyInCodePage(GetACP(), text, bytes));
  return bytes;
}

std::string Utf16File(const std::wstring& text) {
  return std::string("\xFF\xFE") +
         std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

std::wstring ProfileValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t value[2048] = L"";
  const DWORD n = GetPrivateProfileStringW(section, key, L"-", value, 2048, file.c_str());
  return std::wstring(value, n);
}

TEST(CodePages, TheRunIsUnderItsCodePageAndNamesOutsideItDoNotFit) {
  // The run under another code page is that code page's, or it proves nothing.
  if (const char* expected = std::getenv("TAPESTO_EXPECT_ACP")) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
  }
  std::string bytes;
  const bool utf8 = GetACP() == CP_UTF8;
  EXPECT_EQ(ExactlyInCodePage(GetACP(), ForeignFolder(), bytes), utf8);
  // "ř" has a best-fit "r" in 1252, which must not count as fitting.
  EXPECT_EQ(ExactlyInCodePage(GetACP(), L"Dvořák", bytes), utf8);
  EXPECT_TRUE(ExactlyInCodePage(GetACP(), L"C:\\tapesto\\a.jpg", bytes));
  EXPECT_EQ(bytes, "C:\\tapesto\\a.jpg");
  // The program's own texts and the user's data meet as UTF-8, whatever the code page.
  EXPECT_EQ(Utf16("タペスト<設定> " + Utf8(ForeignFolder())), L"タペスト<設定> " + ForeignFolder());
}

TEST(CodePages, TheSettingsDialogShowsAndGivesBackNamesInAnyScript) {
  const std::string path = "C:\\" + Utf8(ForeignFolder()) + "\\" + Utf8(ForeignPicture());
  FakeProgram program;
  program.profile.files["C:\\tapesto\\tapesto.ini"] =
      "[Bmp1]\r\nfile=" + path + "\r\n[Exec]\r\nOption=" + path + "\r\n";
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
  EXPECT_EQ(TextOf(window(dialog->Label13)), L"表示方法");
  ASSERT_GE(dialog->PS1asa->ItemIndex(), 0);
  EXPECT_EQ(TextOf(window(dialog->PS1asa)), Utf16(kPositionNames[dialog->PS1asa->ItemIndex()]));
  wchar_t item[64] = L"";
  SendMessageW(window(dialog->PS1asa), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::wstring(item), L"画面のサイズに合わせる");
  // The user's data shows as the user wrote it, and comes back as the same text.
  EXPECT_EQ(TextOf(window(dialog->E1asa)), Utf16(path));
  EXPECT_EQ(TextOf(window(dialog->E7exeopt)), Utf16(path));
  EXPECT_EQ(dialog->E1asa->Text(), path);
  EXPECT_EQ(dialog->E7exeopt->Text(), path);
  // Typed or pasted by the user: given back exactly, no "?", no best-fit letter.
  const std::wstring typed = L"D:\\" + ForeignFolder() + L"\\Dvořák ☀.jpg";
  SetWindowTextW(window(dialog->E2hiru), typed.c_str());
  EXPECT_EQ(dialog->E2hiru->Text(), Utf8(typed));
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

// A name typed into a path box and saved with OK: a Japanese user's settings file stays in
// its code page byte for byte while the names fit; the first that does not turns the whole
// file into UTF-16 with its mark, every line kept, and the name reads back whole.
TEST(CodePages, ANameTypedIntoAPathBoxIsSavedWhole) {
  ForeignDir dir;
  const std::wstring ini = dir.Wide() + L"tapesto.ini";
  const std::wstring fitting = GetACP() == 1252 ? L"C:\\Café\\été.jpg" : L"C:\\壁紙\\朝.jpg";
  const std::wstring before = L"; " + fitting + L"\r\n[Mine]\r\nkey=kept\r\n[Bmp1]\r\nfile=" +
                              fitting + L"\r\nSTime=300\r\n";
  WriteBytes(ini, InCodePage(before));

  FakeProcess process(dir.Utf8());
  SystemProfileFile profile;
  SettingsStore settings(profile, process);
  settings.LoadSettings();
  ASSERT_EQ(settings.settings().Slots[0].ImagePath, Utf8(fitting));
  CallLog log;
  FakeDesktop desktop{log};
  FakeShell shell{log};
  SystemFiles files;
  SystemClock clock;
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  application.CreateForm<Form>();
  auto* dialog =
      application.CreateForm<TsgForm>(SettingServices{settings, desktop, shell, files, clock});
  dialog->Show();
  auto window = [](WinControl* control) { return static_cast<HWND>(control->Handle()); };

  // Saved with names that fit: the file keeps its code page and its other lines.
  dialog->BitBtn8->Click();
  EXPECT_TRUE(ReadBytes(ini).starts_with(InCodePage(before))) << ReadBytes(ini);

  const std::wstring typed = L"C:\\" + ForeignFolder() + L"\\" + ForeignPicture();
  dialog->Show();
  SetWindowTextW(window(dialog->E3yuu), typed.c_str());
  SetWindowTextW(window(dialog->E7exeopt), L"-p \"ツール ☀\"");
  dialog->BitBtn8->Click();
  EXPECT_EQ(settings.settings().Slots[2].ImagePath, Utf8(typed));
  EXPECT_EQ(settings.settings().Companion.Option, "-p \"ツール ☀\"");
  const std::string unicode = ReadBytes(ini);
  if (GetACP() == CP_UTF8) {
    EXPECT_NE(unicode.substr(0, 2), "\xFF\xFE");  // every name fits UTF-8
  } else {
    // Every line that was there, in its place, after the mark.
    EXPECT_TRUE(unicode.starts_with(Utf16File(before)));
  }
  EXPECT_EQ(ProfileValue(ini, L"Bmp3", L"file"), typed);
  EXPECT_EQ(ProfileValue(ini, L"Mine", L"key"), L"kept");
  EXPECT_EQ(ProfileValue(ini, L"Bmp1", L"STime"), L"300");
  EXPECT_EQ(ProfileValue(ini, L"Bmp1", L"file"), fitting);
  // The file reads back as it was saved, and a UTF-16 file stays one.
  settings.LoadSettings();
  EXPECT_EQ(settings.settings().Slots[2].ImagePath, Utf8(typed));
  EXPECT_EQ(settings.settings().Slots[0].ImagePath, Utf8(fitting));
  dialog->Show();
  dialog->BitBtn8->Click();
  EXPECT_EQ(ReadBytes(ini).substr(0, 2) == "\xFF\xFE", GetACP() != CP_UTF8);
  EXPECT_EQ(ProfileValue(ini, L"Bmp3", L"file"), typed);
}

// The menu of a popup that is open now, read inside its own loop, then closed: each item's
// text, and its marks ("checked", "radio") as the system holds them.
std::vector<std::wstring> seenMenu;
std::vector<std::string> seenMarks;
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
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
    std::string marks = item.fState & MFS_CHECKED ? "checked" : "";
    if (item.fType & MFT_RADIOCHECK) marks += marks.empty() ? "radio" : " radio";
    seenMarks.push_back(marks);
  }
  EndMenu();
}

// Opens the form's tray menu and reads it.
void ReadTrayMenu(TForm1* form) {
  // A menu asked for right after another closed may not open at all: it is asked again.
  for (int attempt = 0; attempt < 5 && (attempt == 0 || seenMarks.empty()); ++attempt) {
    seenMenu.clear();
    seenMarks.clear();
    menuLooks = 0;
    SetTimer(nullptr, 0, 50, ReadMenuAndClose);
    form->PM1->Popup(100, 100);
  }
}

TEST(CodePages, TheTrayMenuReadsRightAsUnicode) {
  FakeProgram program;
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  program.profile.files["C:\\tapesto\\tapesto.ini"] = "[Bmp2]\r\nfile=C:\\img\\noon.bmp\r\n";
  program.files.Add("C:\\img\\noon.bmp");
  TForm1* form = application.CreateForm<TForm1>(program.Services());
  ReadTrayMenu(form);
  EXPECT_EQ(seenMenu,
            (std::vector<std::wstring>{L"朝(&1)", L"昼(&2)", L"夕(&3)", L"夜(&4)", L"",
                                       L"壁紙なし(&0)", L"", L"設定(&S)...", L"ヘルプ(&H)",
                                       L"Windows の起動時に実行(&W)", L"終了(&X)"}));
  // The noon image is on the desktop; tapesto does not start with Windows.
  EXPECT_EQ(seenMarks, (std::vector<std::string>{"radio", "checked radio", "radio", "radio", "", "",
                                                 "", "", "", "", ""}));
  delete form;  // before the fakes that its tray icon leaves through
}

// The value "tapesto" of the user's Run key as the W function reads it: its type and its
// data with the zero it was written with; nothing when it is missing.
struct RunValue {
  DWORD Type = 0;
  std::wstring Data;  // as stored, its zero included
  bool operator==(const RunValue&) const = default;
};
std::optional<RunValue> ReadRunValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  RunValue value;
  wchar_t data[1024];
  DWORD bytes = sizeof data;
  const LONG result = RegQueryValueExW(key, L"tapesto", nullptr, &value.Type,
                                       reinterpret_cast<BYTE*>(data), &bytes);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  value.Data.assign(data, bytes / sizeof(wchar_t));
  return value;
}
void WriteRunValue(const std::wstring& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"tapesto", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}
void DeleteRunValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  RegDeleteValueW(key, L"tapesto");
  RegCloseKey(key);
}

// The user's own value, put back however the test ends.
class KeepsTheRunValue {
 public:
  KeepsTheRunValue() : kept_(ReadRunValue()) {}
  ~KeepsTheRunValue() {
    DeleteRunValue();
    if (kept_) WriteRunValue(kept_->Data.c_str());
  }

 private:
  std::optional<RunValue> kept_;
};

TEST(CodePages, TheStartWithWindowsItemAddsReplacesAndDeletesTheRunValueForAnyFolder) {
  KeepsTheRunValue kept;
  ForeignDir dir;
  const std::wstring exe = dir.Wide() + L"tapesto.exe";
  const RunValue ours{REG_SZ, L"\"" + exe + L"\"" + std::wstring(1, L'\0')};
  FakeProgram program;
  program.process.modulePath = Utf8(exe);
  Win32RunKey runKey;
  RecordingWin32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  MainFormServices services = program.Services();
  TForm1* form = application.CreateForm<TForm1>(MainFormServices{
      services.State, services.Clock, services.Wallpaper, services.Process, services.Tray,
      services.Desktop, services.Shell, services.Files, runKey, services.Theme});
  constexpr size_t kStartup = 9;

  // Added: nothing there before, and nothing written until it was chosen.
  DeleteRunValue();
  ReadTrayMenu(form);
  ASSERT_EQ(seenMarks.size(), 11u);
  EXPECT_EQ(seenMarks[kStartup], "");
  EXPECT_EQ(ReadRunValue(), std::nullopt);
  form->Startup1->Click();
  EXPECT_EQ(ReadRunValue(), ours);
  ReadTrayMenu(form);
  EXPECT_EQ(seenMarks.at(kStartup), "checked");

  // Deleted.
  form->Startup1->Click();
  EXPECT_EQ(ReadRunValue(), std::nullopt);

  // Another copy's value shows unchecked, and is replaced.
  WriteRunValue(L"\"C:\\old\\tapesto.exe\"");
  ReadTrayMenu(form);
  EXPECT_EQ(seenMarks.at(kStartup), "");
  form->Startup1->Click();
  EXPECT_EQ(ReadRunValue(), ours);
  EXPECT_TRUE(ui.boxes.empty());
  delete form;
}

// The message box that is open now, read inside its own loop, then closed.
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

TEST(CodePages, AnErrorBoxNamesAFileInAnyScriptWithTheSystemsWords) {
  ForeignDir dir;
  const std::wstring missing = dir.Wide() + ForeignPicture();
  SystemFiles files;
  Win32Ui ui;
  Application application(ui);
  application.SetTitle("tapesto");
  seenCaption.clear();
  seenMessage.clear();
  boxLooks = 0;
  SetTimer(nullptr, 0, 50, ReadBoxAndClose);
  application.Dispatch([&] { files.ReadWhole(Utf8(missing)); });
  EXPECT_EQ(seenCaption, L"tapesto");
  // The system's words in its own language, as FormatMessageW gives them, without their
  // trailing full stop.
  wchar_t words[512] = L"";
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, ERROR_FILE_NOT_FOUND, 0, words, 512, nullptr);
  const std::wstring trimmed = Utf16(TrimSystemText(Utf8(std::wstring(words, length))));
  ASSERT_FALSE(trimmed.empty());
  EXPECT_NE(trimmed.back(), L'。');
  EXPECT_EQ(seenMessage, L"ファイル \"" + missing + L"\". " + trimmed + L" は開けません.");
}

// Wine's tray, which takes the icon with its tip.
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
  data.szTip = "タペスト 昼 → 夕 16:52";
  const int before = TrayIcons();
  ASSERT_TRUE(shell.NotifyIcon(kNimAdd, data));
  const DWORD start = GetTickCount();
  while (TrayIcons() == before && GetTickCount() - start < 20000) Sleep(20);
  EXPECT_EQ(TrayIcons(), before + 1);
  EXPECT_TRUE(shell.NotifyIcon(kNimModify, data));
  EXPECT_TRUE(shell.NotifyIcon(kNimDelete, data));
  DestroyWindow(window);
}

// A picture chosen with 参照... is kept by its own name, whatever its script.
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

TEST(CodePages, AFileChosenWithBrowseKeepsItsNameWhateverItsScript) {
  ForeignDir dir;
  const std::wstring file = dir.Wide() + L"Pokémon ☀ 한국.jpe";
  WriteBytes(file, "picture");

  Win32Ui ui;
  Application application(ui);
  OpenDialogParams params;
  params.Filter = "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg";
  params.FileMustExist = true;
  typedName = file;
  dialogLooks = 0;
  SetTimer(nullptr, 0, 100, ChooseFile);
  ASSERT_TRUE(ui.RunOpenDialog(params));
  EXPECT_EQ(params.FileName, Utf8(file));
  // The program's own file calls find it by that name, and know it for a JPEG.
  SystemFiles files;
  EXPECT_TRUE(files.Exists(params.FileName));
  EXPECT_TRUE(IsJpegPath(params.FileName));
}

// The desktop values, saved before and put back after.
struct SavedDesktopValue {
  explicit SavedDesktopValue(const wchar_t* name) : name(name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != 0) return;
    wchar_t buffer[1024];
    DWORD size = sizeof buffer, type = 0;
    present =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == 0;
    if (present) value.assign(buffer, size / sizeof(wchar_t) - (size >= 2 ? 1 : 0));
    RegCloseKey(key);
  }
  ~SavedDesktopValue() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_ALL_ACCESS, &key) != 0)
      return;
    if (present)
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    else
      RegDeleteValueW(key, name);
    RegCloseKey(key);
  }
  const wchar_t* name;
  bool present = false;
  std::wstring value;
};

std::wstring DesktopValue(const wchar_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != 0)
    return L"?";
  wchar_t buffer[1024] = L"";
  DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
  const bool read =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == 0;
  RegCloseKey(key);
  return read && type == REG_SZ ? std::wstring(buffer) : L"?";
}

// The program in a folder named outside the code page applies a picture named so too, the
// desktop's values name it whole, and its companion program there is started with an option
// in any script.
TEST(CodePages, APictureAndACompanionNamedOutsideTheCodePageAreUsedByTheirNames) {
  SavedDesktopValue wallpaper(L"Wallpaper"), tile(L"TileWallpaper"), style(L"WallpaperStyle");
  ForeignDir dir;
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring tests(module, length);
  tests.resize(tests.find_last_of(L'\\') + 1);
  const std::wstring companion = dir.Wide() + L"時計 ☀.exe";
  ASSERT_TRUE(
      CopyFileW((tests + L"tapesto_companion_probe.exe").c_str(), companion.c_str(), FALSE));
  const std::vector<unsigned char> bitmap = SampleBitmap();
  WriteBytes(dir.Wide() + ForeignPicture(), std::string(bitmap.begin(), bitmap.end()));
  const std::string option = "-n \"" + Utf8(ForeignFolder()) + "\"";
  WriteBytes(dir.Wide() + L"tapesto.ini",
             Utf16File(L"[Exec]\r\nFile=時計 ☀.exe\r\nOption=" + Utf16(option) + L"\r\n"));

  FakeProcess process(dir.Utf8());
  SystemProfileFile profile;
  SettingsStore settings(profile, process);
  settings.LoadSettings();
  ASSERT_EQ(settings.settings().Companion.File, "時計 ☀.exe");
  SystemFiles files;
  Win32DesktopKey key;
  Win32Desktop desktop;
  Win32Shell shell;
  JpegConverter jpeg(files, 24);
  SystemPictureCodec codec;
  WallpaperChanger changer(files, key, desktop, shell, jpeg, codec, settings);
  changer.ApplyWallpaper(Utf8(ForeignPicture()), Position::Tile);

  EXPECT_EQ(DesktopValue(L"Wallpaper"), dir.Wide() + ForeignPicture());
  EXPECT_EQ(DesktopValue(L"TileWallpaper"), L"1");
  EXPECT_EQ(DesktopValue(L"WallpaperStyle"), L"0");
  std::string line;
  for (int waited = 0; waited < 300 && (line = ReadBytes(dir.Wide() + L"args.txt")).empty();
       ++waited)
    Sleep(100);
  ASSERT_FALSE(line.empty()) << "the companion program did not run";
  EXPECT_NE(line.find(Utf8(companion)), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - option.size()), option) << line;

  // A value written through the desktop key reads back whole with the W function.
  ASSERT_TRUE(key.Open());
  EXPECT_TRUE(key.SetString("Wallpaper", Utf8(dir.Wide() + ForeignPicture())));
  key.Close();
  EXPECT_EQ(DesktopValue(L"Wallpaper"), dir.Wide() + ForeignPicture());
}

}  // namespace
}  // namespace tapesto
