// The settings dialog as the real window system makes it: its window and controls read back,
// its keys routed through the message loop, its settings file written by the profile
// functions, and the open-file dialog it runs.
#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h and dlgs.h need windows.h first.
#include <commctrl.h>
#include <dlgs.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/setting.h"
#include "platform/system.h"
#include "platform/win32/text_win32.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_process.h"
#include "tests/win32/recording_ui.h"
#include "ui/application.h"
#include "ui/timer.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {
namespace {

// text in the system's code page, as Notepad of this system saves it and the profile
// functions write it.
std::string Ansi(const std::string& text) {
  std::string bytes;
  EXPECT_TRUE(ExactlyInCodePage(GetACP(), Utf16(text), bytes)) << text;
  return bytes;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr char kIniText[] =
    "[Bmp1]\r\nfile=C:\\壁紙\\朝.jpg\r\nTile=2\r\nStretch=2\r\nSTime=300\r\n"
    "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\n";

// A dialog over a settings file of its own in a folder of its own.
class RealDialog {
 public:
  explicit RealDialog(int dpi, const std::string& iniText = kIniText, bool darkMode = true)
      : ui(dpi), application(ui) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir = std::string(temp) + "tapesto-dialog-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(dpi) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    ini = dir + "tapesto.ini";
    std::ofstream(ini, std::ios::binary) << Ansi(iniText);
    process.dir = dir;
    settings.LoadSettings();
    application.SetTitle("tapesto");
    application.CreateForm<Form>();  // the main form, never shown
    sg = application.CreateForm<TsgForm>(
        SettingServices{settings, desktop, shell, files, clock, darkMode});
  }
  ~RealDialog() {
    DeleteFileA(ini.c_str());
    RemoveDirectoryA(dir.c_str());
  }

  HWND Window(WinControl* control) { return static_cast<HWND>(control->Handle()); }
  WinControl* Named(const std::string& name) {
    for (Component* component : sg->Components())
      if (component->Name == name) return dynamic_cast<WinControl*>(component);
    return nullptr;
  }
  // Presses a key in the focused window and lets the loop route it.
  void Press(UINT key) {
    PostMessageA(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageA(GetFocus(), WM_KEYUP, key, 0xC0000001);
    application.ProcessMessages();
  }

  RecordingWin32Ui ui;
  Application application;
  std::string dir, ini;
  FakeProcess process;
  SystemProfileFile profile;
  SettingsStore settings{profile, process};
  CallLog log;
  FakeDesktop desktop{log};
  FakeShell shell{log};
  SystemFiles files;
  SystemClock clock;
  TsgForm* sg = nullptr;
};

std::string ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return Utf8(name);
}

std::string TextOf(HWND window) {
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, 256);
  return Utf8(text);
}

RECT ClientRectOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LONG FontHeightOf(HWND window) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

struct Expected {
  const char* name;
  const char* className;
  const char* text;
  int left, top, width, height;
  bool tabStop;
};

