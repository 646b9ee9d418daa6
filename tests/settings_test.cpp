/*
 * Runs the settings store against a fake INI profile and a fake program folder. A test puts INI
 * text into the fake's file table and loads it, or hands an edit to a save, then compares the
 * settings in use, the log of writes and the resulting file text. A save ends with the new
 * settings already in use, so the checks after one make no load of their own. The fixture is built
 * anew for each test, but within a test the file table, the write log and the settings carry over
 * from step to step.
 */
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

// The separator at the end is part of the folder: ProgramDir() is expected to give it back, and
// the file name is joined on directly.
const std::string kDir = "C:\\tapesto\\";
const std::string kFile = "C:\\tapesto\\tapesto.ini";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The order of these three matters. Members are constructed top down and destroyed bottom up,
  // and the store keeps looking at the profile and process it was given, so both have to exist
  // before it and outlive it.
  FakeProfile profile;
  FakeProcess process{kDir};
  SettingsStore store{profile, process};

  // Replaces the whole file text, so nothing of an earlier text is left to be read. The result is
  // a copy: a test can hold it and compare it after the store has loaded something else.
  Settings LoadFrom(const std::string& text) {
    profile.files[kFile] = text;
    store.LoadSettings();
    return store.settings();
  }
};

TEST_F(SettingsStoreTest, WithoutAFileEveryValueIsItsDefaultAndNoFileIsMade) {
  store.LoadSettings();
  const Settings& s = store.settings();
  // Minutes after midnight as a fraction of a day: 270 / 1440 is 0.1875 and 450 / 1440 is 0.3125,
  // both exact in binary. The other two are not, so they are written as the same division and
  // compared for equality.
  const double starts[] = {0.1875, 0.3125, 960 / 1440.0, 1140 / 1440.0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Slots[i].ImagePath, "");
    EXPECT_EQ(s.Slots[i].Tile, 0);
    EXPECT_FALSE(s.Slots[i].Stretch);
    EXPECT_EQ(s.Slots[i].StartTime(), starts[i]);
    EXPECT_EQ(s.Slots[i].StartMinutes, kDefaultStartMinutes[i]);
  }
  EXPECT_EQ(s.Companion, CompanionProgram{});
  // A load that created the file would fill the table, and one that wrote a default would leave an
  // entry in the log.
  EXPECT_TRUE(profile.files.empty());
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(store.ProgramDir(), kDir);
  EXPECT_EQ(store.SettingsFile(), kFile);
}

// The bits of the double nearest to minutes / 1440, whatever precision the build's floating
// point unit computes in (the 32-bit build's x87 keeps more bits in its registers).
TEST(DaySlotStartTime, IsTheNearestDoubleToTheMinutesOverADay) {
  // The patterns can be checked by hand: 270 minutes is 0.1875, or 1.5 × 2^-3, which gives the
  // exponent field 0x3fc and a fraction that starts with 8. Starts outside the day are divided
  // like the others, so -60 gives -1/24, and the two int32_t limits show that the division does
  // not overflow.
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
  // Section and key names match in any case ([bmp2], FILE), blanks after a value are dropped, and
  // numbers may be hexadecimal or negative. Words such as "yes" and "true" count as 0. [Bmp2] has
  // no STime, so that slot gets its default of 450, while -60 and 1500 are kept although they lie
  // outside the day.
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
  // -60 / 1440 is -1/24: the start is not wrapped round into the day before.
  EXPECT_EQ(s.Slots[2].StartTime(), -1 / 24.0);
  EXPECT_EQ(s.Slots[3].ImagePath, "");
  EXPECT_EQ(s.Slots[3].Tile, 0);
  EXPECT_FALSE(s.Slots[3].Stretch);
  EXPECT_EQ(s.Slots[3].StartMinutes, 1500);
  EXPECT_GT(s.Slots[3].StartTime(), 1.0);
  EXPECT_EQ(s.Companion, (CompanionProgram{"C:\\tools\\clock.exe", "-start now"}));
}

TEST_F(SettingsStoreTest, InvalidStartTimesGiveTheSlotsDefaults) {
  // A start time counts only if the whole value is a number that fits: 2147483648 is one more than
  // INT32_MAX, and "4:30" must not be cut down to 4 minutes.
  const Settings s = LoadFrom(
      "[Bmp1]\r\nSTime=abc\r\n[Bmp2]\r\nSTime=\r\n[Bmp3]\r\nSTime=2147483648\r\n[Bmp4]\r\nSTime=4:"
      "30\r\n");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s.Slots[i].StartMinutes, kDefaultStartMinutes[i]) << i;
}

