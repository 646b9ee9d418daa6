#include "ui/win32/ui_win32.h"

#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <algorithm>

#include "base/errors.h"
#include "platform/system.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/text_win32.h"
#include "ui/alarm.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/timer.h"
#include "ui/win32/open_dialog_win32.h"

namespace tapesto {

namespace {

// Every window is a Unicode one: the program's UTF-8 reaches it as UTF-16, right under any
// system code page.
constexpr wchar_t kFormClass[] = L"TapestoForm";
constexpr wchar_t kPlainClass[] = L"TapestoWindow";
constexpr wchar_t kFontProp[] = L"TapestoFont";
constexpr wchar_t kTimerClass[] = L"TapestoTimer";
constexpr wchar_t kBevelClass[] = L"TapestoBevel";
constexpr wchar_t kAppClass[] = L"TapestoApplication";
constexpr UINT kWmActivateForm = WM_APP;

Application* application = nullptr;
ATOM formAtom = 0;

HWND Hwnd(WindowHandle window) { return static_cast<HWND>(window); }

// Runs one message of a window through its object. The only place where an error that
// escapes an event handler becomes the error box. Nothing may unwind through the system's
// frames: without an application to show it, the error is dropped here.
template <typename Handler>
bool Route(Handler handler) {
  try {
    return handler();
  } catch (...) {
    if (application) application->HandleCurrentException();
    return true;
  }
}

// The windows made for our controls, each with its control: the one place where a window
// handle becomes an object. Handles that messages carry (a notifying child, a window found
// by another program) are looked up here, never taken for objects.
std::map<HWND, WinControl*>& Bindings() {
  static std::map<HWND, WinControl*> bindings;
  return bindings;
}

void Bind(HWND hwnd, WinControl* control) { Bindings()[hwnd] = control; }

BOOL CALLBACK UnbindChild(HWND child, LPARAM) {
  Bindings().erase(child);
  return TRUE;
}

// The window and every window below it.
void UnbindTree(HWND hwnd) {
  EnumChildWindows(hwnd, UnbindChild, 0);
  Bindings().erase(hwnd);
}

WinControl* Bound(HWND hwnd) {
  auto found = Bindings().find(hwnd);
  return found == Bindings().end() ? nullptr : found->second;
}

// The window of ours that window is or lies in: a part of a control, such as a combo box's
// edit field, has no object of its own.
HWND OursOrAncestor(HWND window) {
  for (; window;
       window = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr)
    if (Bound(window)) return window;
  return nullptr;
}

// The combo box of ours whose list is dropped down, with window in it; null for none.
HWND DroppedComboBox(HWND window) {
  HWND ours = OursOrAncestor(window);
  if (!ours || !dynamic_cast<ComboBox*>(Bound(ours))) return nullptr;
  return SendMessageW(ours, CB_GETDROPPEDSTATE, 0, 0) ? ours : nullptr;
}

// The control that a child notification names: ours, and a child of the receiving window.
WinControl* NotifyingChild(HWND parent, HWND child) {
  if (!child || GetAncestor(child, GA_PARENT) != parent) return nullptr;
  WinControl* control = Bound(child);
  if (!control || !control->HandleAllocated() || control->Handle() != child) return nullptr;
  return control;
}

// Every window of our own classes: forms now, hidden notify windows later.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    if (create->lpCreateParams) Bind(hwnd, static_cast<WinControl*>(create->lpCreateParams));
  }
  WinControl* control = Bound(hwnd);
  if (!control) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_DESTROY) {
    // The children go before this window's last message.
    EnumChildWindows(hwnd, UnbindChild, 0);
  } else if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kFontProp);
    Bindings().erase(hwnd);
    control->WindowDestroyed();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_COMMAND && lParam) {
    if (WinControl* child = NotifyingChild(hwnd, reinterpret_cast<HWND>(lParam))) {
      Route([&] {
        child->CommandNotify(HIWORD(wParam));
        return true;
      });
      return 0;
    }
  }
  Message message{msg, wParam, lParam, 0};
  if (Route([&] { return control->HandleMessage(message); })) return message.Result;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The hidden window that carries every timer: wParam is the timer's id, lParam nothing.