const Expected kControls[] = {
    {"Label8", "Static", "画像ファイル", 40, 14, 60, 13, false},
    {"Label13", "Static", "表示方法", 368, 14, 48, 13, false},
    {"Label9", "Static", "開始時刻", 538, 14, 48, 13, false},
    {"Label1", "Static", "朝", 15, 37, 13, 13, false},
    {"E1asa", "Edit", "", 40, 36, 257, 20, true},
    {"BitBtn1", "Button", "参照...", 303, 35, 57, 22, true},
    {"PS1asa", "ComboBox", "", 368, 36, 162, 20, true},
    {"ST1asa", "ComboBox", "", 538, 36, 95, 20, true},
    {"DK1asa", "Button", "ダークモード", 643, 36, 96, 20, true},
    {"Label2", "Static", "昼", 15, 69, 13, 13, false},
    {"E2hiru", "Edit", "", 40, 68, 257, 20, true},
    {"BitBtn2", "Button", "参照...", 303, 67, 57, 22, true},
    {"PS2hiru", "ComboBox", "", 368, 68, 162, 20, true},
    {"ST2hiru", "ComboBox", "", 538, 68, 95, 20, true},
    {"DK2hiru", "Button", "ダークモード", 643, 68, 96, 20, true},
    {"Label3", "Static", "夕", 15, 101, 13, 13, false},
    {"E3yuu", "Edit", "", 40, 100, 257, 20, true},
    {"BitBtn3", "Button", "参照...", 303, 99, 57, 22, true},
    {"PS3yuu", "ComboBox", "", 368, 100, 162, 20, true},
    {"ST3yuu", "ComboBox", "", 538, 100, 95, 20, true},
    {"DK3yuu", "Button", "ダークモード", 643, 100, 96, 20, true},
    {"Label4", "Static", "夜", 15, 133, 13, 13, false},
    {"E4yoru", "Edit", "", 40, 132, 257, 20, true},
    {"BitBtn4", "Button", "参照...", 303, 131, 57, 22, true},
    {"PS4yoru", "ComboBox", "", 368, 132, 162, 20, true},
    {"ST4yoru", "ComboBox", "", 538, 132, 95, 20, true},
    {"DK4yoru", "Button", "ダークモード", 643, 132, 96, 20, true},
    {"Label6", "Static", "同時起動ﾌﾟﾛｸﾞﾗﾑ", 25, 171, 95, 13, false},
    {"E6exe", "Edit", "", 25, 188, 257, 20, true},
    {"BitBtn6", "Button", "参照...", 288, 187, 57, 22, true},
    {"Label7", "Static", "ｵﾌﾟｼｮﾝ", 354, 171, 39, 13, false},
    {"E7exeopt", "Edit", "", 354, 188, 373, 20, true},
    {"Bevel1", "TapestoBevel", "", 13, 164, 726, 57, false},
    {"Label10", "Static", "場所 (日の出・日の入りの計算に)", 25, 233, 170, 13, false},
    {"CBPlace", "ComboBox", "", 25, 250, 160, 20, true},
    {"Label11", "Static", "緯度 (北が正)", 197, 253, 90, 13, false},
    {"E8lat", "Edit", "", 291, 250, 100, 20, true},
    {"Label12", "Static", "経度 (東が正)", 405, 253, 90, 13, false},
    {"E9lon", "Edit", "", 499, 250, 228, 20, true},
    {"Label14", "Static", "", 252, 233, 372, 13, false},
    {"Bevel2", "TapestoBevel", "", 13, 227, 726, 50, false},
    {"BitBtn9", "Button", "詳細", 16, 285, 73, 25, true},
    {"Label15", "Static", "", 100, 291, 395, 13, false},
    {"BitBtn8", "Button", "OK", 503, 285, 73, 25, true},
    {"BitBtn7", "Button", "ｷｬﾝｾﾙ", 583, 285, 73, 25, true},
    {"BitBtn0", "Button", "ヘルプ", 663, 285, 73, 25, true},
};