TEST_F(SettingsStoreTest, ALoadKeepsNothingOfTheSettingsBefore) {
  LoadFrom(
      "[Bmp1]\r\nfile=a\r\nTile=1\r\nStretch=1\r\nSTime=1\r\n[Exec]\r\nFile=x\r\nOption=y\r\n");
  // The first load gave nearly every field a value of its own, so one that the second load failed
  // to reset shows up when the whole struct is compared.
  Settings defaults;
  for (size_t i = 0; i < 4; ++i) defaults.Slots[i].StartMinutes = kDefaultStartMinutes[i];
  EXPECT_EQ(LoadFrom(""), defaults);
}

TEST_F(SettingsStoreTest, SaveWritesEachSlotsPositionBesideTheOlderFlagsInOrderThenLoads) {
  store.SaveSettings(SampleEdit());
  using W = FakeProfile::Write;
  // The list is exact, so an extra write fails as well: four slots with four keys each and two for
  // the companion program make 18. The sample edit leads to no STime, Sun or [Place] line.
  const std::vector<W> expected = {
      {kFile, "Bmp1", "file", "D:\\pictures\\dawn.jpg"},
      {kFile, "Bmp1", "Tile", "0"},
      {kFile, "Bmp1", "Stretch", "1"},
      {kFile, "Bmp1", "Position", "stretch"},
      {kFile, "Bmp2", "file", "D:\\pictures\\sky.bmp"},
      {kFile, "Bmp2", "Tile", "1"},
      {kFile, "Bmp2", "Stretch", "0"},
      {kFile, "Bmp2", "Position", "tile"},
      {kFile, "Bmp3", "file", ""},
      {kFile, "Bmp3", "Tile", "0"},
      {kFile, "Bmp3", "Stretch", "0"},
      {kFile, "Bmp3", "Position", "center"},
      {kFile, "Bmp4", "file", "D:\\pictures\\stars.jpg"},
      {kFile, "Bmp4", "Tile", "0"},
      {kFile, "Bmp4", "Stretch", "1"},
      {kFile, "Bmp4", "Position", "fill"},
      {kFile, "Exec", "File", "C:\\tools\\clock.exe"},
      {kFile, "Exec", "Option", "-start"},
  };
  EXPECT_EQ(profile.writes, expected);
  EXPECT_EQ(profile.files[kFile],
            "[Bmp1]\r\nfile=D:\\pictures\\dawn.jpg\r\nTile=0\r\nStretch=1\r\nPosition=stretch\r\n"
            "[Bmp2]\r\nfile=D:\\pictures\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
            "[Bmp4]\r\nfile=D:\\pictures\\stars.jpg\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n"
            "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n");
  const Settings& s = store.settings();
  EXPECT_EQ(s.Slots[0].ImagePath, "D:\\pictures\\dawn.jpg");
  EXPECT_TRUE(s.Slots[0].Stretch);
  EXPECT_EQ(s.Slots[1].Tile, 1);
  // The saved file has no STime, so this is the fourth slot's default, filled in when the save
  // read the file back.
  EXPECT_EQ(s.Slots[3].StartMinutes, 1140);
  EXPECT_EQ(s.Companion.Option, "-start");
}

TEST_F(SettingsStoreTest, SaveKeepsHandEditedStartTimesAndReadsThemIn) {
  profile.files[kFile] = "[Bmp3]\r\nfile=old\r\nTile=2\r\nSTime=1000\r\n";
  store.SaveSettings(SampleEdit());
  // Keys already there are replaced where they stand and new ones go to the end of the section,
  // which is why STime ends up between Tile and Stretch. Only this stretch is searched for, since
  // the save adds other sections after it.
  EXPECT_NE(profile.files[kFile].find("[Bmp3]\r\nfile=\r\nTile=0\r\nSTime=1000\r\nStretch=0\r\n"),
            std::string::npos);
  EXPECT_EQ(store.settings().Slots[2].StartMinutes, 1000);
  EXPECT_EQ(store.settings().Slots[2].Tile, 0);
}

