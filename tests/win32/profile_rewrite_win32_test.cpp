// The settings file turned into UTF-16 when a value does not fit the code page, with the
// file calls refused by fakes: a failed write, and a replacing held by another program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/win32/profile_win32.h"
#include "platform/win32/text_win32.h"
#include "tests/support/file_text.h"

namespace tapesto {
namespace {

constexpr char kBefore[] = "; mine\r\n[Bmp1]\r\nfile=a.jpg\r\n";
constexpr char kForeign[] = "C:\\한\\😀.jpg";  // in no code page but UTF-8

std::string Utf16File(const std::string& utf8) {
  const std::wstring text = Utf16(utf8);
  return "\xFF\xFE" +
         std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// What the fakes saw and do.
HANDLE written = nullptr;
int closesOfWritten = 0;
std::vector<DWORD> replaceRefusals;  // one refusal for each call, then the real call
int replaceCalls = 0;
bool refuseMoves = false;

BOOL WINAPI FailingWrite(HANDLE file, LPCVOID, DWORD, LPDWORD put, LPOVERLAPPED) {
  written = file;
  *put = 0;
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}
BOOL WINAPI FailingFlush(HANDLE file) {
  written = file;
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}
BOOL WINAPI CountingClose(HANDLE handle) {
  if (handle == written) ++closesOfWritten;
  return CloseHandle(handle);
}
// As Windows leaves the files after each refusal, without a backup name: 1175 keeps both,
// 1176 has lost the old file, 1177 has the old file under another name.
BOOL WINAPI HeldReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                        LPVOID exclude, LPVOID reserved) {
  if (static_cast<size_t>(replaceCalls) >= replaceRefusals.size())
    return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
  const DWORD refusal = replaceRefusals[static_cast<size_t>(replaceCalls++)];
  if (refusal == ERROR_UNABLE_TO_MOVE_REPLACEMENT) DeleteFileW(replaced);
  if (refusal == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
    MoveFileExW(replaced, (std::wstring(replaced) + L".renamed").c_str(), 0);
  SetLastError(refusal);
  return FALSE;
}
BOOL WINAPI RefusedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (refuseMoves) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  return MoveFileExW(from, to, flags);
}

class ProfileRewriteWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir = std::string(temp) + "tapesto-rewrite-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    file = dir + "tapesto.ini";
    WriteFile(file, kBefore);
    written = nullptr;
    closesOfWritten = 0;
    replaceRefusals.clear();
    replaceCalls = 0;
    refuseMoves = false;
  }
  void TearDown() override {
    ProfileRewrite() = {};
    for (const char* name : {"tapesto.ini", "tapesto.ini.tmp", "tapesto.ini.renamed"})
      DeleteFileA((dir + name).c_str());
    RemoveDirectoryA(dir.c_str());
  }
  bool Exists(const std::string& name) {
    return GetFileAttributesA((dir + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::string dir, file;
  SystemProfileFile profile;
};

TEST_F(ProfileRewriteWin32, AFailedWriteOrFlushClosesTheNewFileOnceAndKeepsTheOldOne) {
  for (const bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "flush" : "write");
    written = nullptr;
    closesOfWritten = 0;
    ProfileRewrite() = {};
    if (flush)
      ProfileRewrite().Flush = FailingFlush;
    else
      ProfileRewrite().Write = FailingWrite;
    ProfileRewrite().Close = CountingClose;
    EXPECT_FALSE(profile.WriteString(file, "Bmp1", "file", kForeign));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(closesOfWritten, 1);
    EXPECT_EQ(ReadFile(file), kBefore);
    EXPECT_FALSE(Exists("tapesto.ini.tmp"));
  }
}

TEST_F(ProfileRewriteWin32, AReplacingHeldByAnotherProgramIsTriedAgainAndNeverLosesTheFile) {
  const std::string after = Utf16File("; mine\r\n[Bmp1]\r\nfile=" + std::string(kForeign) + "\r\n");
  struct Case {
    std::vector<DWORD> refusals;
    bool moves;
    bool written;
  } cases[] = {
      // Held a moment: the next try replaces it.
      {{ERROR_UNABLE_TO_REMOVE_REPLACED, ERROR_UNABLE_TO_REMOVE_REPLACED}, true, true},
      // The old file already under another name: the new one moves to its name.
      {{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}, true, true},
      // ... or is copied there when it cannot move.
      {{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}, false, true},
      // The old file gone: the same.
      {{ERROR_UNABLE_TO_MOVE_REPLACEMENT}, true, true},
      // Held for good: the old file stays, as it was.
      {std::vector<DWORD>(10, ERROR_UNABLE_TO_REMOVE_REPLACED), true, false},
      // Refused for another reason: not tried again.
      {{ERROR_ACCESS_DENIED}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refusals.front() << " x" << c.refusals.size()
                                    << (c.moves ? "" : ", moves refused"));
    WriteFile(file, kBefore);
    DeleteFileA((dir + "tapesto.ini.renamed").c_str());
    replaceRefusals = c.refusals;
    replaceCalls = 0;
    refuseMoves = !c.moves;
    ProfileRewrite().Replace = HeldReplace;
    ProfileRewrite().Move = RefusedMove;
    EXPECT_EQ(profile.WriteString(file, "Bmp1", "file", kForeign), c.written);
    EXPECT_EQ(ReadFile(file), c.written ? after : kBefore);
    EXPECT_FALSE(Exists("tapesto.ini.tmp"));
    // Tried again only while another program holds a file, five times at most.
    EXPECT_EQ(replaceCalls, c.refusals.front() == ERROR_ACCESS_DENIED ? 1
                            : c.refusals.size() > 5                   ? 5
                                                                      : int(c.refusals.size()));
  }
}

// 2046 units and a character of two: the read stops before the pair, not in it.
TEST_F(ProfileRewriteWin32, AValueCutAt2047UnitsKeepsNoHalfOfACharacter) {
  const std::string start(2046, 'v');
  WriteFile(file, Utf16File("[Bmp1]\r\nfile=" + start + "😀tail\r\n"));
  EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", ""), start);
  WriteFile(file, Utf16File("[Bmp1]\r\nfile=" + start + "a😀\r\n"));
  EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", ""), start + "a");
}

}  // namespace
}  // namespace tapesto
