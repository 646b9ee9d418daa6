// What the process settles at start, under Wine: where DLLs load from, and COM.
#include "platform/win32/startup_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/support/file_text.h"

namespace tapesto {
namespace {

// The parent passes its orders to the child through these variables, which the child inherits: the
// file to report to, and whether to restrict.
const char kOutVariable[] = "TAPESTO_PLANTED_OUT";
const char kRestrictVariable[] = "TAPESTO_RESTRICT";
const char kPlanted[] = "tapesto-planted.dll";

// Run by the test below, started in a folder that holds a planted DLL.
TEST(RestrictDllSearch, ReportsWhetherThePlantedDllLoads) {
  const char* out = std::getenv(kOutVariable);
  if (!out) GTEST_SKIP() << "runs as the child of ADllInTheCurrentFolderIsNotLoaded";
  // Must come before the load below. Each case has a process of its own, so neither sees a DLL the
  // other loaded.
  if (std::getenv(kRestrictVariable)) RestrictDllSearch();
  WriteFile(out, LoadLibraryA(kPlanted) ? "loaded" : "not loaded");
}

TEST(RestrictDllSearch, ADllInTheCurrentFolderIsNotLoaded) {
  char self[MAX_PATH];
  const std::string exe(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  const std::string exeDir = exe.substr(0, exe.rfind('\\') + 1);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir =
      std::string(temp) + "tapesto-planted-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string planted = dir + kPlanted;
  // The fixture lies beside the test program under another name, with underscores, so a load of
  // kPlanted can't find it in the program's own folder.
  ASSERT_TRUE(CopyFileA((exeDir + "tapesto_planted_dll.dll").c_str(), planted.c_str(), FALSE));
  const std::string out = dir + "out.txt";

  // Without the restriction the folder is searched, so the fixture shows the danger.
  for (const bool restrict : {false, true}) {
    SetEnvironmentVariableA(kOutVariable, out.c_str());
    // nullptr removes the variable; the child tests only its presence, so even "0" would restrict.
    SetEnvironmentVariableA(kRestrictVariable, restrict ? "1" : nullptr);
    std::string command =
        "\"" + exe + "\" --gtest_filter=RestrictDllSearch.ReportsWhetherThePlantedDllLoads";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The child inherits this environment and gets dir as its current folder.
    const BOOL started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, dir.c_str(), &si, &pi);
    // Cleared before the assertion, so a failed start leaves neither variable set in this process.
    SetEnvironmentVariableA(kOutVariable, nullptr);
    SetEnvironmentVariableA(kRestrictVariable, nullptr);
    ASSERT_TRUE(started);
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(ReadFile(out), restrict ? "not loaded" : "loaded") << "restricted: " << restrict;
    // The next round can't then read this answer, and RemoveDirectoryA needs the folder empty.
    DeleteFileA(out.c_str());
  }

  DeleteFileA(planted.c_str());
  RemoveDirectoryA(dir.c_str());
}

TEST(ComApartment, IsSingleThreadedWhileItLivesAndUndoneAfter) {
  {
    ComApartment com;
    // A refused call adds no initialization, so it needs no CoUninitialize.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  }
  const HRESULT after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // S_FALSE would mean that COM was still initialized on this thread.
  EXPECT_EQ(after, S_OK);
  if (SUCCEEDED(after)) CoUninitialize();
}

}  // namespace
}  // namespace tapesto