std::map<uintptr_t, Timer*>& Timers() {
  static std::map<uintptr_t, Timer*> timers;
  return timers;
}

// Each alarm waits in a waitable timer of its own, set for an absolute moment: the system
// fires such a timer when its clock reaches the moment, after a sleep or a change of the
// clock that passed it as well. A WM_TIMER of the same id a second after the moment stands
// in for the timer inside modal loops (a menu, a box, the file dialog), which wait only for
// messages.
struct AlarmWait {
  Alarm* Owner = nullptr;
  HANDLE Timer = nullptr;
  HWND Window = nullptr;  // the WM_TIMER's
};

std::map<uintptr_t, AlarmWait>& Alarms() {
  static std::map<uintptr_t, AlarmWait> alarms;
  return alarms;
}

void EndWait(uintptr_t id, const AlarmWait& wait) {
  KillTimer(wait.Window, id);
  CloseHandle(wait.Timer);
}

// Out of the waits before its handler runs, which may set it anew.
void FireAlarm(uintptr_t id) {
  auto found = Alarms().find(id);
  if (found == Alarms().end()) return;
  Alarm* alarm = found->second.Owner;
  EndWait(id, found->second);
  Alarms().erase(found);
  Route([alarm] {
    alarm->Fire();
    return true;
  });
}

// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr int64_t kFileTimeOf1970Ms = 11644473600000;

LRESULT CALLBACK TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && Alarms().count(wParam)) {
    FireAlarm(wParam);
    return 0;
  }
  if (msg == WM_TIMER) {
    auto found = Timers().find(wParam);
    if (found != Timers().end()) {
      Timer* timer = found->second;
      Route([timer] {
        timer->Tick();
        return true;
      });
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The visible forms that the application window owns, the top one first.
std::vector<HWND> VisibleForms(HWND app) {
  std::vector<HWND> forms;
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
    if (GetWindow(window, GW_OWNER) == app && IsWindowVisible(window)) forms.push_back(window);
  return forms;
}

// The application window never shows: it owns every top-level form, so that the forms
// have no taskbar button of their own. While a form is visible, the program's one button is
// a window of the same class made for it, unowned and of no size, captioned with the
// application's title; it goes when the last form is hidden. (Made and destroyed rather than
// shown and hidden: Wine's taskbar follows windows as they come and go.)
HWND applicationWindow = nullptr;

LRESULT CALLBACK AppProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE:
      // Chosen on the taskbar: the top form takes over.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(hwnd, kWmActivateForm, 0, 0);
      return 0;
    case kWmActivateForm: {
      // The window the user last worked in: a form, or the file dialog or box that it has
      // open (the form itself takes no input then).
      std::vector<HWND> forms = VisibleForms(applicationWindow);
      if (forms.empty()) return 0;
      HWND popup = GetLastActivePopup(forms.front());
      if (IsWindowVisible(popup) && IsWindowEnabled(popup)) SetForegroundWindow(popup);
      return 0;
    }
    case WM_CLOSE:
      // Closed from the taskbar: each form closes as its own close box closes it (a dialog
      // hides), instead of being destroyed with its owner; the button goes with the last.
      // A form under a modal window of its own (the file dialog) stays, as its close box does.
      for (HWND form : VisibleForms(applicationWindow))
        if (IsWindowVisible(form) && IsWindowEnabled(form)) SendMessageW(form, WM_CLOSE, 0, 0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// An etched frame on the button face. A static frame would leave its inside unpainted under
// a form that clips its children.
LRESULT CALLBACK BevelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT rect;
    GetClientRect(hwnd, &rect);
    DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT);
    EndPaint(hwnd, &paint);
    return 0;
  }
  // Clicks reach whatever lies under the frame.
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  auto classOf = [instance](const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    return windowClass;
  };
  WNDCLASSEXW form = classOf(kFormClass, ControlProc);
  form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formAtom = RegisterClassExW(&form);
  WNDCLASSEXW plain = classOf(kPlainClass, ControlProc);
  RegisterClassExW(&plain);
  WNDCLASSEXW timer = classOf(kTimerClass, TimerProc);
  RegisterClassExW(&timer);
  WNDCLASSEXW bevel = classOf(kBevelClass, BevelProc);
  bevel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassExW(&bevel);
  WNDCLASSEXW app = classOf(kAppClass, AppProc);
  app.hIcon = form.hIcon;
  RegisterClassExW(&app);
  registered = true;
}

