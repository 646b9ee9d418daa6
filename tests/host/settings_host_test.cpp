// The settings file on disk, through the Linux adapters.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/errors.h"
#include "core/settings.h"
#include "platform/system.h"
#include "tests/fakes/fake_process.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_settings.h"

namespace tapesto {
namespace {

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

const char kSample[] =
    "[Bmp1]\r\nfile=D:\\pictures\\dawn.jpg\r\nTile=0\r\nStretch=1\r\nPosition=stretch\r\n"
    "[Bmp2]\r\nfile=D:\\pictures\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
    "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
    "[Bmp4]\r\nfile=D:\\pictures\\stars.jpg\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n"
    "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n";

class HostSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tapesto-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    process.dir = dir + "/";
    file = dir + "/tapesto.ini";
  }
  void TearDown() override {
    for (const auto& name : Entries(dir)) {
      const std::string path = dir + "/" + name;
      if (rmdir(path.c_str()) != 0) unlink(path.c_str());
    }
    rmdir(dir.c_str());
  }

  std::string dir, file;
  SystemProfileFile profile;
  FakeProcess process;
  SettingsStore store{profile, process};
};

TEST_F(HostSettingsTest, LoadWithoutAFileGivesDefaultsAndCreatesNothing) {
  store.LoadSettings();
  EXPECT_EQ(store.settings().Slots[0].StartMinutes, 270);
  EXPECT_EQ(store.settings().Slots[3].ImagePath, "");
  EXPECT_EQ(store.SettingsFile(), file);
  EXPECT_TRUE(Entries(dir).empty());
}

TEST_F(HostSettingsTest, SaveIntoAnEmptyFolderWritesTheFiveSectionsAndNoTemporaryFile) {
  store.SaveSettings(SampleEdit());
  EXPECT_EQ(ReadFile(file), kSample);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"tapesto.ini"});
  EXPECT_EQ(store.settings().Slots[1].Tile, 1);
  EXPECT_EQ(store.settings().Companion.File, "C:\\tools\\clock.exe");
}

TEST_F(HostSettingsTest, SaveKeepsEveryLineItDoesNotWrite) {
  const std::string before =
      "; my settings\r\n"
      "[bmp1]\r\nFILE = old.jpg\r\nSTime=300\r\n\r\n"
      "[Mine]\nkey = kept as is \n\n"
      "[Bmp4]\r\n  STime\t=\t-60\r\n; night\r\n\r\n";
  WriteFile(file, before);
  store.SaveSettings(SampleEdit());
  EXPECT_EQ(ReadFile(file),
            "; my settings\r\n"
            "[bmp1]\r\nFILE=D:\\pictures\\dawn.jpg\r\nSTime=300\r\nTile=0\r\nStretch=1\r\n"
            "Position=stretch\r\n\r\n"
            "[Mine]\nkey = kept as is \n\n"
            "[Bmp4]\r\n  STime\t=\t-60\r\n; "
            "night\r\nfile=D:\\pictures\\stars.jpg\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n\r\n"
            "[Bmp2]\r\nfile=D:\\pictures\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
            "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n");
  EXPECT_EQ(store.settings().Slots[0].StartMinutes, 300);
  EXPECT_EQ(store.settings().Slots[3].StartTime(), -1 / 24.0);
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "D:\\pictures\\dawn.jpg");
}

TEST_F(HostSettingsTest, ValuesReadBackAsTheRulesSay) {
  EditedSettings e = SampleEdit();
  e.Slots[0].ImagePath = "C:\\壁紙\\表.jpg   ";
  e.Slots[1].ImagePath = std::string(3000, 'p');
  store.SaveSettings(e);
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "C:\\壁紙\\表.jpg");
  EXPECT_EQ(store.settings().Slots[1].ImagePath, std::string(2047, 'p'));
  EXPECT_EQ(store.settings().Slots[2].ImagePath, "");
}

TEST_F(HostSettingsTest, SaveKeepsTheFilesModeAndFollowsALink) {
  const std::string real = dir + "/real.ini";
  WriteFile(real, "[Bmp1]\r\nSTime=1\r\n");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.ini", file.c_str()), 0);
  store.SaveSettings(SampleEdit());
  struct stat st {};
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(real).substr(0, 24), "[Bmp1]\r\nSTime=1\r\nfile=D:");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"real.ini", "tapesto.ini"}));
}

