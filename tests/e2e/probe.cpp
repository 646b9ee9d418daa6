// The end-to-end tests' hands inside Wine. Results go to a file, never to a pipe that a
// program left running could hold open. Texts come and go in UTF-8 and are read and written
// with the W functions, so that the probe works alike under every system code page.
//   probe run OUT TIMEOUT_MS COMMAND_LINE   starts the command line as given; writes
//       "exit N" when it ends in time, else checks it is alive, ends it and writes "running";
//       "cannot start (error N)" with the system's error when it could not be started
//   probe errorbox OUT CAPTION TIMEOUT_MS   waits for a message box with that caption,
//       writes its text (bytes as shown) and presses its OK button
//   probe boxshown CAPTION TIMEOUT_MS   waits for a message box with that caption and leaves
//     it open
//   probe window OUT CAPTION VISIBLE TIMEOUT_MS   waits until the top-level window with that
//       caption is visible (1) or hidden or gone (0); writes "rect L T R B" and, while
//       visible, "focus CLASS LEFT TOP TEXT" for its focused control (client coordinates)
//       and, when that is a combo box, "dropped 1" or "dropped 0" for its list
//   probe settext CAPTION X Y TEXT   sets the text of the window's control at (X, Y)
//   probe click CAPTION X Y   clicks the window's button at (X, Y) without waiting for it
//   probe text OUT CAPTION X Y   writes the text of the window's control at (X, Y)
//   probe post CAPTION MESSAGE [WPARAM]   posts a message to the window with that caption
//   probe move CAPTION X Y   moves the window
//   probe filedialog OUT TIMEOUT_MS cancel|leave|NAME   waits for the open-file dialog,
//       writes "filter", "name", "readonly" (shown 1/0), "sizeable" and "preview" lines, then
//       cancels, leaves it open, or confirms the file NAME
//   probe trayicon OUT COUNT TIMEOUT_MS   waits until the tray shows COUNT icons; writes
//       the screen centre "X Y" of the first one, or "none" when COUNT is 0
//   probe menu OUT VISIBLE TIMEOUT_MS   waits until a popup menu is open (1) or none is (0);
//       writes "rect L T R B" of the open one
//   probe tooltip OUT TIMEOUT_MS   waits for a visible tooltip; writes its text
//   probe trayforget CAPTION   takes the icon with ID 1 of the hidden window with that caption
//       out of the tray behind its back, as a restarting taskbar forgets every icon
//   probe traynotify CAPTION LPARAM   posts the shell's notification for the icon with ID 1 to
//       the notify window of the hidden window with that caption, as the shell posts it
//   probe balloon OUT VISIBLE TIMEOUT_MS   waits until a balloon tooltip shows (1) or none does
//       (0); writes "rect L T R B" and, on the next line, the text of the one shown
//   probe runvalue OUT VALUE TIMEOUT_MS   reads the value "tapesto" of the current user's Run
//       key every 10 ms until it is VALUE, a text value ("(none)": no value); writes what it
//       was at the end, its type first ("REG_SZ ...")
//   probe broadcast OUT MESSAGE WPARAM   sends a message to every top-level window; MESSAGE
//       is a number or the name of a registered message
//   probe desktop   makes a window, which starts Wine's desktop and its display driver,
//       prints "ready" once that worked and stays, so that the desktop does, until it is
//       ended; exits with 1 at once when the desktop came too late for this process
//   probe nomutex NAME TIMEOUT_MS           waits until no mutex of that name exists, as
//       after its last holder has ended; fails when one still does
//   probe regvalue OUT NAME   writes the desktop key's value NAME (HKCU\Control Panel\Desktop)
//   probe desktopvalue OUT NAME VALUE TIMEOUT_MS   reads the text value NAME of the current
//       user's "Control Panel\Desktop" every 10 ms until it is VALUE; writes the local time
//       at which it first was, "HH:MM:SS.mmm", or what it was at the end
//   probe clipboard TEXT   puts the text on the clipboard, as a user's copy in another program
//       does, for a paste with the keys
//   probe settingchange OUT TIMEOUT_MS   makes a top-level window, writes "listening" once it
//       is there, then waits for a WM_SETTINGCHANGE sent to it and writes its text (or
//       "none" when none came in time)
//   probe windows OUT   writes every top-level window, and the children of the visible
//       ones, one a line: handle, class, "text", visible/hidden, enabled/disabled, rect, pid
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring W(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string U(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

bool WriteFile(const char* path, const std::string& text) {
  FILE* file = _wfopen(W(path).c_str(), L"wb");
  if (!file) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return true;
}

int Run(const char* out, DWORD timeout, const char* commandLine) {
  std::wstring line = W(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    WriteFile(out, "cannot start (error " + std::to_string(GetLastError()) + ")");
    return 1;
  }
  std::string result;
  if (WaitForSingleObject(process.hProcess, timeout) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result = "exit " + std::to_string(code);
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result = code == STILL_ACTIVE ? "running" : "gone";
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  WriteFile(out, result);
  return 0;
}

int ErrorBox(const char* out, const char* caption, DWORD timeout) {
  for (DWORD waited = 0; waited <= timeout; waited += 100) {
    HWND box = FindWindowW(L"#32770", W(caption).c_str());
    if (box) {
      wchar_t text[1024] = L"";
      GetDlgItemTextW(box, 0xFFFF, text, 1024);
      WriteFile(out, U(text));
      // The box's OK button.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return 0;
    }
    Sleep(100);
  }
  WriteFile(out, "no box");
  return 1;
}

// Waits until a message box with the caption is up, and leaves it there.
int BoxShown(const char* caption, DWORD timeout) {
  for (DWORD waited = 0; waited <= timeout; waited += 100) {
    HWND box = FindWindowW(L"#32770", W(caption).c_str());
    if (box && IsWindowVisible(box)) return 0;
    Sleep(100);
  }
  return 1;
}

HWND FindVisible(const char* caption) {
  HWND window = FindWindowW(nullptr, W(caption).c_str());
  return window && IsWindowVisible(window) ? window : nullptr;
}

// WM_GETTEXT: GetWindowTextA does not ask another process's window for its text.
std::string TextOf(HWND window) {
  wchar_t text[1024] = L"";
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return U(text);
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return U(name);
}

int Window(const char* out, const char* caption, bool visible, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    HWND window = FindWindowW(nullptr, W(caption).c_str());
    if (visible == (window && IsWindowVisible(window))) {
      std::string result;
      if (window) {
        RECT rect;
        GetWindowRect(window, &rect);
        result = "rect " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                 std::to_string(rect.right) + " " + std::to_string(rect.bottom) + "\n";
      }
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      if (visible && GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
          info.hwndFocus) {
        RECT rect;
        GetWindowRect(info.hwndFocus, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        result += "focus " + ClassOf(info.hwndFocus) + " " + std::to_string(rect.left) + " " +
                  std::to_string(rect.top) + " " + TextOf(info.hwndFocus) + "\n";
        if (ClassOf(info.hwndFocus) == "ComboBox")
          result += std::string("dropped ") +
                    (SendMessageW(info.hwndFocus, CB_GETDROPPEDSTATE, 0, 0) ? "1" : "0") + "\n";
      }
      WriteFile(out, result);
      return 0;
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, "timeout");
  return 1;
}

// The control at a point of the window's client area, or null.
HWND ControlAt(const char* caption, int x, int y) {
  HWND window = FindWindowW(nullptr, W(caption).c_str());
  if (!window) return nullptr;
  HWND control = ChildWindowFromPoint(window, POINT{x, y});
  return control == window ? nullptr : control;
}

int SetText(const char* caption, int x, int y, const char* text) {
  HWND control = ControlAt(caption, x, y);
  if (!control) return 1;
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(W(text).c_str()));
  return 0;
}

// The open-file dialog of another process: a "#32770" window with a file type box.
BOOL CALLBACK FindFileDialog(HWND window, LPARAM found) {
  if (ClassOf(window) == "#32770" && IsWindowVisible(window) && GetDlgItem(window, 0x470)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

int FileDialog(const char* out, DWORD timeout, const std::string& action) {
  HWND dialog = nullptr;
  for (DWORD waited = 0; !dialog; waited += 100) {
    EnumWindows(FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) break;
    if (waited >= timeout) {
      WriteFile(out, "no dialog");
      return 1;
    }
    Sleep(100);
  }
  Sleep(500);                               // the preview follows the first selection
  HWND filter = GetDlgItem(dialog, 0x470);  // cmb1
  // Asked in UTF-16: Wine passes a list box text to another process unconverted.
  wchar_t wide[512] = L"";
  SendMessageW(filter, CB_GETLBTEXT, SendMessageW(filter, CB_GETCURSEL, 0, 0),
               reinterpret_cast<LPARAM>(wide));
  const std::string text = U(wide);
  HWND name = GetDlgItem(dialog, 0x47C);        // cmb13
  if (!name) name = GetDlgItem(dialog, 0x480);  // edt1
  HWND readOnly = GetDlgItem(dialog, 0x410);    // chx1
  HWND page = FindWindowExA(dialog, nullptr, "#32770", nullptr);
  HWND preview = page ? GetDlgItem(page, 0x3000) : nullptr;
  std::string result = std::string("filter ") + text + "\nname " + TextOf(name) + "\nreadonly " +
                       (readOnly && IsWindowVisible(readOnly) ? "1" : "0") + "\nsizeable " +
                       ((GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) ? "1" : "0") +
                       "\npreview " + (preview ? "[" + TextOf(preview) + "]" : "none") + "\n";
  WriteFile(out, result);
  if (action == "cancel") {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  } else if (action != "leave") {
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(W(action).c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
  return 0;
}

// Wine's tray without a desktop of its own: one small top-level window, a child per icon.
int TrayIcon(const char* out, int count, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    int found = 0;
    HWND first = nullptr;
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    for (HWND icon = tray ? FindWindowExA(tray, nullptr, "__winex11_tray_icon", nullptr) : nullptr;
         icon; icon = FindWindowExA(tray, icon, "__winex11_tray_icon", nullptr)) {
      if (!IsWindowVisible(icon)) continue;
      if (!first) first = icon;
      ++found;
    }
    if (found == count) {
      RECT rect{};
      if (first) GetWindowRect(first, &rect);
      WriteFile(out, first ? std::to_string((rect.left + rect.right) / 2) + " " +
                                 std::to_string((rect.top + rect.bottom) / 2)
                           : std::string("none"));
      return 0;
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, "timeout");
  return 1;
}

// The first visible top-level window of a class, or null.
HWND VisibleOfClass(const char* className) {
  for (HWND window = FindWindowExA(nullptr, nullptr, className, nullptr); window;
       window = FindWindowExA(nullptr, window, className, nullptr))
    if (IsWindowVisible(window)) return window;
  return nullptr;
}

// Wine hands no process another's menu items: the menu is known by its window.
int Menu(const char* out, bool visible, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    HWND window = VisibleOfClass("#32768");
    if (visible == (window != nullptr)) {
      RECT rect{};
      if (window) GetWindowRect(window, &rect);
      WriteFile(out, "rect " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                         std::to_string(rect.right) + " " + std::to_string(rect.bottom));
      return 0;
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, visible ? "no menu" : "menu open");
  return 1;
}

int Tooltip(const char* out, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    if (HWND tip = VisibleOfClass("tooltips_class32")) {
      std::string text = TextOf(tip);
      if (!text.empty()) {
        WriteFile(out, text);
        return 0;
      }
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, "no tooltip");
  return 1;
}

int TrayForget(const char* caption) {
  HWND owner = FindWindowW(nullptr, W(caption).c_str());
  HWND notify = owner ? FindWindowExA(owner, nullptr, "TapestoWindow", nullptr) : nullptr;
  if (!notify) return 1;
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = notify;
  data.uID = 1;
  return Shell_NotifyIconA(NIM_DELETE, &data) ? 0 : 1;
}

int TrayNotify(const char* caption, const char* lParam) {
  HWND owner = FindWindowW(nullptr, W(caption).c_str());
  HWND notify = owner ? FindWindowExA(owner, nullptr, "TapestoWindow", nullptr) : nullptr;
  if (!notify) return 1;
  return PostMessageW(notify, 1126, 1, std::strtol(lParam, nullptr, 0)) ? 0 : 1;
}

// Wine's tray shows a balloon as a tooltip of the balloon style, which answers WM_GETTEXT with
// the balloon's text (its title has no such message).
HWND VisibleBalloon() {
  for (HWND tip = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); tip;
       tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr))
    if (IsWindowVisible(tip) && (GetWindowLongW(tip, GWL_STYLE) & 0x40)) return tip;  // TTS_BALLOON
  return nullptr;
}

int Balloon(const char* out, bool visible, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    HWND balloon = VisibleBalloon();
    if (visible == (balloon != nullptr)) {
      RECT rect{};
      if (balloon) GetWindowRect(balloon, &rect);
      WriteFile(out, "rect " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                         std::to_string(rect.right) + " " + std::to_string(rect.bottom) + "\n" +
                         (balloon ? TextOf(balloon) : std::string()));
      return 0;
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, visible ? "no balloon" : "balloon shown");
  return 1;
}

int RunValue(const char* out, const std::string& expected, DWORD timeout) {
  const DWORD start = GetTickCount();
  for (;;) {
    std::string now = "(none)";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
      wchar_t data[1024];
      DWORD size = sizeof data - sizeof(wchar_t), type = 0;
      if (RegQueryValueExW(key, L"tapesto", nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
          ERROR_SUCCESS) {
        data[size / sizeof(wchar_t)] = L'\0';
        now = type == REG_SZ ? "REG_SZ " + U(data) : "type " + std::to_string(type);
      }
      RegCloseKey(key);
    }
    const bool done = expected == "(none)" ? now == expected : now == "REG_SZ " + expected;
    if (done || GetTickCount() - start > timeout) {
      WriteFile(out, now);
      return done ? 0 : 1;
    }
    Sleep(10);
  }
}

int Broadcast(const char* out, const char* message, const char* wParam) {
  char* end = nullptr;
  UINT msg = static_cast<UINT>(std::strtoul(message, &end, 0));
  if (*end) msg = RegisterWindowMessageA(message);
  DWORD_PTR result = 0;
  const LRESULT sent = SendMessageTimeoutA(HWND_BROADCAST, msg, std::strtoul(wParam, nullptr, 0), 0,
                                           SMTO_NORMAL, 5000, &result);
  WriteFile(out, "sent " + std::to_string(sent) + " " + std::to_string(GetLastError()));
  return 0;
}

// A process whose first window needs the desktop waits only 10 s for Wine to start it;
// past that it has no display driver for the rest of its life and makes no window at all.
int Desktop() {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return 1;
  // Without a window nothing is broadcast to this one; the thread still holds the desktop.
  DestroyWindow(window);
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  for (;;) Sleep(INFINITE);
}

int RegValue(const char* out, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &key) != 0) {
    WriteFile(out, "no key");
    return 1;
  }
  wchar_t value[1024] = L"";
  DWORD size = sizeof value - sizeof(wchar_t), type = 0;
  const LONG status =
      RegQueryValueExW(key, W(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != 0 || type != REG_SZ) {
    WriteFile(out, "no value");
    return 1;
  }
  value[size / sizeof(wchar_t)] = L'\0';
  return WriteFile(out, U(value)) ? 0 : 1;
}

int NoMutex(const char* name, DWORD timeout) {
  for (DWORD waited = 0; waited <= timeout; waited += 100) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex) return 0;
    CloseHandle(mutex);
    Sleep(100);
  }
  return 1;
}

// Polled in this process: a reg.exe started for each look would see a change too late.
int DesktopValue(const char* out, const char* name, const std::string& value, DWORD timeout) {
  const DWORD start = GetTickCount();
  std::string last = "(none)";
  for (;;) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      wchar_t data[1024];
      DWORD size = sizeof data - sizeof(wchar_t), type = 0;
      if (RegQueryValueExW(key, W(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data),
                           &size) == ERROR_SUCCESS &&
          type == REG_SZ) {
        data[size / sizeof(wchar_t)] = L'\0';
        last = U(data);
      }
      RegCloseKey(key);
    }
    if (last == value) {
      SYSTEMTIME now;
      GetLocalTime(&now);
      char seen[16];
      std::snprintf(seen, sizeof seen, "%02u:%02u:%02u.%03u", now.wHour, now.wMinute, now.wSecond,
                    now.wMilliseconds);
      return WriteFile(out, seen) ? 0 : 1;
    }
    if (GetTickCount() - start > timeout) {
      WriteFile(out, last);
      return 1;
    }
    Sleep(10);
  }
}

