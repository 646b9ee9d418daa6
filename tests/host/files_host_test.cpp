/*
 * Runs SystemFiles against the real file system, in a fresh folder under /tmp made before each
 * test and removed after it. One test takes a file through its whole life; the other provokes
 * open, create, write and read failures and checks which exception comes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/errors.h"
#include "platform/system.h"

namespace tapesto {
namespace {

class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tapesto-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& path, const std::string& text) {
    files_.CreateAndWrite(path, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  std::string Read(const std::string& path) {
    auto bytes = files_.ReadWhole(path);
    return std::string(bytes.begin(), bytes.end());
  }

  std::string dir_;
  SystemFiles files_;
};

TEST_F(HostFilesTest, WritesReplacesReadsAndDeletesWholeFiles) {
  const std::string path = Path("a.bmp");
  EXPECT_FALSE(files_.Exists(path));
  Write(path, "a longer first content");
  // Shorter than the first text, so any bytes left from it would show in the read below.
  Write(path, "short");
  EXPECT_TRUE(files_.Exists(path));
  EXPECT_EQ(Read(path), "short");
  Write(path, "");
  EXPECT_EQ(Read(path), "");
  files_.Delete(path);
  EXPECT_FALSE(files_.Exists(path));
  files_.Delete(path);  // a missing file is no error
  EXPECT_FALSE(files_.Exists(dir_)) << "a folder is not a file";
}

TEST_F(HostFilesTest, FailuresRaiseTheFileErrorsWithFullPathAndSystemText) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // The bare name opened next must come back in the message as a full path.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  try {
    files_.ReadWhole("missing.jpg");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), FileOpenFailed(Path("missing.jpg"), strerror(ENOENT)).Message());
  }
  try {
    Write(Path("no folder/x.bmp"), "x");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), FileCreateFailed(Path("no folder/x.bmp"), strerror(ENOENT)).Message());
  }
  // /dev/full opens normally but fails writes with ENOSPC, so the error comes after the open.
  EXPECT_THROW(Write("/dev/full", "x"), EWriteError);
  EXPECT_THROW(files_.ReadWhole(dir_), EReadError) << "a folder opens but cannot be read";
  // The working directory is process-wide; later tests would otherwise start in a folder TearDown
  // has deleted.
  ASSERT_EQ(chdir(before), 0);
}

}  // namespace
}  // namespace tapesto