TEST(SettingDialogWin32, MakesTheWindowAndEveryControlAsDesigned) {
  RealDialog d(96);
  HWND form = d.Window(d.sg);
  EXPECT_FALSE(IsWindowVisible(form));  // made hidden
  EXPECT_EQ(TextOf(form), "タペスト<設定>");
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 752);
  EXPECT_EQ(client.bottom, 321);
  const LONG style = GetWindowLongA(form, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(GetClassLongPtrA(form, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  int found = 0;
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ++found;
  EXPECT_EQ(found, 46);
  for (const Expected& e : kControls) {
    SCOPED_TRACE(e.name);
    WinControl* control = d.Named(e.name);
    ASSERT_NE(control, nullptr);
    HWND window = d.Window(control);
    EXPECT_EQ(GetParent(window), form);
    EXPECT_EQ(ClassOf(window), e.className);
    EXPECT_EQ(TextOf(window), e.text);
    const RECT rect = ClientRectOf(window);
    EXPECT_EQ(rect.left, e.left);
    EXPECT_EQ(rect.top, e.top);
    // A label grows to its text when the font is wider than the designed one.
    if (e.name[0] == 'L') {
      EXPECT_GE(rect.right - rect.left, e.width);
      HDC dc = GetDC(window);
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
      SIZE extent{};
      const std::wstring text = Utf16(e.text);
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      SelectObject(dc, old);
      ReleaseDC(window, dc);
      EXPECT_LE(extent.cx, rect.right - rect.left);  // nothing cut off
    } else {
      EXPECT_EQ(rect.right - rect.left, e.width);
    }
    EXPECT_EQ(rect.bottom - rect.top, e.height);
    const LONG controlStyle = GetWindowLongA(window, GWL_STYLE);
    const std::string kind = e.name;
    EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, e.tabStop);
    // The form's font, the labels 13 pixels high; a frame has no text.
    if (kind.rfind("Bevel", 0) != 0) {
      EXPECT_EQ(FontHeightOf(window), e.name[0] == 'L' ? -13 : -12);
    }
    if (std::string(e.className) == "ComboBox") {
      // The starts take typed text; the positions and the place only their items.
      EXPECT_EQ(controlStyle & 3, kind.rfind("ST", 0) == 0 ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    } else if (kind.rfind("DK", 0) == 0) {
      EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_AUTOCHECKBOX);
    } else if (kind.rfind("BitBtn", 0) == 0) {
      EXPECT_EQ(controlStyle & BS_TYPEMASK, kind == "BitBtn8" ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    } else if (kind[0] == 'E') {
      EXPECT_GE(SendMessageA(window, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    }
  }

  // The system's own walk through the tab stops: row by row (path, 参照..., position,
  // start), the companion, the place, the buttons left to right; and around.
  std::vector<std::string> walked;
  HWND item = d.Window(d.sg->E1asa);
  for (int i = 0; i < 31; ++i) {
    walked.push_back(ControlOfWindow(item)->Name);
    item = GetNextDlgTabItem(form, item, FALSE);
  }
  EXPECT_EQ(
      walked,
      (std::vector<std::string>{
          "E1asa",   "BitBtn1", "PS1asa",  "ST1asa",  "DK1asa",  "E2hiru",  "BitBtn2",  "PS2hiru",
          "ST2hiru", "DK2hiru", "E3yuu",   "BitBtn3", "PS3yuu",  "ST3yuu",  "DK3yuu",   "E4yoru",
          "BitBtn4", "PS4yoru", "ST4yoru", "DK4yoru", "E6exe",   "BitBtn6", "E7exeopt", "CBPlace",
          "E8lat",   "E9lon",   "BitBtn9", "BitBtn8", "BitBtn7", "BitBtn0", "E1asa"}));
}

TEST(SettingDialogWin32, ScalesPlacesSizesAndFontsWithTheScreensDpi) {
  RealDialog d(144);
  HWND form = d.Window(d.sg);
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 1128);
  EXPECT_EQ(client.bottom, 482);  // 481.5 rounded
  const RECT edit = ClientRectOf(d.Window(d.sg->E1asa));
  EXPECT_EQ(edit.left, 60);
  EXPECT_EQ(edit.top, 54);
  EXPECT_EQ(edit.right - edit.left, 386);  // 385.5 rounded
  EXPECT_EQ(edit.bottom - edit.top, 30);
  EXPECT_EQ(FontHeightOf(d.Window(d.sg->E1asa)), -18);
  EXPECT_EQ(FontHeightOf(d.Window(d.sg->Label1)), -20);  // 19.5 rounded
}

// The text's width in the window's own font.
int TextWidth(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  SIZE extent{};
  const std::wstring wide = Utf16(text);
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return extent.cx;
}

// As the user reads it at every scale and under every code page (the ctest runs under 1252
// too): every control inside the window, none over another, each label's text and each
// list's longest item whole.
TEST(SettingDialogLayout, NothingOverlapsAndNoTextIsCutOff) {
  for (int dpi : {96, 144})
    for (bool darkMode : {true, false}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi" + (darkMode ? "" : ", the dark mode boxes greyed"));
      // Every code page holds the file's text.
      RealDialog d(dpi, "[Bmp1]\r\nfile=C:\\Pictures\\dawn.jpg\r\nPosition=fit\r\n", darkMode);
      d.sg->Show();
      HWND form = d.Window(d.sg);
      RECT client;
      GetClientRect(form, &client);
      struct Placed {
        std::string name;
        RECT rect;
      };
      std::vector<Placed> placed;
      for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = ControlOfWindow(child)->Name;
        const RECT rect = ClientRectOf(child);
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                    rect.bottom <= client.bottom)
            << name;
        // A frame lies around its group.
        if (ClassOf(child) != "TapestoBevel") placed.push_back({name, rect});
        if (ClassOf(child) == "Static") {
          EXPECT_LE(TextWidth(child, TextOf(child)), rect.right - rect.left) << name;
        } else if (name.rfind("DK", 0) == 0) {
          // The box and the gap before the text, as the check box draws them for the scale.
          const int box = MulDiv(13 + 4, dpi, 96);
          EXPECT_LE(box + TextWidth(child, TextOf(child)), rect.right - rect.left) << name;
          EXPECT_EQ(IsWindowEnabled(child) != FALSE, darkMode) << name;
        } else if (ClassOf(child) == "ComboBox") {
          COMBOBOXINFO info{};
          info.cbSize = sizeof info;
          ASSERT_TRUE(GetComboBoxInfo(child, &info)) << name;
          // The field shows the chosen item; the list drops at least as wide.
          const int field = info.rcItem.right - info.rcItem.left;
          const int dropped = static_cast<int>(SendMessageW(child, CB_GETDROPPEDWIDTH, 0, 0));
          const auto count = SendMessageW(child, CB_GETCOUNT, 0, 0);
          for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[128] = L"";
            SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(item));
            const int width = TextWidth(child, Utf8(item));
            // The start boxes' field is typed in and scrolls; their items are short words.
            if (name.rfind("ST", 0) != 0) {
              EXPECT_LE(width + 2, field) << name << " " << Utf8(item);
            }
            EXPECT_LE(width + 2, dropped) << name << " " << Utf8(item);
          }
        }
      }
      for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
          RECT both;
          EXPECT_FALSE(IntersectRect(&both, &placed[i].rect, &placed[j].rect))
              << placed[i].name << " and " << placed[j].name << " meet at (" << both.left
              << "," << both.top << ")-(" << both.right << "," << both.bottom << ")";
        }
    }
}