// The clipboard keeps the text after this process has ended: Wine holds it in the server.
int Clipboard(const char* text) {
  const std::wstring wide = W(text);
  const size_t size = (wide.size() + 1) * sizeof(wchar_t);
  // Given no window, EmptyClipboard leaves the clipboard without owner and takes no data.
  HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!owner || !memory) return 1;
  std::memcpy(GlobalLock(memory), wide.c_str(), size);
  GlobalUnlock(memory);
  bool done = false;
  for (int try_ = 0; !done && try_ < 50; ++try_) {
    if (!OpenClipboard(owner)) {
      Sleep(100);
      continue;
    }
    done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  if (!done) GlobalFree(memory);
  DestroyWindow(owner);
  return done ? 0 : 1;
}

// What a failed test leaves on the screen. A hung window must not hang the list: its text
// is asked with a time limit.
std::string Describe(HWND window) {
  wchar_t wide[512] = L"";
  DWORD_PTR ignored = 0;
  const std::string text =
      SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                          1000, &ignored)
          ? U(wide)
          : std::string("(no answer)");
  RECT rect{};
  GetWindowRect(window, &rect);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char handle[32];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
  return std::string(handle) + " " + ClassOf(window) + " \"" + text + "\" " +
         (IsWindowVisible(window) ? "visible" : "hidden") + " " +
         (IsWindowEnabled(window) ? "enabled" : "disabled") + " " + std::to_string(rect.left) +
         "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom) + " pid " + std::to_string(pid) + "\n";
}

