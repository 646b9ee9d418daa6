// The current user's Run key for real: what the adapter reads, writes and deletes, read and
// written here with the W functions under a value name of the test's own.
#include "platform/win32/run_key_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "app/start_with_windows.h"
#include "platform/win32/text_win32.h"

namespace tapesto {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RunKeyWin32 : public ::testing::Test {
 protected:
  RunKeyWin32() : name_(L"tapesto-test-" + std::to_wstring(GetCurrentProcessId())) {}
  ~RunKeyWin32() override { RawDelete(); }

  std::string Name() const { return Utf8(name_); }
  // Stores the bytes of a value as they are, of any type.
  void RawWrite(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name_.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  void RawWriteText(DWORD type, const std::wstring& text, bool withZero = true) {
    RawWrite(type, text.c_str(), static_cast<DWORD>((text.size() + withZero) * sizeof(wchar_t)));
  }
  // The value's type and data as stored; nothing when it is missing.
  std::optional<std::pair<DWORD, std::wstring>> RawRead() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return std::nullopt;
    wchar_t data[1024];
    DWORD type = 0, bytes = sizeof data;
    const LONG result =
        RegQueryValueExW(key, name_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return std::pair{type, std::wstring(data, bytes / sizeof(wchar_t))};
  }
  void RawDelete() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, name_.c_str());
    RegCloseKey(key);
  }

  Win32RunKey runKey;

 private:
  std::wstring name_;
};

TEST_F(RunKeyWin32, WritesATextValueWithItsZeroAndDeletesIt) {
  const std::wstring path = L"\"C:\\ツール Pokémon ☀ 한국\\tapesto.exe\"";
  const RegistryChange written = runKey.Write(Name(), Utf8(path));
  EXPECT_TRUE(written.Done);
  EXPECT_EQ(written.Reason, "");
  EXPECT_EQ(RawRead(), (std::pair<DWORD, std::wstring>{REG_SZ, path + L'\0'}));
  EXPECT_EQ(runKey.Read(Name()), Utf8(path));

  EXPECT_TRUE(runKey.Delete(Name()).Done);
  EXPECT_EQ(RawRead(), std::nullopt);
  EXPECT_EQ(runKey.Read(Name()), std::nullopt);
  EXPECT_TRUE(runKey.Delete(Name()).Done);  // already gone: done all the same
}

TEST_F(RunKeyWin32, ReadsTextAsWindowsStartsItAndNothingElse) {
  SetEnvironmentVariableW(L"TAPESTO_TEST_HOME", L"C:\\ツール");
  RawWriteText(REG_EXPAND_SZ, L"\"%TAPESTO_TEST_HOME%\\tapesto.exe\" %TAPESTO_TEST_NONE%");
  EXPECT_EQ(runKey.Read(Name()), "\"C:\\ツール\\tapesto.exe\" %TAPESTO_TEST_NONE%");
  RawWriteText(REG_SZ, L"%TAPESTO_TEST_HOME%\\tapesto.exe");
  EXPECT_EQ(runKey.Read(Name()), "%TAPESTO_TEST_HOME%\\tapesto.exe");  // REG_SZ: as stored
  RawWriteText(REG_SZ, L"C:\\tapesto.exe", false);                     // stored without its zero
  EXPECT_EQ(runKey.Read(Name()), "C:\\tapesto.exe");
  RawWriteText(REG_SZ, L"");
  EXPECT_EQ(runKey.Read(Name()), "");
  const DWORD number = 1;
  RawWrite(REG_DWORD, &number, sizeof number);
  EXPECT_EQ(runKey.Read(Name()), std::nullopt);
  RawDelete();
  EXPECT_EQ(runKey.Read(Name()), std::nullopt);
}

// The two forms that Windows starts and a hand or another tool may leave: the item shows
// checked, and the program does not take them for another copy's.
TEST_F(RunKeyWin32, AnUnquotedPathWithBlanksAndAnExpandedValueStartThisProgram) {
  const std::string exe = "C:\\Program Files\\tapesto\\tapesto.exe";
  RawWriteText(REG_SZ, L"C:\\Program Files\\tapesto\\tapesto.exe");
  EXPECT_TRUE(RunValueStarts(runKey.Read(Name()).value_or(""), exe));
  SetEnvironmentVariableW(L"TAPESTO_TEST_PROGRAMS", L"C:\\Program Files");
  RawWriteText(REG_EXPAND_SZ, L"\"%TAPESTO_TEST_PROGRAMS%\\tapesto\\tapesto.exe\"");
  EXPECT_TRUE(RunValueStarts(runKey.Read(Name()).value_or(""), exe));
  RawWriteText(REG_EXPAND_SZ, L"\"%TAPESTO_TEST_PROGRAMS%\\other\\tapesto.exe\"");
  EXPECT_FALSE(RunValueStarts(runKey.Read(Name()).value_or(""), exe));
}

TEST_F(RunKeyWin32, ALongValueIsReadWhole) {
  const std::string longPath = "\"C:\\" + std::string(600, 'a') + "\\tapesto.exe\"";
  ASSERT_TRUE(runKey.Write(Name(), longPath).Done);
  EXPECT_EQ(runKey.Read(Name()), longPath);
}

}  // namespace
}  // namespace tapesto