TEST_F(SettingsStoreTest, ARefusedWriteStopsTheSaveAndKeepsTheSettings) {
  LoadFrom("[Bmp1]\r\nfile=before\r\n");
  const Settings before = store.settings();
  // Counts from 1, and the load above wrote nothing, so the refused write is the first slot's
  // Stretch.
  profile.refuseWrite = 3;
  // Caught by hand so that the message can be compared too. FAIL() leaves the test if nothing was
  // thrown.
  try {
    store.SaveSettings(SampleEdit());
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), IniCannotWrite(kFile).Message());
  }
  // The refused attempt is logged as well, hence 3 entries but only two changed lines in the file.
  // Those two are not rolled back, while the settings in use stay as they were before the save.
  EXPECT_EQ(profile.writes.size(), 3u);
  EXPECT_EQ(profile.files[kFile], "[Bmp1]\r\nfile=D:\\pictures\\dawn.jpg\r\nTile=0\r\n");
  EXPECT_EQ(store.settings(), before);
}

TEST_F(SettingsStoreTest, TheFolderIsAskedAfreshAtEveryLoadAndSave) {
  store.LoadSettings();
  // The store must not remember the folder from the load above: the save has to go to the new one,
  // and the settings then in use come from the file there.
  process.dir = "D:\\moved\\";
  store.SaveSettings(SampleEdit());
  EXPECT_EQ(profile.writes.front().file, "D:\\moved\\tapesto.ini");
  EXPECT_EQ(store.ProgramDir(), "D:\\moved\\");
  EXPECT_EQ(store.settings().Slots[0].ImagePath, "D:\\pictures\\dawn.jpg");
}

