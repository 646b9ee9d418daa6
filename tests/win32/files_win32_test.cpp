/*
 * Runs the file adapter, the shell adapter and the JPEG converter against real files, because
 * share modes and error texts come from Windows itself. The file tests use a fixture that gives
 * each of them its own temporary folder and removes it afterwards. Most expected messages are
 * built by the program's own error functions from texts asked of the system, so those comparisons
 * hold in whatever language the system speaks.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/errors.h"
#include "core/jpeg.h"
#include "platform/system.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/text_win32.h"
#include "tests/support/jpeg_fixture.h"

namespace tapesto {
namespace {

std::string SystemText(DWORD error) {
  wchar_t text[512] = {};
  // No arguments are passed, so inserts such as %1 must stay as they are. On failure the length is
  // 0 and an empty text goes on to be trimmed.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, 512, nullptr);
  return TrimSystemText(Utf8(std::wstring_view(text, length)));
}

class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // The process id and the test's name keep runs side by side apart. GetTempPathA's result
    // already ends in a backslash.
    dir_ = std::string(temp) + "tapesto-files-" + std::to_string(GetCurrentProcessId()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
  }
  void TearDown() override {
    // RemoveDirectoryA removes only an empty folder, so a test that writes under a new name must
    // add it here. Deleting a name that the test never made fails harmlessly.
    for (const char* name : {"a.bmp", "in.jpg", "out.bmp"}) DeleteFileA(Path(name).c_str());
    RemoveDirectoryA(dir_.c_str());
  }
  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }
  void Write(const std::string& path, const std::string& text) {
    files_.CreateAndWrite(path, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  std::string Read(const std::string& path) {
    auto bytes = files_.ReadWhole(path);
    return std::string(bytes.begin(), bytes.end());
  }
  // The share argument is what this handle allows others to do while it is open. The caller closes
  // the handle.
  HANDLE Open(const std::string& path, DWORD access, DWORD share) {
    return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  std::string dir_;
  SystemFiles files_;
};

TEST_F(Win32FilesTest, WritesReplacesReadsAndDeletesWholeFiles) {
  const std::string path = Path("a.bmp");
  EXPECT_FALSE(files_.Exists(path));
  Write(path, "a longer first content");
  // The second text is shorter on purpose: written over the first without truncation it would
  // leave "shortger first content".
  Write(path, "short");
  EXPECT_TRUE(files_.Exists(path));
  EXPECT_EQ(Read(path), "short");
  EXPECT_FALSE(files_.Exists(Path("*.bmp"))) << "a wildcard names no one file";
  EXPECT_FALSE(files_.Exists(dir_)) << "a folder is not a file";
  files_.Delete(path);
  EXPECT_FALSE(files_.Exists(path));
  files_.Delete(path);  // a missing file is no error
}

TEST_F(Win32FilesTest, ReadingLetsOthersReadButNotWrite) {
  const std::string path = Path("a.bmp");
  Write(path, "bytes");
  // This handle shares reading alone, so ReadWhole gets through only if it asks for no write
  // access.
  HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Read(path), "bytes");
  CloseHandle(reader);

  // The writer itself allows others to read, so the refusal below can only come from ReadWhole not
  // sharing the file with writers.
  HANDLE writer = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_THROW(files_.ReadWhole(path), EFOpenError);
  CloseHandle(writer);
}

TEST_F(Win32FilesTest, WritingSharesTheFileWithNobody) {
  const std::string path = Path("a.bmp");
  Write(path, "bytes");
  // This handle allows everything, so what fails is the exclusive access that the write asks for.
  // It has to fail before the file is truncated, which the last read confirms.
  HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_THROW(Write(path, "other"), EFCreateError);
  CloseHandle(reader);
  EXPECT_EQ(Read(path), "bytes");
}

TEST_F(Win32FilesTest, FailuresRaiseTheFileErrorsWithFullPathAndSystemText) {
  char full[MAX_PATH], before[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, before), 0u);
  // A relative name shows whether the message carries the full path. GetFullPathNameA works from
  // the current folder and does not need the file to exist.
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  ASSERT_NE(GetFullPathNameA("missing.jpg", MAX_PATH, full, nullptr), 0u);
  try {
    files_.ReadWhole("missing.jpg");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), FileOpenFailed(full, SystemText(ERROR_FILE_NOT_FOUND)).Message());
    EXPECT_NE(e.Message().find(dir_), std::string::npos) << e.Message();
  }
  try {
    // With the parent folder missing, Windows reports ERROR_PATH_NOT_FOUND, not
    // ERROR_FILE_NOT_FOUND as for the read above.
    Write(Path("no folder\\x.bmp"), "x");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(
        e.Message(),
        FileCreateFailed(Path("no folder\\x.bmp"), SystemText(ERROR_PATH_NOT_FOUND)).Message());
  }
  // Windows does not remove a folder that is a process's current one, so TearDown needs this step
  // back.
  SetCurrentDirectoryA(before);
}

TEST_F(Win32FilesTest, ANameIsTooLongByTheCharactersTheFileCallsTake) {
  // 壁 is two bytes in code page 932 (one in UTF-16): the limit counts characters.
  const std::string kabe = "\x95\xC7";
  // 3 + 252 + 4 = 259, the most that fits in MAX_PATH (260) with the closing null. One more letter
  // makes it too long.
  const std::string fits = "C:\\" + std::string(252, 'x') + ".bmp";  // 259 characters
  const struct {
    std::string path;
    bool tooLong;
  } cases[] = {
      {fits, false},
      {fits + "p", true},
      {"C:\\" +
           [&] {
             std::string s;
             // 200 of them give 3 + 200 + 4 = 207 characters but 407 bytes, so a limit counted in
             // bytes would wrongly refuse this name.
             for (int i = 0; i < 200; ++i) s += kabe;
             return s;
           }() +
           ".bmp",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(files_.NameTooLong(c.path), c.tooLong) << c.path.size();
  EXPECT_EQ(files_.FaultText(FileFault::NameTooLong), SystemText(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(files_.FaultText(FileFault::InvalidData), SystemText(ERROR_INVALID_DATA));
  EXPECT_EQ(files_.FaultText(FileFault::NotFound), SystemText(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(files_.FaultText(FileFault::InvalidData).empty());
}

TEST(Win32ShellTest, ADocumentThatCannotBeOpenedIsNamedInAnError) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string missing = std::string(temp) + "tapesto-no-such-help.chm";
  Win32Shell shell;
  try {
    // The file is never created, and the shell's failure must arrive as the same error type and
    // message as a failed read.
    shell.OpenDocument(nullptr, missing);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), FileOpenFailed(missing, SystemText(ERROR_FILE_NOT_FOUND)).Message());
  }
}

TEST_F(Win32FilesTest, ConvertsThroughTheRealFilesAndLeavesNoTargetOnAJpegError) {
  const auto jpeg =
      fixture::MakeJpeg(33, 17, fixture::MakeDetailedPixels(33, 17, 3), 3, /*progressive=*/true);
  files_.CreateAndWrite(Path("in.jpg"), jpeg.data(), jpeg.size());
  JpegConverter(files_, 32).ConvertJpeg(Path("in.jpg"), Path("a.bmp"));
  const auto bmp = files_.ReadWhole(Path("a.bmp"));
  // A row of 33 pixels takes 99 bytes and is padded to 100. With 17 rows and 54 bytes of headers
  // the file is 1754 bytes.
  EXPECT_EQ(bmp.size(), 54u + 100 * 17);

  // The bitmap, named as a JPEG: libjpeg's error comes back through longjmp here too.
  files_.CreateAndWrite(Path("in.jpg"), bmp.data(), bmp.size());
  try {
    JpegConverter(files_, 32).ConvertJpeg(Path("in.jpg"), Path("out.bmp"));
    ADD_FAILURE() << "no error";
  } catch (const EJPEG& e) {
    EXPECT_EQ(e.Message(), "JPEG エラー #53");
  }
  // The failed conversion must not leave an empty or partial bitmap behind.
  EXPECT_FALSE(files_.Exists(Path("out.bmp")));
}

}  // namespace
}  // namespace tapesto
