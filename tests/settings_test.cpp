#include "core/settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "base/errors.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"
#include "tests/support/sample_settings.h"

namespace tapesto {
namespace {

const std::string kDir = "C:\\tapesto\\";
const std::string kFile = "C:\\tapesto\\tapesto.ini";

class SettingsStoreTest : public ::testing::Test {
 protected:
  FakeProfile profile;
  FakeProcess process{kDir};
  SettingsStore store{profile, process};

  Settings LoadFrom(const std::string& text) {
    profile.files[kFile] = text;
    store.LoadSettings();
    return store.settings();
  }
};

TEST_F(SettingsStoreTest, WithoutAFileEveryValueIsItsDefaultAndNoFileIsMade) {
  store.LoadSettings();
  const Settings& s = store.settings();
  const double starts[] = {0.1875, 0.3125, 960 / 1440.0, 1140 / 1440.0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Slots[i].ImagePath, "");
    EXPECT_EQ(s.Slots[i].Tile, 0);
    EXPECT_FALSE(s.Slots[i].Stretch);
    EXPECT_EQ(s.Slots[i].StartTime(), starts[i]);
    EXPECT_EQ(s.Slots[i].StartMinutes, kDefaultStartMinutes[i]);
  }
  EXPECT_EQ(s.Companion, CompanionProgram{});
  EXPECT_TRUE(profile.files.empty());
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(store.ProgramDir(), kDir);
  EXPECT_EQ(store.SettingsFile(), kFile);
}

// The bits of the double nearest to minutes / 1440, whatever precision the build's floating
// point unit computes in (the 32-bit build's x87 keeps more bits in its registers).
TEST(DaySlotStartTime, IsTheNearestDoubleToTheMinutesOverADay) {
  const struct {
    int32_t minutes;
    uint64_t bits;
  } cases[] = {
      {0, 0},
      {1, 0x3f46c16c16c16c17},
      {270, 0x3fc8000000000000},
      {960, 0x3fe5555555555555},
      {1140, 0x3fe9555555555555},
      {1439, 0x3feffa4fa4fa4fa5},
      {-60, 0xbfa5555555555555},
      {1500, 0x3ff0aaaaaaaaaaab},
      {INT32_MAX, 0x4136c16c1693e93f},
      {INT32_MIN, 0xc136c16c16c16c17},
  };
  for (const auto& c : cases) {
    DaySlot slot;
    slot.StartMinutes = c.minutes;
    EXPECT_EQ(std::bit_cast<uint64_t>(slot.StartTime()), c.bits) << c.minutes;
    // Compared as numbers too: a quotient left in an x87 register has the same bits once
    // stored, yet compares unequal.
    EXPECT_EQ(slot.StartTime(), std::bit_cast<double>(c.bits)) << c.minutes;
  }
}

TEST_F(SettingsStoreTest, ReadsEveryKeyOfEverySection) {
  const Settings s = LoadFrom(
      "[Bmp1]\r\nfile=a.jpg\r\nTile=1\r\nStretch=0\r\nSTime=300\r\n"
      "[bmp2]\r\nFILE=b.bmp\r\nTile=2\r\nStretch=2\r\n"
      "[Bmp3]\r\nfile=c.jpg  \r\nTile=0x1\r\nStretch=-1\r\nSTime=-60\r\n"
      "[Bmp4]\r\nfile=\r\nTile=yes\r\nStretch=true\r\nSTime=1500\r\n"
      "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start now\r\n");
  EXPECT_EQ(s.Slots[0].ImagePath, "a.jpg");
  EXPECT_EQ(s.Slots[0].Tile, 1);
  EXPECT_FALSE(s.Slots[0].Stretch);
  EXPECT_EQ(s.Slots[0].StartTime(), 300 / 1440.0);
  EXPECT_EQ(s.Slots[1].ImagePath, "b.bmp");
  EXPECT_EQ(s.Slots[1].Tile, 2);  // not tiled, but kept as read
  EXPECT_TRUE(s.Slots[1].Stretch);
  EXPECT_EQ(s.Slots[1].StartMinutes, 450);
  EXPECT_EQ(s.Slots[2].ImagePath, "c.jpg");
  EXPECT_EQ(s.Slots[2].Tile, 1);
  EXPECT_TRUE(s.Slots[2].Stretch);
  EXPECT_EQ(s.Slots[2].StartTime(), -1 / 24.0);
  EXPECT_EQ(s.Slots[3].ImagePath, "");
  EXPECT_EQ(s.Slots[3].Tile, 0);
  EXPECT_FALSE(s.Slots[3].Stretch);
  EXPECT_EQ(s.Slots[3].StartMinutes, 1500);
  EXPECT_GT(s.Slots[3].StartTime(), 1.0);
  EXPECT_EQ(s.Companion, (CompanionProgram{"C:\\tools\\clock.exe", "-start now"}));
}

TEST_F(SettingsStoreTest, InvalidStartTimesGiveTheSlotsDefaults) {
  const Settings s = LoadFrom(
      "[Bmp1]\r\nSTime=abc\r\n[Bmp2]\r\nSTime=\r\n[Bmp3]\r\nSTime=2147483648\r\n[Bmp4]\r\nSTime=4:"
      "30\r\n");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s.Slots[i].StartMinutes, kDefaultStartMinutes[i]) << i;
}