// Tab, Enter and Esc pressed in a form of ours go to the form, as in a dialog, instead of to
// the focused control.
bool RouteFormKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.wParam != VK_TAB && msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  // While a combo box's list is dropped, Enter and Esc only close it, as in a dialog.
  if (msg.wParam != VK_TAB && DroppedComboBox(msg.hwnd)) return false;
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (!root || GetClassLongPtrW(root, GCW_ATOM) != formAtom) return false;
  WinControl* form = Bound(root);
  if (!form) return false;
  const auto key = static_cast<unsigned>(msg.wParam);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  return Route([&] { return RouteDialogKey(form, key, shift); });
}

// A label grows to its text, as labels size themselves: another font than the designed one
// must not cut the text off.
void FitLabel(HWND label, HFONT font) {
  const int length = GetWindowTextLengthW(label);
  if (length <= 0) return;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  HDC dc = GetDC(label);
  if (!dc) return;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(label, dc);
  RECT rect;
  GetClientRect(label, &rect);
  if (extent.cx > rect.right)
    SetWindowPos(label, nullptr, 0, 0, extent.cx, rect.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsClass(HWND window, const wchar_t* className) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  return lstrcmpiW(name, className) == 0;
}

// The window height of a combo box is its field's and its dropped list's together.
constexpr int kDroppedItems = 10;

void AddItems(HWND combo, const std::vector<std::string>& items) {
  for (const std::string& item : items)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16(item).c_str()));
}

