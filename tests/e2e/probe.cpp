// The end-to-end tests' hands inside Wine. Results go to a file, never to a pipe that a
// program left running could hold open.
//   probe run OUT TIMEOUT_MS COMMAND_LINE   starts the command line as given; writes
//       "exit N" when it ends in time, else checks it is alive, ends it and writes "running"
//   probe errorbox OUT CAPTION TIMEOUT_MS   waits for a message box with that caption,
//       writes its text (bytes as shown) and presses its OK button
//   probe nomutex NAME TIMEOUT_MS           waits until no mutex of that name exists, as
//       after its last holder has ended; fails when one still does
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

int NoMutex(const char* name, DWORD timeout) {
  for (DWORD waited = 0; waited <= timeout; waited += 100) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex) return 0;
    CloseHandle(mutex);
    Sleep(100);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "run" && argc == 5)
    return Run(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
  if (command == "errorbox" && argc == 5)
    return ErrorBox(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
  if (command == "nomutex" && argc == 4)
    return NoMutex(argv[2], std::strtoul(argv[3], nullptr, 10));
  std::fprintf(
      stderr,
      "usage: probe run OUT TIMEOUT_MS COMMAND_LINE | probe errorbox OUT CAPTION TIMEOUT_MS"
      " | probe nomutex NAME TIMEOUT_MS\n");
  return 2;
}
