#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system.h"
#include "tests/support/file_text.h"

namespace tapesto {
namespace {

const char kOutVariable[] = "TAPESTO_DIR_OUT";

std::string ModuleName() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string module(path, n);
  return module.substr(module.rfind('\\') + 1);
}

TEST(SystemProcess, NamesTheFolderOfTheExecutableAndItsCommandLine) {
  SystemProcess process;
  const std::string dir = process.ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_NE(GetFileAttributesA((dir + ModuleName()).c_str()), INVALID_FILE_ATTRIBUTES) << dir;
  EXPECT_EQ(process.CommandLine(), GetCommandLineA());
}

// Run by the test below inside a folder named with a Shift-JIS character that ends
// in the byte of "\".
TEST(SystemProcess, ReportsItsFolderToTheParent) {
  const char* out = std::getenv(kOutVariable);
  if (!out) GTEST_SKIP() << "runs as the child of FindsTheFolderBehindADoubleByteBackslash";
  WriteFile(out, SystemProcess().ExecutableDir());
}

TEST(SystemProcess, FindsTheFolderBehindADoubleByteBackslash) {
  ASSERT_EQ(GetACP(), 932u) << "needs the Japanese code page";
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir =
      std::string(temp) + "tapesto-表-" + std::to_string(GetCurrentProcessId()) + "\\表\\";
  const std::string parent = dir.substr(0, dir.size() - 3);
  CreateDirectoryA(parent.c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);

  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string exe = dir + "child.exe";
  const std::string out = parent + "out.txt";
  ASSERT_TRUE(CopyFileA(self, exe.c_str(), FALSE));

  SetEnvironmentVariableA(kOutVariable, out.c_str());
  std::string command = "\"" + exe + "\" --gtest_filter=SystemProcess.ReportsItsFolderToTheParent";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kOutVariable, nullptr);
  ASSERT_TRUE(started);
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  EXPECT_EQ(ReadFile(out), dir);

  DeleteFileA(exe.c_str());
  DeleteFileA(out.c_str());
  RemoveDirectoryA(dir.c_str());
  RemoveDirectoryA(parent.c_str());
}

}  // namespace
}  // namespace tapesto