TEST_F(HostSettingsTest, ARefusedWriteRaisesTheErrorAndKeepsTheSettings) {
  // Root may write anywhere, so the refusals are made of paths that cannot be files.
  WriteFile(file, "[Bmp1]\r\nfile=kept\r\n");
  store.LoadSettings();
  unlink(file.c_str());
  ASSERT_EQ(mkdir(file.c_str(), 0755), 0);  // the settings file is a folder
  try {
    store.SaveSettings(SampleEdit());
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), IniCannotWrite(file).Message());
  }
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "kept");
  EXPECT_EQ(Entries(dir), std::set<std::string>{"tapesto.ini"});

  process.dir = dir + "/gone/";  // the folder does not exist
  EXPECT_THROW(store.SaveSettings(SampleEdit()), EIniFileException);
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "kept");
}

TEST_F(HostSettingsTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  const std::string before = "[Bmp1]\r\nfile=old\r\nSTime=300\r\n";
  WriteFile(file, before);
  // Writes past 64 bytes fail as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = profile.WriteString(file, "Bmp1", "file", std::string(100, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"tapesto.ini"});
}

// The settings file under the code pages users have: Japanese (932), Western (1252) and
// Windows' UTF-8 setting (65001). Its own bytes stay while what is written fits the code
// page exactly; a value that does not fit makes the whole file UTF-16 LE with its mark first,
// every line kept, and a UTF-16 file stays one.
std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(HostProfileFile, KeepsTheCodePageWhileValuesFitAndBecomesUtf16WhenOneDoesNot) {
  const struct Case {
    unsigned codePage;
    std::string before;    // in the code page
    std::string fitting;   // a value that fits it, in UTF-8
    std::string afterFit;  // the file after it is written, in the code page
    std::string foreign;   // a value that does not fit, in UTF-8 (none under 65001)
    std::u16string afterForeign;
    std::string comment;  // the first line, read back in UTF-8
  } cases[] = {
      {932, "; \x90\xDD\x92\xE8\r\n[Bmp1]\r\nfile=C:\\\x95\xC7\x8E\x86\\\x92\xA9.jpg\r\n",
       "C:\\表\\夜.jpg", "; \x90\xDD\x92\xE8\r\n[Bmp1]\r\nfile=C:\\\x95\\\\\x96\xE9.jpg\r\n",
       "C:\\Pokémon ☀\\한.jpg", u"; 設定\r\n[Bmp1]\r\nfile=C:\\Pokémon ☀\\한.jpg\r\n", "; 設定"},
      {1252, "; r\xE9glages\r\n[Bmp1]\r\nfile=C:\\Caf\xE9\\\xE9t\xE9.jpg\r\n",
       "C:\\Dvo\xC5\x99\xC3\xA1k.jpg" /* not 1252: ř */, "", "C:\\壁紙\\朝.jpg",
       u"; réglages\r\n[Bmp1]\r\nfile=C:\\壁紙\\朝.jpg\r\n", "; réglages"},
      {65001, "; 設定\r\n[Bmp1]\r\nfile=C:\\壁紙\\朝.jpg\r\n", "C:\\Pokémon ☀\\한.jpg",
       "; 設定\r\n[Bmp1]\r\nfile=C:\\Pokémon ☀\\한.jpg\r\n", "", u"", "; 設定"},
  };
  for (const Case& c : cases) {
    char pattern[] = "/tmp/tapesto-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, file = dir + "/tapesto.ini";
    SystemProfileFile profile(c.codePage);
    WriteFile(file, c.before);

    if (!c.afterFit.empty()) {
      ASSERT_TRUE(profile.WriteString(file, "Bmp1", "file", c.fitting)) << c.codePage;
      EXPECT_EQ(ReadFile(file), c.afterFit) << c.codePage;
      EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", ""), c.fitting) << c.codePage;
    } else {
      // "Dvořák" under 1252: no best-fit "r", no "?": the file becomes UTF-16.
      ASSERT_TRUE(profile.WriteString(file, "Bmp1", "file", c.fitting)) << c.codePage;
      EXPECT_EQ(ReadFile(file), Utf16File(u"; réglages\r\n[Bmp1]\r\nfile=C:\\Dvořák.jpg\r\n"));
      EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", ""), c.fitting);
      WriteFile(file, c.before);
    }
    if (!c.foreign.empty()) {
      ASSERT_TRUE(profile.WriteString(file, "Bmp1", "file", c.foreign)) << c.codePage;
      EXPECT_EQ(ReadFile(file), Utf16File(c.afterForeign)) << c.codePage;
      EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", ""), c.foreign) << c.codePage;
      // Once UTF-16, always: a value that would fit the code page goes in as UTF-16 too.
      ASSERT_TRUE(profile.WriteString(file, "Exec", "Option", "-a")) << c.codePage;
      EXPECT_EQ(ReadFile(file), Utf16File(c.afterForeign + u"[Exec]\r\nOption=-a\r\n"))
          << c.codePage;
    }
    unlink(file.c_str());
    rmdir(dir.c_str());
  }
}

