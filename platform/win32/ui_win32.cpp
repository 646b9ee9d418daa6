/*
 * Carries windows, timers and the message loop over to the ANSI Win32 API. MakeWindow ties each
 * window to its WinControl through the window's user data. RunLoop and ProcessMessages dispatch
 * messages to ControlProc, which finds the object there and calls it through Route. Timers go a
 * similar way, through one hidden window and a map from id to Timer. Until Attach has set the
 * application, Route lets errors of handlers pass to its caller.
 */
#include "platform/win32/ui_win32.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace tapesto {

namespace {

constexpr char kFormClass[] = "TapestoForm";
constexpr char kPlainClass[] = "TapestoWindow";
constexpr char kFontProp[] = "TapestoFont";
constexpr char kTimerClass[] = "TapestoTimer";

// File-wide because the window procedures are plain functions that receive no Win32Ui. Not owned.
Application* application = nullptr;

HWND Hwnd(WindowHandle window) { return static_cast<HWND>(window); }

// Empty when the failed call left no error: the text of an older one would mislead.
std::string LastErrorText() {
  // Read before any other system call can overwrite it.
  const DWORD code = GetLastError();
  if (code == ERROR_SUCCESS) return "";
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast and the LocalFree below. IGNORE_INSERTS is needed because no arguments are passed for
  // placeholders.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = length ? std::string(text, length) : std::string();
  if (text) LocalFree(text);
  return TrimSystemText(result);
}

// Runs one message of a window through its object. The only place where an error that
// escapes an event handler becomes the error box.
template <typename Handler>
bool Route(Handler handler) {
  if (!application) return handler();
  try {
    return handler();
  } catch (...) {
    application->HandleCurrentException();
    // True counts as handled, so ControlProc returns the message's Result and skips the default
    // procedure.
    return true;
  }
}

// Every window of our own classes: forms now, hidden notify windows later.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // lpCreateParams is the &control that MakeWindow gave to CreateWindowExA. Storing it this early
  // lets WM_CREATE reach the object already.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<WinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Some messages come before WM_NCCREATE, such as WM_GETMINMAXINFO, when no object is known yet.
  if (!control) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // The last message a window gets. The link is cut before WindowDestroyed, so nothing later can
  // reach the object through this window. Only the font property is removed; the font itself stays
  // in fonts_.
  if (msg == WM_NCDESTROY) {
    RemovePropA(hwnd, kFontProp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    control->WindowDestroyed();
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  // lParam is the child's handle for a control's notification and zero for a menu or accelerator.
  // The notice goes to the child's own object; a child without one falls through to the parent's
  // HandleMessage.
  if (msg == WM_COMMAND && lParam) {
    auto* child = reinterpret_cast<WinControl*>(
        GetWindowLongPtrA(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
    if (child) {
      Route([&] {
        child->CommandNotify(HIWORD(wParam));
        return true;
      });
      return 0;
    }
  }
  Message message{msg, wParam, lParam, 0};
  if (Route([&] { return control->HandleMessage(message); })) return message.Result;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The hidden window that carries every timer: wParam is the timer's id, lParam nothing.
std::map<uintptr_t, Timer*>& Timers() {
  static std::map<uintptr_t, Timer*> timers;
  return timers;
}

LRESULT CALLBACK TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    // A WM_TIMER already queued when its timer was stopped still arrives; its id is then no longer
    // found and the message is dropped.
    auto found = Timers().find(wParam);
    if (found != Timers().end()) {
      // Copied out of the map first, since Tick may stop its own timer and erase the entry.
      Timer* timer = found->second;
      Route([timer] {
        timer->Tick();
        return true;
      });
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  auto classOf = [instance](const char* name, WNDPROC proc) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    return windowClass;
  };
  WNDCLASSEXA form = classOf(kFormClass, ControlProc);
  form.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  form.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A system colour is given as its index plus one, so that index 0 is not taken for no brush.
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassExA(&form);
  WNDCLASSEXA plain = classOf(kPlainClass, ControlProc);
  RegisterClassExA(&plain);
  WNDCLASSEXA timer = classOf(kTimerClass, TimerProc);
  RegisterClassExA(&timer);
  registered = true;
}

}  // namespace

Win32Ui::Win32Ui() { RegisterClasses(); }

Win32Ui::~Win32Ui() {
  if (timerWindow_) ::DestroyWindow(Hwnd(timerWindow_));
  if (menuWindow_) ::DestroyWindow(Hwnd(menuWindow_));
  for (auto& [key, font] : fonts_) DeleteObject(static_cast<HFONT>(font));
}

void Win32Ui::Attach(Application* app) { application = app; }

// Makes each name and height once and keeps it under a key such as "Name/12". The negative height
// asks for the character height without internal leading. fonts_ keeps ownership, so callers must
// not delete the result.
void* Win32Ui::FontFor(const WindowParams& params) {
  if (params.FontName.empty()) return nullptr;
  std::string key = params.FontName + "/" + std::to_string(params.FontHeight);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  HFONT font = CreateFontA(-params.FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, params.FontName.c_str());
  fonts_[key] = font;
  return font;
}

WindowHandle Win32Ui::MakeWindow(const WindowParams& params, WindowHandle parent,
                                 WinControl& control) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND hwnd = nullptr;
  // Wine fails a window without a word when the process has no display driver.
  SetLastError(ERROR_SUCCESS);
  switch (params.Kind) {
    case WindowKind::Form: {
      DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
      if (params.MinimizeBox) style |= WS_MINIMIZEBOX;
      if (params.MaximizeBox) style |= WS_MAXIMIZEBOX;
      RECT rect{0, 0, params.Width, params.Height};
      // Width and Height mean the client area. With a 3-pixel border and a 22-pixel caption, 300 x
      // 200 becomes the rectangle -3, -25, 303, 203, so the window is 306 x 228.
      AdjustWindowRectEx(&rect, style, FALSE, 0);
      int width = rect.right - rect.left, height = rect.bottom - rect.top;
      int left = params.Left, top = params.Top;
      if (params.Centered) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
      }
      hwnd = CreateWindowExA(0, kFormClass, params.Caption.c_str(), style, left, top, width, height,
                             Hwnd(parent), nullptr, instance, &control);
      break;
    }
    case WindowKind::PushButton:
      hwnd = CreateWindowExA(0, "BUTTON", params.Caption.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, params.Left,
                             params.Top, params.Width, params.Height, Hwnd(parent), nullptr,
                             instance, nullptr);
      // The system's BUTTON class does not run ControlProc, so the link is set here. ControlProc
      // reads it when the parent receives WM_COMMAND.
      if (hwnd) SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
      break;
    case WindowKind::Plain:
      hwnd = CreateWindowExA(0, kPlainClass, params.Caption.c_str(), parent ? WS_CHILD : WS_POPUP,
                             params.Left, params.Top, params.Width, params.Height, Hwnd(parent),
                             nullptr, instance, &control);
      break;
  }
  if (!hwnd) throw OutOfResources(LastErrorText());
  // A form keeps its font as a window property; its controls take it from there.
  HFONT font = parent ? static_cast<HFONT>(GetPropA(GetAncestor(Hwnd(parent), GA_ROOT), kFontProp))
                      : static_cast<HFONT>(FontFor(params));
  if (font) {
    // Only a window without a parent stores the property; children look it up at their root.
    if (!parent) SetPropA(hwnd, kFontProp, font);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return hwnd;
}

// For windows of our own classes, WindowDestroyed runs before this returns, because DestroyWindow
// sends WM_NCDESTROY directly.
void Win32Ui::FreeWindow(WindowHandle window) { ::DestroyWindow(Hwnd(window)); }

void Win32Ui::SetVisible(WindowHandle window, bool visible) {
  ShowWindow(Hwnd(window), visible ? SW_SHOW : SW_HIDE);
}

void Win32Ui::BringToFront(WindowHandle window) { SetForegroundWindow(Hwnd(window)); }

void Win32Ui::SetText(WindowHandle window, const std::string& text) {
  SetWindowTextA(Hwnd(window), text.c_str());
}

uintptr_t Win32Ui::StartTimer(Timer& timer, unsigned intervalMs) {
  if (!timerWindow_) {
    SetLastError(ERROR_SUCCESS);
    timerWindow_ = CreateWindowExA(0, kTimerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (!timerWindow_) throw OutOfResources(LastErrorText());
  }
  // Counting up keeps a late message of a stopped timer from reaching a newer one.
  uintptr_t id = nextTimer_++;
  if (!SetTimer(Hwnd(timerWindow_), id, intervalMs, nullptr)) throw OutOfResources(LastErrorText());
  // The map holds a bare pointer, so the timer must be stopped before its object goes.
  Timers()[id] = &timer;
  return id;
}

void Win32Ui::StopTimer(uintptr_t id) {
  if (timerWindow_) KillTimer(Hwnd(timerWindow_), id);
  Timers().erase(id);
}

void Win32Ui::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
  PostMessageA(Hwnd(window), msg, wParam, lParam);
}

void Win32Ui::PostQuit() { PostQuitMessage(0); }

void Win32Ui::RunLoop() {
  MSG msg;
  // Zero means WM_QUIT and -1 an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool Win32Ui::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessageA hands over WM_QUIT like any other message, and PM_REMOVE has already taken it
    // from the queue.
    if (msg.message == WM_QUIT) {
      // Leave it for the loop to take.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

// The box runs its own message loop, so timers and handlers keep running while it is open.
void Win32Ui::ShowErrorBox(const std::string& caption, const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace tapesto