TEST_F(SettingsStoreTest, AnOptionQuotedAsAWholeInEitherQuoteReadsBackAsTyped) {
  // Reading drops one pair of quotes around the whole value, so an option that starts and ends
  // with the same quote, blanks aside, is written inside an extra pair of double quotes: 'a b'
  // becomes "'a b'". That goes for "a" b "c" too, whose outer quotes are no pair but would be
  // dropped as one. With different ends, or a lone quote, nothing would be dropped and nothing is
  // added.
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
    // The log grows over the rounds. Option is the last key this edit writes, so back() is the
    // value of interest.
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
  // Unlike a save of an edit, this also writes each start time and the place, and it takes the
  // flags as they are held instead of deriving them from the position. That is why Stretch=0
  // stands beside Position=fill here, where a save of the same position writes Stretch=1.
  store.WriteSettingsInUse();
  EXPECT_EQ(profile.files[kFile],
            "[Bmp1]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=270\r\n"
            "[Bmp2]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=450\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=960\r\n"
            "[Bmp4]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=fill\r\nSTime=1140\r\n"
            "[Exec]\r\nFile=\r\nOption=\r\n"
            "[Place]\r\nLatitude=35.6895\r\nLongitude=139.6917\r\n");

  // Values read from a file since deleted are written as they are held: Tile 2 stays 2.
  const Settings held = LoadFrom(
      "[Bmp1]\r\nfile=朝.jpg\r\nTile=2\r\nStretch=-1\r\nSTime=-60\r\nSun=SET-30\r\n"
      "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=\"\"a b\"\"\r\n"
      "[Place]\r\nLatitude=-33.8688\r\nLongitude=151.2093\r\n");
  profile.files.erase(kFile);
  profile.writes.clear();
  store.WriteSettingsInUse();
  // Five keys for each of four slots, one Sun, two for the companion program and two for the
  // place: 20 + 1 + 2 + 2 = 25.
  EXPECT_EQ(profile.writes.size(), 25u);
  // Spelling is made uniform while the meaning stays: Stretch=-1 comes back as 1 and SET-30 as
  // set-30. Position=stretch follows from the flags, as Tile=2 does not tile. The rest of the file
  // is covered by the reload below, which must equal what was held.
  const std::string morning =
      "[Bmp1]\r\nfile=朝.jpg\r\nTile=2\r\nStretch=1\r\nPosition=stretch\r\nSTime=-60\r\n"
      "Sun=set-30\r\n";
  EXPECT_EQ(profile.files[kFile].substr(0, morning.size()), morning);
  store.LoadSettings();
  EXPECT_EQ(store.settings(), held);

  // The refusal goes by the length of the log: 25 entries stand there, so 26 hits the first write
  // of the next call.
  profile.refuseWrite = static_cast<int>(profile.writes.size()) + 1;
  EXPECT_THROW(store.WriteSettingsInUse(), EIniFileException);
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

TEST_F(SettingsStoreTest, SunStartsAndThePlaceAreReadAndBadOnesIgnored) {
  // Sun and STime are read independently, so a slot can hold both. An offset of 720 minutes is the
  // last one accepted; with 721 the whole Sun value is dropped, not clamped, and STime stays in
  // force.
  const Settings s = LoadFrom(
      "[Bmp1]\r\nSun=rise\r\n[Bmp2]\r\nSTime=500\r\nSun=SET-60\r\n"
      "[Bmp3]\r\nSun=dusk+720\r\n[Bmp4]\r\nSTime=1200\r\nSun=dawn+721\r\n"
      "[Place]\r\nLatitude=-33.8688\r\nLongitude=151.2093\r\n");
  EXPECT_EQ(s.Slots[0].Sun, (SunStart{SunEvent::Rise, 0}));
  EXPECT_EQ(s.Slots[0].StartMinutes, 270);  // serves on a day without sunrise
  EXPECT_EQ(s.Slots[1].Sun, (SunStart{SunEvent::Set, -60}));
  EXPECT_EQ(s.Slots[1].StartMinutes, 500);
  EXPECT_EQ(s.Slots[2].Sun, (SunStart{SunEvent::Dusk, 720}));
  EXPECT_EQ(s.Slots[3].Sun, std::nullopt);  // beyond ±720: the clock time holds
  EXPECT_EQ(s.Slots[3].StartMinutes, 1200);
  EXPECT_EQ(s.Location, (Place{-33.8688, 151.2093}));

  // The form is one of four words in any case, then optionally a sign with digits and nothing
  // after them. A sign without digits, a blank or a unit makes the whole value unreadable.
  struct Case {
    const char* text;
    std::optional<SunStart> read;
  } cases[] = {
      {"dawn", SunStart{SunEvent::Dawn, 0}},
      {"Dusk-5", SunStart{SunEvent::Dusk, -5}},
      {"set+0", SunStart{SunEvent::Set, 0}},
      {"rise-720", SunStart{SunEvent::Rise, -720}},
      {"", std::nullopt},
      {"rise+", std::nullopt},
      {"rise 30", std::nullopt},
      {"rise+30m", std::nullopt},
      {"sunrise", std::nullopt},
      {"rise+99999", std::nullopt},
      {"日の出", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSunValue(c.text), c.read) << c.text;
}

TEST_F(SettingsStoreTest, APlaceThatCannotBeReadIsTokyoKeyByKey) {
  // A default Place is Tokyo, 35.6895 and 139.6917, and either coordinate can fall back to it
  // alone: "-12.5" with "nan" keeps the latitude and replaces only the longitude.
  const Place tokyo;
  // The limits are inclusive and apply to the nearest double, not to the digits. Doubles just
  // above 90 lie about 1.4e-14 apart, so 90.000000000000000000001 becomes exactly 90 and passes,
  // while 90.00000000000001 becomes the next double up and is refused. Decimal commas and
  // exponents are refused too.
  struct Case {
    const char* latitude;
    const char* longitude;
    Place read;
  } cases[] = {
      {"43.0642", "141.3469", {43.0642, 141.3469}},
      {"+51.5", "-0.1276", {51.5, -0.1276}},
      {"90", "-180", {90, -180}},
      {"90.0001", "180.5", tokyo},
      {"35,5", "1e2", tokyo},
      {"north", "", tokyo},
      {"-12.5", "nan", {-12.5, tokyo.Longitude}},
      // Any number of digits, as a hand edit or another program writes them.
      {"43.064200000000000000", "141.34690000000000000001", {43.0642, 141.3469}},
      {"0000000000000000000043.0642", "-000.00000000000000000001", {43.0642, -1e-20}},
      {"89.999999999999999999999", "179.99999999999999999999999", {90, 180}},
      {"90.000000000000000000001", "180.00000000000000000000001", {90, 180}},
      {"90.00000000000001000000", "180.0000000000001000000", tokyo},
  };
  for (const Case& c : cases) {
    const Settings s = LoadFrom(std::string("[Place]\r\nLatitude=") + c.latitude +
                                "\r\nLongitude=" + c.longitude + "\r\n");
    EXPECT_EQ(s.Location, c.read) << c.latitude << " " << c.longitude;
  }
  // Rounded to four decimals, with trailing zeros and a bare point cut off. A small negative value
  // that rounds to zero must not come out as "-0".
  EXPECT_EQ(DegreesText(35.6895), "35.6895");
  EXPECT_EQ(DegreesText(-33.86882), "-33.8688");
  EXPECT_EQ(DegreesText(135.0), "135");
  EXPECT_EQ(DegreesText(-0.00001), "0");
  EXPECT_EQ(DegreesText(0.5), "0.5");
}

// The bytes of the file after a save of the dialog's values with the starts and place given.
TEST_F(SettingsStoreTest, SavingWritesOnlyTheStartsAndThePlaceThatChange) {
  // Each slot starts from a different state: a clock time, a sun start, a Sun that cannot be read,
  // and neither key. There is no [Place] section.
  const std::string before =
      "[Bmp1]\r\nfile=a.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSTime=300\r\n"
      "[Bmp2]\r\nfile=b.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=rise+30\r\n"
      "[Bmp3]\r\nfile=c.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=bad\r\n"
      "[Bmp4]\r\nfile=d.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
      "[Exec]\r\nFile=\r\nOption=\r\n";
  // An absent start or place means the user left it alone, and its lines must then stay as they
  // are, even Sun=bad.
  auto edited = [](std::optional<SlotStart> s1, std::optional<SlotStart> s2,
                   std::optional<SlotStart> s3, std::optional<SlotStart> s4,
                   std::optional<Place> place) {
    EditedSettings e;
    e.Slots[0] = {"a.jpg", Position::Center, s1};
    e.Slots[1] = {"b.jpg", Position::Center, s2};
    e.Slots[2] = {"c.jpg", Position::Center, s3};
    e.Slots[3] = {"d.jpg", Position::Center, s4};
    e.Location = place;
    return e;
  };
  // The 0 is only a filler: with a sun event given, the minutes are not written, so no case may
  // end up with STime=0 from here.
  const SlotStart rise30{0, SunStart{SunEvent::Rise, 30}};
  // A start is compared with what the slot has in use, defaults included: 1140 for the fourth slot
  // adds no line, 0 adds STime=0. The place is compared with what the file says, so Tokyo's
  // longitude is written where the key is missing. Going back to a clock time removes Sun,
  // readable or not.
  struct Case {
    const char* what;
    EditedSettings edit;
    std::string after;
  } cases[] = {
      {"nothing touched: no new line",
       edited(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt), before},
      {"the same values given again: no new line",
       edited(SlotStart{300, {}}, rise30, std::nullopt, SlotStart{1140, {}}, std::nullopt), before},
      {"Tokyo given where the file names no place: the user's own, written",
       edited(std::nullopt, std::nullopt, std::nullopt, std::nullopt, Place{}),
       before + "[Place]\r\nLatitude=35.6895\r\nLongitude=139.6917\r\n"},
      {"clock times: STime where it differs, any Sun taken out",
       edited(SlotStart{301, {}}, SlotStart{450, {}}, SlotStart{960, {}}, SlotStart{0, {}},
              std::nullopt),
       "[Bmp1]\r\nfile=a.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSTime=301\r\n"
       "[Bmp2]\r\nfile=b.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
       "[Bmp3]\r\nfile=c.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
       "[Bmp4]\r\nfile=d.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSTime=0\r\n"
       "[Exec]\r\nFile=\r\nOption=\r\n"},
      {"sun starts: Sun where it differs, STime kept; the place's values the file lacks",
       edited(SlotStart{0, SunStart{SunEvent::Dawn, -15}}, rise30,
              SlotStart{0, SunStart{SunEvent::Set, 0}}, SlotStart{0, SunStart{SunEvent::Dusk, 720}},
              Place{43.0642, 139.6917}),
       "[Bmp1]\r\nfile=a.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSTime=300\r\nSun=dawn-"
       "15\r\n"
       "[Bmp2]\r\nfile=b.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=rise+30\r\n"
       "[Bmp3]\r\nfile=c.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=set\r\n"
       "[Bmp4]\r\nfile=d.jpg\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=dusk+720\r\n"
       "[Exec]\r\nFile=\r\nOption=\r\n[Place]\r\nLatitude=43.0642\r\nLongitude=139.6917\r\n"},
  };
  for (const Case& c : cases) {
    // Put back each round, as otherwise a case would start from the lines the one before had
    // saved.
    profile.files[kFile] = before;
    store.SaveSettings(c.edit);
    EXPECT_EQ(profile.files[kFile], c.after) << c.what;
  }
  // What was saved is what is in use.
  EXPECT_EQ(store.settings().Slots[0].Sun, (SunStart{SunEvent::Dawn, -15}));
  EXPECT_EQ(store.settings().Location, (Place{43.0642, 139.6917}));
  // The place key by key: only the one that differs.
  profile.files[kFile] = "[Place]\r\nLatitude=35\r\nLongitude=135\r\n";
  // The latitude matches and its line stays. The "[" at the end of the expected text shows that
  // the section got no further lines before the next one begins.
  store.SaveSettings(
      edited(std::nullopt, std::nullopt, std::nullopt, std::nullopt, Place{35, 136}));
  EXPECT_TRUE(profile.files[kFile].starts_with("[Place]\r\nLatitude=35\r\nLongitude=136\r\n["));
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

TEST_F(SettingsStoreTest, APositionIsReadAsWrittenOrFromTheOlderFlags) {
  // A readable Position decides. Failing that, Tile=1 wins over Stretch, then any other number
  // than 0 in Stretch gives Stretch. If neither applies, one of the three keys being present, even
  // empty, means Center, and only a section with none of them gives Fill.
  const struct {
    const char* section;
    Position position;
  } cases[] = {
      {"", Position::Fill},  // a new file: none of the three keys
      {"file=a.jpg\r\nSTime=300\r\n", Position::Fill},
      {"Tile=1\r\n", Position::Tile},
      {"Tile=1\r\nStretch=1\r\n", Position::Tile},
      {"Tile=2\r\nStretch=1\r\n", Position::Stretch},
      {"Stretch=-1\r\n", Position::Stretch},
      {"Tile=0\r\nStretch=0\r\n", Position::Center},
      {"Tile=\r\n", Position::Center},
      {"Position=FIT\r\n", Position::Fit},
      {"Tile=1\r\nStretch=0\r\nPosition=span\r\n", Position::Span},
      {"Tile=0\r\nStretch=1\r\nPosition=fill\r\n", Position::Fill},
      {"Tile=1\r\nPosition=middle\r\n", Position::Tile},  // unreadable: the flags say it
      {"Position=\r\n", Position::Center},
  };
  for (const auto& c : cases) {
    const Settings s = LoadFrom(std::string("[Bmp3]\r\n") + c.section);
    EXPECT_EQ(s.Slots[2].Position, c.position) << c.section;
  }
}

TEST_F(SettingsStoreTest, EveryPositionSavedReadsBackAndLeavesTheNearestFlags) {
  // The two flags can tell just three cases apart, so Fill, Fit, Stretch and Span share Stretch=1
  // and only the Position line keeps them distinct on reading.
  const struct {
    Position position;
    const char* lines;
  } cases[] = {
      {Position::Fill, "Tile=0\r\nStretch=1\r\nPosition=fill\r\n"},
      {Position::Fit, "Tile=0\r\nStretch=1\r\nPosition=fit\r\n"},
      {Position::Stretch, "Tile=0\r\nStretch=1\r\nPosition=stretch\r\n"},
      {Position::Tile, "Tile=1\r\nStretch=0\r\nPosition=tile\r\n"},
      {Position::Center, "Tile=0\r\nStretch=0\r\nPosition=center\r\n"},
      {Position::Span, "Tile=0\r\nStretch=1\r\nPosition=span\r\n"},
  };
  for (const auto& c : cases) {
    // Without this the next save would replace the lines in place, and the order checked below
    // would come from the first round.
    profile.files.erase(kFile);
    EditedSettings edit;
    for (auto& slot : edit.Slots) slot.Position = c.position;
    store.SaveSettings(edit);
    const std::string morning = std::string("[Bmp1]\r\nfile=\r\n") + c.lines;
    EXPECT_EQ(profile.files[kFile].substr(0, morning.size()), morning) << c.lines;
    for (const DaySlot& slot : store.settings().Slots) EXPECT_EQ(slot.Position, c.position);
  }
}

}  // namespace
}  // namespace tapesto