// A section line with text after its "]" whose Shift-JIS holds the byte of "]" (転 is 93 5D):
// the write and the deletion find the section and the key that the read finds.
TEST(HostProfileFile, WritesAndDeletesWhereTheReadFindsInAFileOfACodePage) {
  char pattern[] = "/tmp/tapesto-profile-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern, file = dir + "/tapesto.ini";
  SystemProfileFile profile(932);
  WriteFile(file, "[Bmp1] \x93\x5D\x8B\xCE\x91\x4F\r\nfile=a.jpg\r\nSun=rise\r\nsun=set\r\n");
  ASSERT_TRUE(profile.WriteString(file, "Bmp1", "file", "b.jpg"));
  EXPECT_EQ(profile.ReadString(file, "Bmp1", "file", "-"), "b.jpg");
  EXPECT_EQ(ReadFile(file),
            "[Bmp1] \x93\x5D\x8B\xCE\x91\x4F\r\nfile=b.jpg\r\nSun=rise\r\nsun=set\r\n");
  // The key twice in the section: both go, or the second would be read.
  ASSERT_TRUE(profile.DeleteKey(file, "Bmp1", "Sun"));
  EXPECT_EQ(profile.ReadString(file, "Bmp1", "Sun", "-"), "-");
  EXPECT_EQ(ReadFile(file), "[Bmp1] \x93\x5D\x8B\xCE\x91\x4F\r\nfile=b.jpg\r\n");
  unlink(file.c_str());
  rmdir(dir.c_str());
}

TEST(HostProfileFile, ReadsEveryValueInUtf8WhateverTheFilesEncoding) {
  char pattern[] = "/tmp/tapesto-profile-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern, file = dir + "/tapesto.ini";
  const struct {
    unsigned codePage;
    std::string bytes;
    std::string value;
  } cases[] = {
      {932, "[Exec]\r\nFile=C:\\\x83\x63\x81\x5B\x83\x8B\\a.exe\r\n", "C:\\ツール\\a.exe"},
      {932, "[Exec]\r\nFile=\xB1\xB2\r\n", "ｱｲ"},  // half-width katakana: one byte each
      {1252, "[Exec]\r\nFile=\x80 \xE9\r\n", "€ é"},
      {65001, "[Exec]\r\nFile=C:\\한\r\n", "C:\\한"},
      // Marked as UTF-8 by an editor: UTF-8 whatever the code page.
      {932, "\xEF\xBB\xBF[Exec]\r\nFile=C:\\한\r\n", "C:\\한"},
      // A UTF-16 file reads the same under every code page.
      {932, Utf16File(u"[Exec]\r\nFile=C:\\😀\\한.exe\r\n"), "C:\\😀\\한.exe"},
      {1252, Utf16File(u"[Exec]\r\nFile=C:\\😀\\한.exe\r\n"), "C:\\😀\\한.exe"},
  };
  for (const auto& c : cases) {
    WriteFile(file, c.bytes);
    EXPECT_EQ(SystemProfileFile(c.codePage).ReadString(file, "Exec", "File", "-"), c.value)
        << c.codePage << " " << c.value;
  }
  // A file that is not there yet and a value that does not fit: UTF-16 from the first line.
  unlink(file.c_str());
  ASSERT_TRUE(SystemProfileFile(932).WriteString(file, "Bmp2", "file", "C:\\한.jpg"));
  EXPECT_EQ(ReadFile(file), Utf16File(u"[Bmp2]\r\nfile=C:\\한.jpg\r\n"));
  unlink(file.c_str());
  ASSERT_TRUE(SystemProfileFile(932).WriteString(file, "Bmp2", "file", "C:\\朝.jpg"));
  EXPECT_EQ(ReadFile(file), "[Bmp2]\r\nfile=C:\\\x92\xA9.jpg\r\n");
  unlink(file.c_str());
  rmdir(dir.c_str());
}

TEST(SystemProcess, NamesTheFolderOfTheExecutableAndItsCommandLine) {
  SystemProcess process;
  const std::string dir = process.ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(access((dir + "tapesto_host_tests").c_str(), X_OK), 0) << dir;
  const std::string line = process.CommandLine();
  EXPECT_NE(line.find("tapesto_host_tests"), std::string::npos) << line;
  EXPECT_EQ(line.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace tapesto
