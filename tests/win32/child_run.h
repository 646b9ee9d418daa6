// Runs this test program again as a child, for what a process settles only at its start
// (the system colours it reads, the DLLs it may load).
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_text.h"

namespace tapesto {

inline std::string ThisProgram() {
  char self[MAX_PATH];
  return std::string(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
}

// Runs the tests that filter names in a child with the given environment variables added
// (an empty value removes one) and returns what the child wrote to the file named by
// TAPESTO_CHILD_OUT; empty when it wrote nothing or did not end within a minute.
inline std::string RunChild(const std::string& filter,
                            const std::vector<std::pair<std::string, std::string>>& variables) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string out =
      std::string(temp) + "tapesto-child-" + std::to_string(GetCurrentProcessId()) + ".txt";
  DeleteFileA(out.c_str());
  SetEnvironmentVariableA("TAPESTO_CHILD_OUT", out.c_str());
  for (const auto& [name, value] : variables)
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
  const std::string exe = ThisProgram();
  std::string command = "\"" + exe + "\" --gtest_filter=" + filter;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA("TAPESTO_CHILD_OUT", nullptr);
  for (const auto& variable : variables) SetEnvironmentVariableA(variable.first.c_str(), nullptr);
  if (!started) return {};
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::string text = ReadFile(out);
  DeleteFileA(out.c_str());
  return text;
}

// The file a child writes its findings to; null when this process is no such child.
inline const char* ChildOut() { return std::getenv("TAPESTO_CHILD_OUT"); }

}  // namespace tapesto