// Sizes a combo box's field to height, as an edit box of that height beside it, whatever its
// font; its list drops about kDroppedItems deep.
void FitComboBox(HWND combo, int height) {
  RECT rect;
  GetWindowRect(combo, &rect);
  const int width = rect.right - rect.left;
  // The common controls of version 6 count the items; the older ones take the window's height.
  // First: a resized window takes back the field's height that Wine finds for the font.
  SendMessageW(combo, CB_SETMINVISIBLE, kDroppedItems, 0);
  const LRESULT item = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
  if (item != CB_ERR)
    SetWindowPos(combo, nullptr, 0, 0, width, height + kDroppedItems * static_cast<int>(item) + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The window has borders of the system's around the height set here, and Wine reads back
  // another height than it was given: measured, and corrected from what was set.
  LRESULT field = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int pass = 0; pass < 3 && field != CB_ERR; ++pass) {
    GetWindowRect(combo, &rect);
    const int off = height - (rect.bottom - rect.top);
    if (off == 0 || field + off <= 0) break;
    field += off;
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

}  // namespace

WinControl* ControlOfWindow(WindowHandle window) { return Bound(Hwnd(window)); }

std::string LastErrorText() {
  const DWORD code = GetLastError();
  return code == ERROR_SUCCESS ? std::string() : SystemErrorText(code);
}

void* MakeTopDownBitmap(int width, int height, unsigned char** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  *bits = static_cast<unsigned char*>(pixels);
  return bitmap;
}

Win32Ui::Win32Ui(int dpi) {
  RegisterClasses();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HDC screen = GetDC(nullptr);
  if (screen) {
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    if (screenDpi > 0) screenDpi_ = screenDpi;
    ReleaseDC(nullptr, screen);
  }
  dpi_ = dpi > 0 ? dpi : screenDpi_;
}

Win32Ui::~Win32Ui() {
  if (buttonWindow_) ::DestroyWindow(Hwnd(buttonWindow_));
  if (appWindow_) ::DestroyWindow(Hwnd(appWindow_));
  if (applicationWindow == appWindow_) applicationWindow = nullptr;
  if (timerWindow_) ::DestroyWindow(Hwnd(timerWindow_));
  if (menuWindow_) ::DestroyWindow(Hwnd(menuWindow_));
  for (auto& [key, font] : fonts_) DeleteObject(static_cast<HFONT>(font));
  for (void* list : glyphLists_) ImageList_Destroy(static_cast<HIMAGELIST>(list));
}

void Win32Ui::Attach(Application* app) { application = app; }

int Win32Ui::Scale(int value) const { return MulDiv(value, dpi_, 96); }

void* Win32Ui::FontFor(const std::string& name, int height) {
  if (name.empty()) return nullptr;
  std::string key = name + "/" + std::to_string(height);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  HFONT font = CreateFontW(-Scale(height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, Utf16(name).c_str());
  fonts_[key] = font;
  return font;
}

// The glyph drawn for the dialog's scale, its transparent colour masked out, in an image list
// for the button.
void* Win32Ui::GlyphList(const Glyph& glyph) {
  const GlyphImage& image = glyph.ForHeight(Scale(16));
  const int width = image.Width, height = image.Height;
  if (image.Empty()) return nullptr;
  unsigned char* bits = nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(MakeTopDownBitmap(width, height, &bits));
  if (!bitmap) return nullptr;
  const int stride = (width * 3 + 3) & ~3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = kGlyphPalette[image.At(x, y)];
      unsigned char* pixel = bits + y * stride + x * 3;
      pixel[0] = rgb & 0xFF;
      pixel[1] = (rgb >> 8) & 0xFF;
      pixel[2] = (rgb >> 16) & 0xFF;
    }
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (list) {
    const uint32_t clear = kGlyphPalette[image.TransparentIndex()];
    ImageList_AddMasked(list, bitmap, RGB(clear >> 16, (clear >> 8) & 0xFF, clear & 0xFF));
    glyphLists_.push_back(list);
  }
  DeleteObject(bitmap);
  return list;
}

WindowHandle Win32Ui::MakeWindow(const WindowParams& params, WindowHandle parent,
                                 WinControl& control) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND hwnd = nullptr;
  const std::wstring caption = Utf16(params.Caption);
  // Wine fails a window without a word when the process has no display driver.
  SetLastError(ERROR_SUCCESS);
  // A child control of one of the system's classes, scaled to the screen.
  auto child = [&](DWORD exStyle, const wchar_t* className, DWORD style) {
    style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (params.TabStop && params.Enabled) style |= WS_TABSTOP;
    if (!params.Enabled) style |= WS_DISABLED;
    hwnd = CreateWindowExW(exStyle, className, caption.c_str(), style, Scale(params.Left),
                           Scale(params.Top), Scale(params.Width), Scale(params.Height),
                           Hwnd(parent), nullptr, instance, nullptr);
    if (hwnd) Bind(hwnd, &control);
  };
  switch (params.Kind) {
    case WindowKind::Form: {
      DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
      if (params.MinimizeBox) style |= WS_MINIMIZEBOX;
      if (params.MaximizeBox) style |= WS_MAXIMIZEBOX;
      RECT rect{0, 0, Scale(params.Width), Scale(params.Height)};
      AdjustWindowRectEx(&rect, style, FALSE, 0);
      int width = rect.right - rect.left, height = rect.bottom - rect.top;
      int left = Scale(params.Left), top = Scale(params.Top);
      if (params.Centered) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
      }
      // A top-level form is owned by the application window, which has the taskbar button.
      HWND owner = parent ? Hwnd(parent) : Hwnd(ApplicationWindow());
      hwnd = CreateWindowExW(0, kFormClass, caption.c_str(), style, left, top, width, height, owner,
                             nullptr, instance, &control);
      if (hwnd && !parent) forms_.push_back(hwnd);
      break;
    }
    case WindowKind::PushButton:
      // BS_NOTIFY: focus changes come back, so that the focused button wears the default frame.
      child(0, L"BUTTON", BS_NOTIFY | (params.DefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
      if (hwnd && !params.ButtonGlyph.Empty()) {
        if (auto list = static_cast<HIMAGELIST>(GlyphList(params.ButtonGlyph))) {
          BUTTON_IMAGELIST image{list, {Scale(2), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
          SendMessageW(hwnd, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
        }
      }
      break;
    case WindowKind::Edit:
      child(WS_EX_CLIENTEDGE, L"EDIT", ES_AUTOHSCROLL);
      // No length limit: the system's default would cut typed paths short.
      if (hwnd) SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
      break;
    case WindowKind::CheckBox:
      child(0, L"BUTTON", BS_AUTOCHECKBOX);
      if (hwnd) SendMessageW(hwnd, BM_SETCHECK, params.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case WindowKind::Label:
      child(0, L"STATIC", SS_LEFT);
      break;
    case WindowKind::Bevel:
      child(0, kBevelClass, 0);
      break;
    case WindowKind::ComboBox:
      child(0, L"COMBOBOX",
            WS_VSCROLL | (params.Editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST));
      if (!hwnd) break;
      AddItems(hwnd, params.Items);
      if (params.ItemIndex >= 0)
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(params.ItemIndex), 0);
      else if (params.Editable)
        SetWindowTextW(hwnd, caption.c_str());
      break;
    case WindowKind::Plain:
      hwnd = CreateWindowExW(0, kPlainClass, caption.c_str(), parent ? WS_CHILD : WS_POPUP,
                             params.Left, params.Top, params.Width, params.Height, Hwnd(parent),
                             nullptr, instance, &control);
      break;
  }
  if (!hwnd) throw OutOfResources(LastErrorText());
  // A form keeps its font as a window property; its controls take it from there unless
  // they name one of their own.
  HFONT font = nullptr;
  if (!params.FontName.empty())
    font = static_cast<HFONT>(FontFor(params.FontName, params.FontHeight));
  else if (parent)
    font = static_cast<HFONT>(GetPropW(GetAncestor(Hwnd(parent), GA_ROOT), kFontProp));
  if (font) {
    if (!parent) SetPropW(hwnd, kFontProp, font);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (params.Kind == WindowKind::Label) FitLabel(hwnd, font);
  // The font sets the field's height: fitted after it.
  if (params.Kind == WindowKind::ComboBox) FitComboBox(hwnd, Scale(params.Height));
  return hwnd;
}

void Win32Ui::FreeWindow(WindowHandle window) {
  // A child of the system's classes sends us no last message of its own.
  UnbindTree(Hwnd(window));
  // Unbound, the window's last messages pass us by: its property goes before it does.
  RemovePropW(Hwnd(window), kFontProp);
  ::DestroyWindow(Hwnd(window));
  auto form = std::find(forms_.begin(), forms_.end(), window);
  if (form != forms_.end()) {
    forms_.erase(form);
    ShowTaskbarButton();
  }
}

WindowHandle Win32Ui::ApplicationWindow() {
  if (!appWindow_) {
    SetLastError(ERROR_SUCCESS);
    appWindow_ = CreateWindowExW(0, kAppClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!appWindow_) throw OutOfResources(LastErrorText());
    applicationWindow = Hwnd(appWindow_);
  }
  return appWindow_;
}

// The taskbar button, while a form is visible.
void Win32Ui::ShowTaskbarButton() {
  bool anyVisible = false;
  for (WindowHandle form : forms_) anyVisible = anyVisible || IsWindowVisible(Hwnd(form));
  if (anyVisible && !buttonWindow_) {
    // No size, in the middle of the screen: nothing of it is ever drawn.
    buttonWindow_ =
        CreateWindowExW(0, kAppClass, application ? Utf16(application->Title()).c_str() : L"",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (buttonWindow_) ShowWindow(Hwnd(buttonWindow_), SW_SHOWNA);
  } else if (!anyVisible && buttonWindow_) {
    ::DestroyWindow(Hwnd(buttonWindow_));
    buttonWindow_ = nullptr;
  }
}

void Win32Ui::SetVisible(WindowHandle window, bool visible) {
  ShowWindow(Hwnd(window), visible ? SW_SHOW : SW_HIDE);
  // The button comes with the first visible form and goes with the last.
  if (std::find(forms_.begin(), forms_.end(), window) != forms_.end()) ShowTaskbarButton();
}

void Win32Ui::BringToFront(WindowHandle window) { SetForegroundWindow(Hwnd(window)); }

void Win32Ui::SetText(WindowHandle window, const std::string& text) {
  SetWindowTextW(Hwnd(window), Utf16(text).c_str());
}

std::string Win32Ui::GetText(WindowHandle window) {
  int length = GetWindowTextLengthW(Hwnd(window));
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = GetWindowTextW(Hwnd(window), text.data(), length + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return Utf8(text);
}

bool Win32Ui::GetChecked(WindowHandle window) {
  return SendMessageW(Hwnd(window), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Ui::SetChecked(WindowHandle window, bool checked) {
  SendMessageW(Hwnd(window), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32Ui::GetItemIndex(WindowHandle window) {
  const LRESULT index = SendMessageW(Hwnd(window), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Win32Ui::SetItemIndex(WindowHandle window, int index) {
  SendMessageW(Hwnd(window), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void Win32Ui::SetItems(WindowHandle window, const std::vector<std::string>& items) {
  SendMessageW(Hwnd(window), CB_RESETCONTENT, 0, 0);
  AddItems(Hwnd(window), items);
}

WindowHandle Win32Ui::Focused() {
  HWND focus = GetFocus();
  HWND ours = OursOrAncestor(focus);
  return ours ? ours : focus;
}

void Win32Ui::SetFocus(WindowHandle window) {
  ::SetFocus(Hwnd(window));
  // As a dialog does: an edit box reached by the keyboard has its text selected.
  if (IsClass(Hwnd(window), L"Edit"))
    SendMessageW(Hwnd(window), EM_SETSEL, 0, -1);
  else if (IsClass(Hwnd(window), L"ComboBox"))
    SendMessageW(Hwnd(window), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void Win32Ui::SetDefaultLook(WindowHandle window, bool isDefault) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Hwnd(window), GWL_STYLE));
  const DWORD type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((style & BS_TYPEMASK) == type) return;
  SendMessageW(Hwnd(window), BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
}

bool Win32Ui::RunOpenDialog(OpenDialogParams& params) {
  return RunOpenFileDialog(params, pictureDecoder_);
}

WindowHandle Win32Ui::TimerWindow() {
  if (!timerWindow_) {
    SetLastError(ERROR_SUCCESS);
    timerWindow_ = CreateWindowExW(0, kTimerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (!timerWindow_) throw OutOfResources(LastErrorText());
  }
  return timerWindow_;
}

uintptr_t Win32Ui::StartTimer(Timer& timer, unsigned intervalMs) {
  HWND window = Hwnd(TimerWindow());
  uintptr_t id = nextTimer_++;
  if (!SetTimer(window, id, intervalMs, nullptr)) throw OutOfResources(LastErrorText());
  Timers()[id] = &timer;
  return id;
}

void Win32Ui::StopTimer(uintptr_t id) {
  if (timerWindow_) KillTimer(Hwnd(timerWindow_), id);
  Timers().erase(id);
}

uintptr_t Win32Ui::StartAlarm(Alarm& alarm, int64_t utc) {
  HWND window = Hwnd(TimerWindow());
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (!timer) throw OutOfResources(LastErrorText());
  LARGE_INTEGER due;  // above 0: a moment in UTC, not a wait
  due.QuadPart = (std::max<int64_t>(utc, 0) + kFileTimeOf1970Ms) * 10000;
  if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    const std::string error = LastErrorText();
    CloseHandle(timer);
    throw OutOfResources(error);
  }
  const uintptr_t id = nextTimer_++;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t nowMs =
      static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime) / 10000) -
      kFileTimeOf1970Ms;
  const int64_t wait =
      std::clamp<int64_t>(utc - nowMs + 1000, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  // Refused, it leaves the alarm to the loop's wait: only a modal loop then waits longer.
  SetTimer(window, id, static_cast<UINT>(wait), nullptr);
  Alarms()[id] = {&alarm, timer, window};
  return id;
}

void Win32Ui::StopAlarm(uintptr_t id) {
  auto found = Alarms().find(id);
  if (found == Alarms().end()) return;
  EndWait(id, found->second);
  Alarms().erase(found);
}

bool Win32Ui::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
  return PostMessageW(Hwnd(window), msg, wParam, lParam) != FALSE;
}

void Win32Ui::PostQuit() { PostQuitMessage(0); }

namespace {

// Dispatches the messages waiting now; false when the quit request came (taken).
bool DispatchWaiting(int* quitCode) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      *quitCode = static_cast<int>(msg.wParam);
      return false;
    }
    if (RouteFormKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

// The alarms' timers, as many as one wait takes beside the queue.
std::vector<std::pair<uintptr_t, HANDLE>> AlarmTimers() {
  std::vector<std::pair<uintptr_t, HANDLE>> timers;
  for (const auto& [id, wait] : Alarms())
    if (timers.size() < MAXIMUM_WAIT_OBJECTS - 1) timers.emplace_back(id, wait.Timer);
  return timers;
}

}  // namespace

// Waits for a message or an alarm's moment, whichever comes first: nothing wakes the
// program in between.
void Win32Ui::RunLoop() {
  int quitCode = 0;
  while (DispatchWaiting(&quitCode)) {
    const auto timers = AlarmTimers();
    std::vector<HANDLE> handles;
    for (const auto& [id, timer] : timers) handles.push_back(timer);
    const DWORD count = static_cast<DWORD>(handles.size());
    const DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                    MWMO_INPUTAVAILABLE);
    if (woken < WAIT_OBJECT_0 + count)
      FireAlarm(timers[woken - WAIT_OBJECT_0].first);
    else if (woken == WAIT_FAILED)
      WaitMessage();  // no busy loop; the WM_TIMERs still bring the alarms
  }
}

bool Win32Ui::ProcessMessages() {
  int quitCode = 0;
  if (!DispatchWaiting(&quitCode)) {
    // Leave it for the loop to take.
    PostQuitMessage(quitCode);
    return false;
  }
  for (const auto& [id, timer] : AlarmTimers()) {
    // A handler before may have stopped this alarm, and its handle gone to another.
    auto found = Alarms().find(id);
    if (found == Alarms().end() || found->second.Timer != timer) continue;
    if (WaitForSingleObject(timer, 0) == WAIT_OBJECT_0) FireAlarm(id);
  }
  return true;
}

void Win32Ui::ShowErrorBox(WindowHandle owner, const std::string& caption,
                           const std::string& text) {
  // A tray program is rarely the foreground one: a box of a tick would open behind the
  // user's windows, unseen, while the program waits for it. MB_SYSTEMMODAL is a box that
  // stays on top and disables only its owner; Wine honours it where it ignores MB_TOPMOST.
  MessageBoxW(Hwnd(owner), Utf16(text).c_str(), Utf16(caption).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_TOPMOST);
}

unsigned Win32Ui::RegisterMessage(const std::string& name) {
  return RegisterWindowMessageW(Utf16(name).c_str());
}

}  // namespace tapesto
