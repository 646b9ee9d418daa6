#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/win32/text_win32.h"

namespace tapesto {
namespace {

const wchar_t kOutVariable[] = L"TAPESTO_DIR_OUT";

std::wstring ModulePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

TEST(SystemProcess, NamesTheExecutableItsFolderAndItsCommandLine) {
  SystemProcess process;
  const std::string dir = process.ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  const std::wstring module = ModulePath();
  EXPECT_EQ(Utf16(dir), module.substr(0, module.rfind(L'\\') + 1));
  EXPECT_EQ(Utf16(process.ModulePath()), module);
  EXPECT_EQ(process.CommandLine(), Utf8(GetCommandLineW()));
}

// Run by the test below from a folder of its own.
TEST(SystemProcess, ReportsItsFolderToTheParent) {
  wchar_t out[MAX_PATH];
  if (!GetEnvironmentVariableW(kOutVariable, out, MAX_PATH))
    GTEST_SKIP() << "runs as the child of FindsItsWholeFolder...";
  const std::string dir = SystemProcess().ExecutableDir();
  HANDLE file = CreateFileW(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, dir.data(), static_cast<DWORD>(dir.size()), &written, nullptr);
  CloseHandle(file);
}

// The folder that a copy of this program, started in dir, reports for itself, in UTF-8.
std::string FolderReportedFrom(const std::wstring& dir, const std::wstring& out) {
  const std::wstring exe = dir + L"child.exe";
  if (!CopyFileW(ModulePath().c_str(), exe.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the test program into " << Utf8(dir);
    return "";
  }
  SetEnvironmentVariableW(kOutVariable, out.c_str());
  std::wstring command =
      L"\"" + exe + L"\" --gtest_filter=SystemProcess.ReportsItsFolderToTheParent";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableW(kOutVariable, nullptr);
  std::string reported;
  if (started) {
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    HANDLE file = CreateFileW(out.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE) {
      if (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) reported.assign(buffer, got);
      CloseHandle(file);
    }
  } else {
    ADD_FAILURE() << "cannot start " << Utf8(exe);
  }
  DeleteFileW(exe.c_str());
  DeleteFileW(out.c_str());
  return reported;
}

// Folder names in any script, under every code page: 表 ends in the byte of "\" in
// Shift-JIS, and the long folder takes more than 300 bytes in Shift-JIS and in UTF-8, but
// fewer than MAX_PATH characters: a module name cut at 261 bytes would name an ancestor.
TEST(SystemProcess, FindsItsWholeFolderWhateverItsScriptAndItsLengthInBytes) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root =
      std::wstring(temp) + L"tapesto-表-" + std::to_wstring(GetCurrentProcessId());
  std::vector<std::wstring> levels{root, root + L"\\表 Pokémon ☀ 한국"};
  for (int i = 0; i < 8; ++i)
    levels.push_back(levels.back() + L"\\壁紙の長いフォルダの名前" + std::to_wstring(i));
  for (const std::wstring& level : levels)
    ASSERT_TRUE(CreateDirectoryW(level.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        << Utf8(level);
  ASSERT_GT(Utf8(levels.back()).size(), 300u);
  ASSERT_LT(levels.back().size() + 12, static_cast<size_t>(MAX_PATH));

  for (const std::wstring& level : {levels[1], levels.back()}) {
    const std::wstring dir = level + L"\\";
    EXPECT_EQ(FolderReportedFrom(dir, root + L"\\out.txt"), Utf8(dir));
  }

  for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    RemoveDirectoryW(level->c_str());
}

}  // namespace
}  // namespace tapesto