// Each glyph is drawn for the dialog's scale: 16 pixels high at 96 dpi, 24 at 144, 32 at 192;
// between them the smaller drawing, unscaled.
TEST(SettingDialogWin32, ButtonsCarryTheGlyphDrawnForTheirScaleWhenTheCommonControlsDrawThem) {
  const struct {
    int dpi, height;
    int widths[5];  // 参照..., OK, ｷｬﾝｾﾙ, 詳細, ヘルプ
  } cases[] = {
      {96, 16, {14, 14, 11, 14, 15}},
      {120, 16, {14, 14, 11, 14, 15}},
      {144, 24, {21, 21, 17, 21, 23}},
      {192, 32, {28, 28, 22, 28, 30}},
  };
  for (const auto& c : cases) {
    RealDialog d(c.dpi);
    BitBtn* buttons[] = {d.sg->BitBtn1, d.sg->BitBtn8, d.sg->BitBtn7, d.sg->BitBtn9, d.sg->BitBtn0};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(buttons[i]->Name + " at " + std::to_string(c.dpi) + " dpi");
      BUTTON_IMAGELIST image{};
      ASSERT_TRUE(SendMessageA(d.Window(buttons[i]), BCM_GETIMAGELIST, 0,
                               reinterpret_cast<LPARAM>(&image)));
      int w = 0, h = 0;
      ASSERT_TRUE(ImageList_GetIconSize(image.himl, &w, &h));
      EXPECT_EQ(w, c.widths[i]);
      EXPECT_EQ(h, c.height);
      EXPECT_EQ(image.uAlign, BUTTON_IMAGELIST_ALIGN_LEFT);
      // The picture fits in its button, inside the button's own frame.
      const RECT frame = ClientRectOf(d.Window(buttons[i]));
      EXPECT_LE(h, frame.bottom - frame.top - 4);
    }
  }
}

