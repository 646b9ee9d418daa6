#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Run by the test below from a folder of its own.
TEST(SystemProcess, ReportsItsFolderToTheParent) {
  const char* out = std::getenv(kOutVariable);
  if (!out) GTEST_SKIP() << "runs as the child of FindsItsWholeFolder...";
  WriteFile(out, SystemProcess().ExecutableDir());
}

// The folder that a copy of this program, started in dir, reports for itself.
std::string FolderReportedFrom(const std::string& dir, const std::string& out) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string exe = dir + "child.exe";
  if (!CopyFileA(self, exe.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the test program into " << dir;
    return "";
  }
  SetEnvironmentVariableA(kOutVariable, out.c_str());
  std::string command = "\"" + exe + "\" --gtest_filter=SystemProcess.ReportsItsFolderToTheParent";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kOutVariable, nullptr);
  std::string reported;
  if (started) {
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    reported = ReadFile(out);
  } else {
    ADD_FAILURE() << "cannot start " << exe;
  }
  DeleteFileA(exe.c_str());
  DeleteFileA(out.c_str());
  return reported;
}

TEST(SystemProcess, FindsItsWholeFolderBehindDoubleByteBackslashesAndPastMaxPathBytes) {
  ASSERT_EQ(GetACP(), 932u) << "needs the Japanese code page";
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string root =
      std::string(temp) + "tapesto-表-" + std::to_string(GetCurrentProcessId());
  // 表 ends in the byte of "\". The long folder takes more than 300 bytes of Shift-JIS but
  // fewer than 200 characters: a module name of 261 bytes would name one of its ancestors.
  std::vector<std::string> levels{root, root + "\\表"};
  for (int i = 0; i < 11; ++i)
    levels.push_back(levels.back() + "\\壁紙の長いフォルダの名前" + std::to_string(i));
  for (const std::string& level : levels)
    ASSERT_TRUE(CreateDirectoryA(level.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        << level;
  ASSERT_GT(levels.back().size(), 300u);

  for (const std::string& level : {levels[1], levels.back()}) {
    const std::string dir = level + "\\";
    EXPECT_EQ(FolderReportedFrom(dir, root + "\\out.txt"), dir);
  }

  for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    RemoveDirectoryA(level->c_str());
}

}  // namespace
}  // namespace tapesto