TEST_F(SettingsStoreTest, ALoadKeepsNothingOfTheSettingsBefore) {
  LoadFrom(
      "[Bmp1]\r\nfile=a\r\nTile=1\r\nStretch=1\r\nSTime=1\r\n[Exec]\r\nFile=x\r\nOption=y\r\n");
  Settings defaults;
  for (size_t i = 0; i < 4; ++i) defaults.Slots[i].StartMinutes = kDefaultStartMinutes[i];
  EXPECT_EQ(LoadFrom(""), defaults);
}

TEST_F(SettingsStoreTest, SaveWritesFourteenValuesInOrderThenLoads) {
  store.SaveSettings(SampleEdit());
  using W = FakeProfile::Write;
  const std::vector<W> expected = {
      {kFile, "Bmp1", "file", "D:\\pictures\\dawn.jpg"},
      {kFile, "Bmp1", "Tile", "0"},
      {kFile, "Bmp1", "Stretch", "1"},
      {kFile, "Bmp2", "file", "D:\\pictures\\sky.bmp"},
      {kFile, "Bmp2", "Tile", "1"},
      {kFile, "Bmp2", "Stretch", "0"},
      {kFile, "Bmp3", "file", ""},
      {kFile, "Bmp3", "Tile", "0"},
      {kFile, "Bmp3", "Stretch", "0"},
      {kFile, "Bmp4", "file", "D:\\pictures\\stars.jpg"},
      {kFile, "Bmp4", "Tile", "0"},
      {kFile, "Bmp4", "Stretch", "1"},
      {kFile, "Exec", "File", "C:\\tools\\clock.exe"},
      {kFile, "Exec", "Option", "-start"},
  };
  EXPECT_EQ(profile.writes, expected);
  EXPECT_EQ(profile.files[kFile],
            "[Bmp1]\r\nfile=D:\\pictures\\dawn.jpg\r\nTile=0\r\nStretch=1\r\n"
            "[Bmp2]\r\nfile=D:\\pictures\\sky.bmp\r\nTile=1\r\nStretch=0\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\n"
            "[Bmp4]\r\nfile=D:\\pictures\\stars.jpg\r\nTile=0\r\nStretch=1\r\n"
            "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n");
  const Settings& s = store.settings();
  EXPECT_EQ(s.Slots[0].ImagePath, "D:\\pictures\\dawn.jpg");
  EXPECT_TRUE(s.Slots[0].Stretch);
  EXPECT_EQ(s.Slots[1].Tile, 1);
  EXPECT_EQ(s.Slots[3].StartMinutes, 1140);
  EXPECT_EQ(s.Companion.Option, "-start");
}

TEST_F(SettingsStoreTest, SaveKeepsHandEditedStartTimesAndReadsThemIn) {
  profile.files[kFile] = "[Bmp3]\r\nfile=old\r\nTile=2\r\nSTime=1000\r\n";
  store.SaveSettings(SampleEdit());
  EXPECT_NE(profile.files[kFile].find("[Bmp3]\r\nfile=\r\nTile=0\r\nSTime=1000\r\nStretch=0\r\n"),
            std::string::npos);
  EXPECT_EQ(store.settings().Slots[2].StartMinutes, 1000);
  EXPECT_EQ(store.settings().Slots[2].Tile, 0);
}