TEST(SettingDialogWin32, KeysReachTheDialogThroughTheMessageLoop) {
  RealDialog d(96);
  d.sg->Show();
  HWND form = d.Window(d.sg);
  ASSERT_TRUE(IsWindowVisible(form));
  // First shown centred on the screen.
  RECT frame;
  GetWindowRect(form, &frame);
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
  EXPECT_EQ(GetFocus(), d.Window(d.sg->E1asa));
  EXPECT_EQ(d.sg->E1asa->Text(), "C:\\壁紙\\朝.jpg");
  // Tile 2 and Stretch 2, without "Position": stretched.
  EXPECT_EQ(TextOf(d.Window(d.sg->PS1asa)), "拡大して表示");
  EXPECT_EQ(TextOf(d.Window(d.sg->PS2hiru)), "並べて表示");

  d.Press(VK_TAB);
  EXPECT_EQ(GetFocus(), d.Window(d.sg->BitBtn1));
  // The focused button wears the default frame, OK gives it up meanwhile.
  EXPECT_EQ(GetWindowLongA(d.Window(d.sg->BitBtn1), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(d.Window(d.sg->BitBtn8), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  // Esc hides it and writes nothing; moved, it comes back where it was hidden.
  SetWindowPos(form, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowTextW(d.Window(d.sg->E2hiru), Utf16("typed").c_str());
  d.Press(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(form));
  d.sg->Show();
  GetWindowRect(form, &frame);
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.top, 20);
  EXPECT_EQ(d.sg->E2hiru->Text(), "C:\\img\\sky.bmp");

  // A position chosen with the keys, as in any list: the list drops, Down moves, Enter takes
  // the item and closes the list, and the list keeps the focus.
  SetFocus(d.Window(d.sg->PS3yuu));
  EXPECT_EQ(TextOf(d.Window(d.sg->PS3yuu)), "ページ幅に合わせる");  // a new slot
  d.Press(VK_F4);
  EXPECT_TRUE(SendMessageA(d.Window(d.sg->PS3yuu), CB_GETDROPPEDSTATE, 0, 0));
  d.Press(VK_DOWN);
  d.Press(VK_RETURN);
  EXPECT_FALSE(SendMessageA(d.Window(d.sg->PS3yuu), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(TextOf(d.Window(d.sg->PS3yuu)), "画面のサイズに合わせる");

  // Enter in an edit box presses OK: the profile functions write the file.
  SetFocus(d.Window(d.sg->E3yuu));
  SetWindowTextW(d.Window(d.sg->E3yuu), Utf16("C:\\壁紙\\夕.bmp").c_str());
  d.Press(VK_RETURN);
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(ReadText(d.ini),
            Ansi("[Bmp1]\r\nfile=C:\\壁紙\\朝.jpg\r\nTile=0\r\nStretch=1\r\nSTime=300\r\n"
                 "Position=stretch\r\n"
                 "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
                 "[Bmp3]\r\nfile=C:\\壁紙\\夕.bmp\r\nTile=0\r\nStretch=1\r\nPosition=fit\r\n"
                 "[Bmp4]\r\nfile=\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n"
                 "[Exec]\r\nFile=\r\nOption=\r\n"));
  EXPECT_TRUE(d.ui.boxes.empty());
}

// What an input method puts into the real boxes, and a place of the file with twenty digits
// beside one that cannot be read, through the profile functions.
TEST(SettingDialogWin32, TypedFormsAndATwentyDigitPlaceAreRead) {
  RealDialog d(96);
  std::ofstream(d.ini, std::ios::binary | std::ios::app)
      << "[Place]\r\nLatitude=43.064200000000000000\r\nLongitude=141,3469\r\n";
  d.sg->Show();
  EXPECT_EQ(d.sg->E8lat->Text(), "43.0642");
  EXPECT_EQ(TextOf(d.Window(d.sg->Label14)), "※ 読めない値 Longitude=141,3469 (東京を使用)");
  SetWindowTextW(d.Window(d.sg->ST3yuu), Utf16("日の入りー３０").c_str());
  SetWindowTextW(d.Window(d.sg->ST4yoru), Utf16("１６時３０分").c_str());
  SetWindowTextW(d.Window(d.sg->E9lon), Utf16("\t１４１．３４６９").c_str());
  d.sg->BitBtn8->Click();
  ASSERT_TRUE(d.ui.boxes.empty()) << d.ui.boxes[0];
  EXPECT_FALSE(IsWindowVisible(d.Window(d.sg)));
  const std::string file = ReadText(d.ini);
  EXPECT_NE(file.find("\r\nSun=set-30\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\nSTime=990\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[Place]\r\nLatitude=43.064200000000000000\r\nLongitude=141.3469\r\n"),
            std::string::npos)
      << file;
  EXPECT_EQ(d.settings.settings().Location, (Place{43.0642, 141.3469}));
}

TEST(SettingDialogWin32, DetailsMakesTheMissingSettingsFileBeforeItIsOpened) {
  RealDialog d(96);
  ASSERT_TRUE(DeleteFileA(d.ini.c_str()));
  d.sg->Show();
  d.sg->BitBtn9->Click();
  // Written by the profile functions: the values in use, with every start time.
  EXPECT_EQ(ReadText(d.ini),
            Ansi("[Bmp1]\r\nfile=C:\\壁紙\\朝.jpg\r\nTile=2\r\nStretch=1\r\n"
                 "Position=stretch\r\nSTime=300\r\n"
                 "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
                 "STime=450\r\n"
                 "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=960\r\n"
                 "[Bmp4]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=1140\r\n"
                 "[Exec]\r\nFile=\r\nOption=\r\n"
                 "[Place]\r\nLatitude=35.6895\r\nLongitude=139.6917\r\n"));
  EXPECT_EQ(d.log.back(), "ShellOpenDocument desktop \"" + d.ini + "\"");

  // An existing file is opened as it is.
  std::ofstream(d.ini, std::ios::binary) << "[Bmp1]\r\nSTime=1\r\n";
  d.sg->BitBtn9->Click();
  EXPECT_EQ(ReadText(d.ini), "[Bmp1]\r\nSTime=1\r\n");
  EXPECT_EQ(d.log.back(), "ShellOpenDocument desktop \"" + d.ini + "\"");
  EXPECT_TRUE(d.ui.boxes.empty());
}

// What the user finds in the open-file dialog, and then does there.
struct FileDialogVisit {
  std::string filter, fileName;
  bool readOnlyShown = true, sizeable = false, preview = false;
  std::string choose;  // empty: cancel
};

BOOL CALLBACK FindFileDialog(HWND window, LPARAM found) {
  if (ClassOf(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

TEST(SettingDialogWin32, BrowseRunsTheFileDialogOnTheRowsFilterAndFile) {
  RealDialog d(96);
  d.sg->Show();
  const std::string chosen = d.dir + "chosen.jpg";
  std::ofstream(chosen, std::ios::binary) << "not a picture";

  // The file dialog runs its own loop; a timer of ours looks into it from there.
  FileDialogVisit visit;
  auto* timer = new Timer(d.sg);
  timer->SetInterval(100);
  timer->SetOnTimer([&](Component*) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    HWND filter = GetDlgItem(dialog, cmb1);
    wchar_t text[256] = L"";
    SendMessageW(filter, CB_GETLBTEXT, SendMessageW(filter, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(text));
    visit.filter = Utf8(text);
    HWND name = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    visit.fileName = TextOf(name);
    visit.readOnlyShown = IsWindowVisible(GetDlgItem(dialog, chx1));
    visit.sizeable = GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME;
    HWND page = FindWindowExA(dialog, nullptr, "#32770", nullptr);
    visit.preview = page && GetDlgItem(page, 0x3000);
    if (visit.choose.empty()) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
      SetWindowTextW(name, Utf16(visit.choose.c_str()).c_str());
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
  });

  SetWindowTextW(d.Window(d.sg->E2hiru), Utf16("sky.bmp").c_str());
  d.sg->BitBtn2->Click();
  EXPECT_EQ(visit.filter, "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff)");
  EXPECT_EQ(visit.fileName, "sky.bmp");
  EXPECT_FALSE(visit.readOnlyShown);
  EXPECT_TRUE(visit.sizeable);
  EXPECT_TRUE(visit.preview);
  EXPECT_EQ(d.sg->E2hiru->Text(), "sky.bmp");  // cancelled: unchanged

  visit = {};
  visit.choose = chosen;
  d.sg->BitBtn2->Click();
  EXPECT_EQ(d.sg->E2hiru->Text(), chosen);

  visit = {};
  SetWindowTextW(d.Window(d.sg->E6exe), Utf16("clock.exe").c_str());
  d.sg->BitBtn6->Click();
  EXPECT_EQ(visit.filter, "実行ﾌｧｲﾙ (*.exe)");
  EXPECT_EQ(visit.fileName, "clock.exe");
  EXPECT_EQ(d.sg->E6exe->Text(), "clock.exe");
  delete timer;
  DeleteFileA(chosen.c_str());
}

}  // namespace
}  // namespace tapesto
