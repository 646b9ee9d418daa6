// The end-to-end tests' hands inside Wine. Results go to a file, never to a pipe that a
// program left running could hold open.
//   probe run OUT TIMEOUT_MS COMMAND_LINE   starts the command line as given; writes
//       "exit N" when it ends in time, else checks it is alive, ends it and writes "running"
//   probe errorbox OUT CAPTION TIMEOUT_MS   waits for a message box with that caption,
//       writes its text (bytes as shown) and presses its OK button
//   probe trayicon OUT COUNT TIMEOUT_MS   waits until the tray shows COUNT icons; writes
//       the screen centre "X Y" of the first one, or "none" when COUNT is 0
//   probe window OUT CAPTION TIMEOUT_MS   waits for a visible top-level window with that
//       caption; writes "X Y W H" of its window rectangle
//   probe broadcast OUT MESSAGE WPARAM   sends a message to every top-level window; MESSAGE
//       is a number or the name of a registered message
//   probe desktop   makes a window, which starts Wine's desktop and its display driver,
//       prints "ready" once that worked and stays, so that the desktop does, until it is
//       ended; exits with 1 at once when the desktop came too late for this process
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteFile(const char* path, const std::string& text) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return true;
}

int Run(const char* out, DWORD timeout, const char* commandLine) {
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    WriteFile(out, "cannot start");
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
    HWND box = FindWindowA("#32770", caption);
    if (box) {
      char text[1024] = "";
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      WriteFile(out, text);
      // The box's OK button.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return 0;
    }
    Sleep(100);
  }
  WriteFile(out, "no box");
  return 1;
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

int Window(const char* out, const char* caption, DWORD timeout) {
  for (DWORD waited = 0;; waited += 100) {
    HWND window = FindWindowA(nullptr, caption);
    if (window && IsWindowVisible(window)) {
      RECT rect{};
      GetWindowRect(window, &rect);
      WriteFile(out, std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                         std::to_string(rect.right - rect.left) + " " +
                         std::to_string(rect.bottom - rect.top));
      return 0;
    }
    if (waited >= timeout) break;
    Sleep(100);
  }
  WriteFile(out, "no window");
  return 1;
}

int Broadcast(const char* out, const char* message, const char* wParam) {
  char* end = nullptr;
  UINT msg = static_cast<UINT>(std::strtoul(message, &end, 0));
  if (*end) msg = RegisterWindowMessageA(message);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(HWND_BROADCAST, msg, std::strtoul(wParam, nullptr, 0), 0, SMTO_NORMAL, 5000,
                      &result);
  WriteFile(out, "sent");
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

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "run" && argc == 5)
    return Run(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
  if (command == "errorbox" && argc == 5)
    return ErrorBox(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  if (command == "trayicon" && argc == 5)
    return TrayIcon(argv[2], std::atoi(argv[3]), std::strtoul(argv[4], nullptr, 10));
  if (command == "window" && argc == 5)
    return Window(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  if (command == "broadcast" && argc == 5) return Broadcast(argv[2], argv[3], argv[4]);
  if (command == "desktop" && argc == 2) return Desktop();
  std::fprintf(stderr,
               "usage: probe run OUT TIMEOUT_MS COMMAND_LINE | errorbox OUT CAPTION TIMEOUT_MS |\n"
               "  trayicon OUT COUNT TIMEOUT_MS | window OUT CAPTION TIMEOUT_MS |\n"
               "  broadcast OUT MESSAGE WPARAM | desktop\n");
  return 2;
}