TEST_F(SettingsStoreTest, ARefusedWriteStopsTheSaveAndKeepsTheSettings) {
  LoadFrom("[Bmp1]\r\nfile=before\r\n");
  const Settings before = store.settings();
  profile.refuseWrite = 3;
  try {
    store.SaveSettings(SampleEdit());
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), IniCannotWrite(kFile).Message());
  }
  EXPECT_EQ(profile.writes.size(), 3u);
  EXPECT_EQ(profile.files[kFile], "[Bmp1]\r\nfile=D:\\pictures\\dawn.jpg\r\nTile=0\r\n");
  EXPECT_EQ(store.settings(), before);
}

TEST_F(SettingsStoreTest, TheFolderIsAskedAfreshAtEveryLoadAndSave) {
  store.LoadSettings();
  process.dir = "D:\\moved\\";
  store.SaveSettings(SampleEdit());
  EXPECT_EQ(profile.writes.front().file, "D:\\moved\\tapesto.ini");
  EXPECT_EQ(store.ProgramDir(), "D:\\moved\\");
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "D:\\pictures\\dawn.jpg");
}

TEST_F(SettingsStoreTest, AnOptionQuotedAsAWholeInEitherQuoteReadsBackAsTyped) {
  const struct {
    std::string typed, written;
  } cases[] = {
      {"\"C:\\comp dir\\memo file.txt\"", "\"\"C:\\comp dir\\memo file.txt\"\""},
      {"\"a\" b \"c\"", "\"\"a\" b \"c\"\""},
      {"\"\"", "\"\"\"\""},
      {"'a b'", "\"'a b'\""},
      {"''", "\"''\""},
      {" \"a b\"\t", "\" \"a b\"\t\""},  // the blanks around are kept inside
      {"\t'a' ", "\"\t'a' \""},
      {"'a\"", "'a\""},
      {"-a \"b c\"", "-a \"b c\""},
      {"\"-a\" b", "\"-a\" b"},
      {"\"", "\""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EditedSettings edit = SampleEdit();
    edit.Companion.Option = c.typed;
    profile.writes.clear();
    store.SaveSettings(edit);
    EXPECT_EQ(profile.writes.back().value, c.written) << c.typed;
    EXPECT_EQ(store.settings().Companion.Option, c.typed);
  }
  // A file written before reads as it did: one pair of quotes dropped.
  EXPECT_EQ(LoadFrom("[Exec]\r\nOption=\"C:\\comp dir\\memo file.txt\"\r\n").Companion.Option,
            "C:\\comp dir\\memo file.txt");
}

TEST_F(SettingsStoreTest, WritingTheSettingsInUseGivesAFileWithTheStartTimesThatReadsTheSame) {
  // Before any file: the defaults.
  store.LoadSettings();
  store.WriteSettingsInUse();
  EXPECT_EQ(profile.files[kFile],
            "[Bmp1]\r\nfile=\r\nTile=0\r\nStretch=0\r\nSTime=270\r\n"
            "[Bmp2]\r\nfile=\r\nTile=0\r\nStretch=0\r\nSTime=450\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nSTime=960\r\n"
            "[Bmp4]\r\nfile=\r\nTile=0\r\nStretch=0\r\nSTime=1140\r\n"
            "[Exec]\r\nFile=\r\nOption=\r\n");

  // Values read from a file since deleted are written as they are held: Tile 2 stays 2.
  const Settings held = LoadFrom(
      "[Bmp1]\r\nfile=朝.jpg\r\nTile=2\r\nStretch=-1\r\nSTime=-60\r\n"
      "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=\"\"a b\"\"\r\n");
  profile.files.erase(kFile);
  profile.writes.clear();
  store.WriteSettingsInUse();
  EXPECT_EQ(profile.writes.size(), 18u);
  const std::string morning = "[Bmp1]\r\nfile=朝.jpg\r\nTile=2\r\nStretch=1\r\nSTime=-60\r\n";
  EXPECT_EQ(profile.files[kFile].substr(0, morning.size()), morning);
  store.LoadSettings();
  EXPECT_EQ(store.settings(), held);

  profile.refuseWrite = static_cast<int>(profile.writes.size()) + 1;
  EXPECT_THROW(store.WriteSettingsInUse(), EIniFileException);
}

}  // namespace
}  // namespace tapesto