BOOL CALLBACK AddChild(HWND child, LPARAM list) {
  *reinterpret_cast<std::string*>(list) += "  " + Describe(child);
  return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM list) {
  auto& text = *reinterpret_cast<std::string*>(list);
  text += Describe(window);
  if (IsWindowVisible(window)) EnumChildWindows(window, AddChild, list);
  return TRUE;
}

// What the WM_SETTINGCHANGE received carried; empty until one came.
std::wstring settingChange;
LRESULT CALLBACK ListenForSettingChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE && settingChange.empty())
    settingChange = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"(null)";
  return DefWindowProcW(window, message, wParam, lParam);
}

int SettingChange(const char* out, DWORD timeout) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ListenForSettingChange;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"probe setting change";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 10,
                                10, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window || !WriteFile(out, "listening")) return 1;
  const DWORD start = GetTickCount();
  while (settingChange.empty() && GetTickCount() - start < timeout) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DestroyWindow(window);
  return WriteFile(out, settingChange.empty() ? std::string("none") : U(settingChange)) ? 0 : 1;
}

int Windows(const char* out) {
  std::string list;
  EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&list));
  return WriteFile(out, list) ? 0 : 1;
}

}  // namespace

int main() {
  // The arguments in Unicode, as Wine has them from the Linux command line, then in UTF-8.
  int argc = 0;
  LPWSTR* wideArgs = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(U(wideArgs[i]));
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  char** argv = pointers.data();
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "run" && argc == 5)
    return Run(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
  if (command == "errorbox" && argc == 5)
    return ErrorBox(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  if (command == "boxshown" && argc == 4)
    return BoxShown(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (command == "window" && argc == 6)
    return Window(argv[2], argv[3], argv[4][0] == '1', std::strtoul(argv[5], nullptr, 10));
  if (command == "settext" && argc == 6)
    return SetText(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  if (command == "click" && argc == 5) {
    HWND control = ControlAt(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    return control && PostMessageA(control, BM_CLICK, 0, 0) ? 0 : 1;
  }
  if (command == "text" && argc == 6) {
    HWND control = ControlAt(argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    return control && WriteFile(argv[2], TextOf(control)) ? 0 : 1;
  }
  if (command == "post" && (argc == 4 || argc == 5)) {
    HWND window = FindWindowW(nullptr, W(argv[2]).c_str());
    const WPARAM wParam = argc == 5 ? std::strtoul(argv[4], nullptr, 0) : 0;
    return window && PostMessageA(window, std::strtoul(argv[3], nullptr, 0), wParam, 0) ? 0 : 1;
  }
  if (command == "move" && argc == 5) {
    HWND window = FindVisible(argv[2]);
    return window && SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER)
               ? 0
               : 1;
  }
  if (command == "filedialog" && argc == 5)
    return FileDialog(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
  if (command == "trayicon" && argc == 5)
    return TrayIcon(argv[2], std::atoi(argv[3]), std::strtoul(argv[4], nullptr, 10));
  if (command == "broadcast" && argc == 5) return Broadcast(argv[2], argv[3], argv[4]);
  if (command == "menu" && argc == 5)
    return Menu(argv[2], argv[3][0] == '1', std::strtoul(argv[4], nullptr, 10));
  if (command == "tooltip" && argc == 4)
    return Tooltip(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (command == "trayforget" && argc == 3) return TrayForget(argv[2]);
  if (command == "traynotify" && argc == 4) return TrayNotify(argv[2], argv[3]);
  if (command == "balloon" && argc == 5)
    return Balloon(argv[2], std::strcmp(argv[3], "1") == 0, std::strtoul(argv[4], nullptr, 10));
  if (command == "runvalue" && argc == 5)
    return RunValue(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  if (command == "desktop" && argc == 2) return Desktop();
  if (command == "windows" && argc == 3) return Windows(argv[2]);
  if (command == "clipboard" && argc == 3) return Clipboard(argv[2]);
  if (command == "regvalue" && argc == 4) return RegValue(argv[2], argv[3]);
  if (command == "nomutex" && argc == 4)
    return NoMutex(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (command == "settingchange" && argc == 4)
    return SettingChange(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (command == "desktopvalue" && argc == 6)
    return DesktopValue(argv[2], argv[3], argv[4], std::strtoul(argv[5], nullptr, 10));
  std::fprintf(
      stderr,
      "usage: probe run|errorbox|window|settext|post|move|filedialog|trayicon|menu|tooltip|"
      "trayforget|traynotify|balloon|runvalue|broadcast|desktop|nomutex|desktopvalue|windows|"
      "regvalue|clipboard|settingchange "
      "... (see probe.cpp)\n");
  return 2;
}
