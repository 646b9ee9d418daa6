// Windows' light or dark mode with the slots: the "Dark" key, the values written for a slot,
// and the occasions on which the running program writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/errors.h"
#include "base/ini_text.h"
#include "core/settings.h"
#include "core/theme.h"
#include "tests/support/fake_program.h"
#include "ui/headless_ui.h"

namespace tapesto {
namespace {

// The key under which the fake profile keeps the settings file. The tests fill and read this
// entry, and the program under test loads and saves the same one.
const std::string kIni = "C:\\tapesto\\tapesto.ini";

// The files of the cases: four slots, then the lines given ("[Bmp4]\r\nDark=1\r\n") set
// into their sections.
std::string SlotsFile(const std::string& lines) {
  // The base has only a section and a "file" line per slot, so start times and "Dark" are absent
  // unless the caller gives them.
  std::string text;
  for (int slot = 1; slot <= 4; ++slot)
    text +=
        "[Bmp" + std::to_string(slot) + "]\r\nfile=C:\\img\\" + std::to_string(slot) + ".bmp\r\n";
  std::string section;
  size_t at = 0;
  // Each line given must end in "\r\n" and none may be empty: the end is looked up without a check
  // for a last line without one, and front() needs a character.
  while (at < lines.size()) {
    const size_t end = lines.find("\r\n", at);
    const std::string line = lines.substr(at, end - at);
    at = end + 2;
    if (line.front() == '[') {
      // Drops both brackets: "[Bmp4]" has six characters, so substr(1, 4) gives "Bmp4". The
      // section holds for the lines after it until the next header.
      section = line.substr(1, line.size() - 2);
    } else {
      const size_t equals = line.find('=');
      // The value goes into the section that is already there, so "[Bmp4]\r\nDark=1\r\n" adds a
      // line to the fourth slot instead of a second [Bmp4].
      text = IniSetValue(text, section, line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return text;
}

// Reading comes first: a number other than 0 counts as checked ("2"), while "yes", an empty value
// and a missing line do not. Saving is then compared with the text of the file, because an
// unchecked box and a missing line read alike but must not be written alike.
TEST(DarkKey, IsReadPerSlotAndSavedOnlyWhereItDiffersFromTheFile) {
  FakeProgram program;
  const struct {
    const char* file;
    std::array<bool, 4> dark;
  } reads[] = {
      {"", {false, false, false, false}},
      {"[Bmp4]\r\nDark=1\r\n", {false, false, false, true}},
      {"[Bmp1]\r\nDark=0\r\n[Bmp2]\r\nDark=2\r\n[Bmp3]\r\nDark=yes\r\n[Bmp4]\r\nDark=\r\n",
       {false, true, false, false}},
  };
  // One program serves all the cases, so a flag left over from the load before would show up in
  // the next one.
  for (const auto& c : reads) {
    program.profile.files[kIni] = SlotsFile(c.file);
    program.settings.LoadSettings();
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(program.settings.settings().Slots[i].Dark, c.dark[i]) << c.file << " slot " << i;
  }

  // nullopt stands for a box the edit says nothing about, which differs from false. The night is
  // Slots[3] and noon Slots[1], as the array counts from 0 and the sections from 1.
  auto edited = [](std::optional<bool> night, std::optional<bool> noon) {
    EditedSettings e;
    for (int slot = 0; slot < 4; ++slot)
      e.Slots[slot] = {"C:\\img\\" + std::to_string(slot + 1) + ".bmp", Position::Fill};
    e.Slots[3].Dark = night;
    e.Slots[1].Dark = noon;
    return e;
  };
  // What a save writes for Position::Fill. It precedes "Dark" in the expected text, so the order
  // of the lines is checked too.
  const std::string saved = "Tile=0\r\nStretch=1\r\nPosition=fill\r\n";
  auto slotText = [&](int slot, const char* extra) {
    return "[Bmp" + std::to_string(slot) + "]\r\nfile=C:\\img\\" + std::to_string(slot) +
           ".bmp\r\n" + saved + extra;
  };
  const struct {
    const char* what;
    const char* before;  // the night's lines before the save
    EditedSettings edit;
    const char* night;  // the night's lines after it
    const char* noon;
  } saves[] = {
      {"unchecked, none in the file: no new line", "", edited(false, false), "", ""},
      {"left out: the file's kept", "Dark=1\r\n", edited(std::nullopt, std::nullopt), "Dark=1\r\n",
       ""},
      {"the same given again", "Dark=1\r\n", edited(true, false), "Dark=1\r\n", ""},
      {"checked", "", edited(true, std::nullopt), "Dark=1\r\n", ""},
      {"unchecked where the file says it", "Dark=1\r\n", edited(false, true), "Dark=0\r\n",
       "Dark=1\r\n"},
      {"a value the file reads as unchecked", "Dark=x\r\n", edited(false, std::nullopt),
       "Dark=x\r\n", ""},
  };
  // The file starts with [Bmp4] alone, so the save has to add the other sections behind it. For
  // "unchecked where the file says it", the night goes from Dark=1 to Dark=0, and noon, which had
  // no section, gets Dark=1.
  for (const auto& c : saves) {
    program.profile.files[kIni] = slotText(4, c.before);
    program.settings.SaveSettings(c.edit);
    const std::string& file = program.profile.files[kIni];
    // Everything before [Bmp1] is the night's section. Comparing it whole catches a doubled or
    // moved "Dark" line as well as a wrong value.
    EXPECT_EQ(file.substr(0, file.find("[Bmp1]")), slotText(4, c.night)) << c.what;
    // Joining the noon text to the "[Bmp3]" header leaves no room for an extra line: an unwanted
    // Dark=0 at noon would break the match.
    EXPECT_NE(file.find(slotText(2, c.noon) + "[Bmp3]"), std::string::npos) << c.what << "\n"
                                                                            << file;
  }
}

// The file is erased between loading and writing, so the flag can come only from the settings in
// memory. STime=960 is 16:00 in minutes (16 * 60), the third slot's start, which ties the Dark=1
// after it to that slot.
TEST(DarkKey, TheSettingsInUseWriteItOnlyForASlotThatSaysIt) {
  FakeProgram program;
  program.profile.files[kIni] = SlotsFile("[Bmp3]\r\nDark=1\r\n");
  program.settings.LoadSettings();
  program.profile.files.erase(kIni);
  program.settings.WriteSettingsInUse();
  const std::string& file = program.profile.files[kIni];
  EXPECT_NE(file.find("STime=960\r\nDark=1\r\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("Dark=0"), std::string::npos) << file;
}

// Windows 10 1903 and later (both values), 1607 to 1809 (the apps' alone), and before 10.
constexpr ThemeValues kLight{1, 1}, kDark{0, 0}, kAppsLight{1, std::nullopt},
    kNone{std::nullopt, std::nullopt};

// Each case gives the values before, the slot that begins and the calls expected. A value is
// written only if it exists and differs from what the slot wants; the apps' value goes first and
// one notice follows the writes. With {2, 1} at a light noon, 2 becomes 1 and the taskbar's 1 is
// left alone.
TEST(ThemeChanger, WritesWhatDiffersForTheSlotAndAnnouncesOnlyAWrite) {
  const struct {
    const char* what;
    const char* darkLines;
    int slot;
    ThemeValues before;
    std::vector<std::string> log;
    ThemeValues after;
  } cases[] = {
      {"no slot says it: never read", "", 4, kLight, {}, kLight},
      {"every slot says 0", "[Bmp1]\r\nDark=0\r\n[Bmp4]\r\nDark=0\r\n", 4, kDark, {}, kDark},
      {"the night",
       "[Bmp4]\r\nDark=1\r\n",
       4,
       kLight,
       {"ThemeWrite AppsUseLightTheme=0", "ThemeWrite SystemUsesLightTheme=0", "ThemeAnnounce"},
       kDark},
      {"noon after a dark night",
       "[Bmp4]\r\nDark=1\r\n",
       2,
       kDark,
       {"ThemeWrite AppsUseLightTheme=1", "ThemeWrite SystemUsesLightTheme=1", "ThemeAnnounce"},
       kLight},
      {"noon, light already", "[Bmp4]\r\nDark=1\r\n", 2, kLight, {}, kLight},
      {"the night, dark already", "[Bmp4]\r\nDark=1\r\n", 4, kDark, {}, kDark},
      {"only the taskbar differs",
       "[Bmp4]\r\nDark=1\r\n",
       4,
       {0, 1},
       {"ThemeWrite SystemUsesLightTheme=0", "ThemeAnnounce"},
       kDark},
      {"before 1903: the apps' alone",
       "[Bmp4]\r\nDark=1\r\n",
       4,
       kAppsLight,
       {"ThemeWrite AppsUseLightTheme=0", "ThemeAnnounce"},
       {0, std::nullopt}},
      {"before 10 1607: nothing", "[Bmp4]\r\nDark=1\r\n", 4, kNone, {}, kNone},
      {"a taskbar value without the apps': nothing",
       "[Bmp4]\r\nDark=1\r\n",
       4,
       {std::nullopt, 1},
       {},
       {std::nullopt, 1}},
      {"a value other than 0 and 1 is set right",
       "[Bmp1]\r\nDark=1\r\n",
       2,
       {2, 1},
       {"ThemeWrite AppsUseLightTheme=1", "ThemeAnnounce"},
       kLight},
  };
  for (const auto& c : cases) {
    FakeProgram program;
    program.profile.files[kIni] = SlotsFile(c.darkLines);
    program.settings.LoadSettings();
    program.themeKey.values = c.before;
    // FollowSlot counts slots from 1, unlike the Slots array.
    program.theme.FollowSlot(c.slot);
    EXPECT_EQ(program.log, c.log) << c.what;
    EXPECT_EQ(program.themeKey.values, c.after) << c.what;
    // Without a slot that says 1 the feature counts as unused, and then the values must not even
    // be read, let alone set to light.
    if (std::string(c.darkLines).find("=1") == std::string::npos) {
      EXPECT_EQ(program.themeKey.reads, 0) << c.what;
    }
  }
}

// A refusal must not cut the work short. The other value is still written and the change
// announced, and only then does the exception leave FollowSlot, so the log is compared after the
// catch.
TEST(ThemeChanger, ARefusedWriteNamesTheKeyAndValueAfterTheOtherValueAndTheNotice) {
  const struct {
    const char* refused;
    std::vector<std::string> log;
  } cases[] = {
      {"AppsUseLightTheme",
       {"ThemeWrite AppsUseLightTheme=0 refused", "ThemeWrite SystemUsesLightTheme=0",
        "ThemeAnnounce"}},
      {"SystemUsesLightTheme",
       {"ThemeWrite AppsUseLightTheme=0", "ThemeWrite SystemUsesLightTheme=0 refused",
        "ThemeAnnounce"}},
  };
  for (const auto& c : cases) {
    FakeProgram program;
    program.profile.files[kIni] = SlotsFile("[Bmp4]\r\nDark=1\r\n");
    program.settings.LoadSettings();
    program.themeKey.refuseWrite = c.refused;
    program.themeKey.refusal = "アクセスが拒否されました";
    try {
      program.theme.FollowSlot(4);
      ADD_FAILURE() << c.refused << ": no error";
    } catch (const ERegistryException& error) {
      EXPECT_EQ(ErrorBoxText(error.Message()),
                "レジストリ キー HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                "Themes\\Personalize に値 \"" +
                    std::string(c.refused) + "\" を書き込めません (アクセスが拒否されました)");
    }
    EXPECT_EQ(program.log, c.log) << c.refused;
  }
}

// The taskbar's value alone is not enough. The values change between calls on one program, so the
// answer has to come from the present state and not from one kept since the start.
TEST(ThemeChanger, IsAvailableWhereTheAppsValueExists) {
  FakeProgram program;
  for (const ThemeValues& values : {kLight, kAppsLight}) {
    program.themeKey.values = values;
    EXPECT_TRUE(program.theme.Available());
  }
  for (const ThemeValues& values : {kNone, ThemeValues{std::nullopt, 1}}) {
    program.themeKey.values = values;
    EXPECT_FALSE(program.theme.Available());
  }
}

// Elapsing this much gives the form's slot check one tick.
constexpr unsigned kTick = TForm1::kSlotInterval;

// The running program with four bitmaps at the default starts (04:30, 07:30, 16:00, 19:00).
class DarkModeProgram : public ::testing::Test, public FakeProgram {
 protected:
  // The base FakeProgram is built before the members and destroyed after them, so the clock that
  // ui points to outlives it. The four pictures are added as files so that a slot finds its bitmap
  // unless a test takes it away.
  DarkModeProgram() : application(ui) {
    ui.clock = &clock;
    profile.files[kIni] = SlotsFile("");
    for (int slot = 1; slot <= 4; ++slot) files.Add("C:\\img\\" + std::to_string(slot) + ".bmp");
  }

  // Changes the file only, not settings already loaded, so the tests call it before Start.
  void SetDark(int slot, const char* value) {
    profile.WriteString(kIni, "Bmp" + std::to_string(slot), "Dark", value);
  }
  // The command line has to be in place before the forms are created, since creating them already
  // applies the present slot: tests look at the wallpaper and theme right after this call.
  void Start(const std::string& commandLine = "tapesto.exe") {
    process.commandLine = commandLine;
    forms = CreateProgramForms(application, Services(), DialogServices());
  }
  // The theme's calls and the wallpaper calls, in order, from the log.
  std::vector<std::string> Calls() const {
    // rfind with position 0 matches only at the beginning of an entry, so it serves as a prefix
    // test. Other entries of the log are dropped and the order of the rest is kept.
    std::vector<std::string> calls;
    for (const std::string& call : log)
      if (call.rfind("Theme", 0) == 0 || call.rfind("SetWallpaper", 0) == 0) calls.push_back(call);
    return calls;
  }
  // Works only after clock.Follow has tied the clock to ui.Now(); otherwise elapsing would not
  // move the time of day.
  void RunTo(int hour, int minute) {
    const LocalTime now = clock.Now();
    int64_t from = now.Hour * 3600000 + now.Minute * 60000 + now.Second * 1000 + now.Millisecond;
    int64_t to = hour * 3600000 + minute * 60000;
    // A time that is not later today means tomorrow. From 19:00 to 04:30 that is 16200000 +
    // 86400000 - 68400000 = 34200000 ms, or nine and a half hours; the present time itself means a
    // full day.
    if (to <= from) to += 86400000;
    ui.Elapse(static_cast<uint64_t>(to - from));
  }

  // The order of declaration matters: application takes ui in the constructor, and the forms,
  // created with application, are destroyed before both.
  HeadlessUi ui;
  Application application;
  ProgramForms forms;
};

TEST_F(DarkModeProgram, ExitAtNightAndAtNoonSetsTheThemeAfterTheWallpaper) {
  SetDark(4, "1");
  clock.Set(22, 0);
  Start("tapesto.exe -EXIT");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "SetWallpaper \"C:\\img\\4.bmp\"", "ThemeWrite AppsUseLightTheme=0",
                         "ThemeWrite SystemUsesLightTheme=0", "ThemeAnnounce"}));
  EXPECT_TRUE(ui.QuitPending());
  EXPECT_TRUE(ui.errorBoxes.empty());
}

// The theme starts out dark, so a program that wrongly brought "light" for its slots would be
// seen. The run from 04:00 to 20:00 passes all four starts.
TEST_F(DarkModeProgram, WithoutADarkSlotTheThemeIsNeverTouched) {
  themeKey.values = kDark;
  clock.Follow([this] { return ui.Now(); });
  clock.Set(4, 0);
  Start();
  RunTo(20, 0);
  forms.Form1->BB2Click(nullptr);
  EXPECT_EQ(themeKey.reads, 0);
  EXPECT_EQ(themeKey.values, kDark);
  EXPECT_EQ(Calls().size(), 6u);  // the night, the four starts and noon by hand
}

TEST_F(DarkModeProgram, EachStartAndAChoiceByHandBringTheSlotsModeAndTheTicksLeaveIt) {
  SetDark(4, "1");
  clock.Follow([this] { return ui.Now(); });
  clock.Set(15, 55);
  Start();
  EXPECT_EQ(themeKey.values, kLight);
  EXPECT_TRUE(Calls().back().starts_with("SetWallpaper")) << "light already: nothing written";

  // The user makes Windows dark by hand in the afternoon: the ticks leave it so until a start.
  themeKey.values = kDark;
  // One tick from 15:59 brings the 16:00 start. The evening is not a dark slot, so the dark set by
  // hand gives way to light there.
  RunTo(15, 59);
  ui.Elapse(kTick);
  EXPECT_EQ(themeKey.values, kLight) << "the evening's start";
  themeKey.values = kDark;
  ui.Elapse(2 * kTick);
  EXPECT_EQ(themeKey.values, kDark) << "ticks without a start";
  // Light is put back by hand so that dark at 19:00 can only come from the start of the night.
  themeKey.values = kLight;
  RunTo(19, 0);
  EXPECT_EQ(themeKey.values, kDark) << "the night's start";
  RunTo(4, 30);
  EXPECT_EQ(themeKey.values, kLight) << "the morning's start";

  // By hand: noon light, the night dark again; the ticks leave the choice alone.
  forms.Form1->BB2Click(nullptr);
  EXPECT_EQ(themeKey.values, kLight);
  ui.Elapse(3 * kTick);
  EXPECT_EQ(themeKey.values, kLight);
  forms.Form1->BB4Click(nullptr);
  EXPECT_EQ(themeKey.values, kDark);
  EXPECT_TRUE(ui.errorBoxes.empty());
}

// Both slots name 3.bmp, so the wallpaper does not change at 19:00 and is not set again. The theme
// must not depend on that call: the log holds one SetWallpaper, from Start, and then the night's
// writes.
TEST_F(DarkModeProgram, ANightWithTheEveningsPictureStillGoesDarkAtItsStart) {
  profile.WriteString(kIni, "Bmp4", "file", "C:\\img\\3.bmp");
  SetDark(4, "1");
  clock.Follow([this] { return ui.Now(); });
  clock.Set(18, 0);
  Start();
  RunTo(19, 0);
  ui.Elapse(1);
  EXPECT_EQ(themeKey.values, kDark);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "SetWallpaper \"C:\\img\\3.bmp\"", "ThemeWrite AppsUseLightTheme=0",
                         "ThemeWrite SystemUsesLightTheme=0", "ThemeAnnounce"}));
}

TEST_F(DarkModeProgram, ARefusedValueIsToldAndTheWallpaperIsAppliedAllTheSame) {
  SetDark(4, "1");
  themeKey.refuseWrite = "AppsUseLightTheme";
  themeKey.refusal = "アクセスが拒否されました";
  clock.Set(22, 0);
  Start("tapesto.exe -EXIT");
  EXPECT_EQ(desktop.wallpaper, "C:\\img\\4.bmp");
  EXPECT_TRUE(forms.Form1->N4->Checked);
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text,
            "レジストリ キー HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
            "Themes\\Personalize に値 \"AppsUseLightTheme\" を書き込めません "
            "(アクセスが拒否されました)");
  // The apps' value was refused and stays 1, while the taskbar's was still written as 0.
  EXPECT_EQ(themeKey.values, (ThemeValues{1, 0}));
  // As for the desktop key's values: the box stops the end.
  EXPECT_FALSE(ui.QuitPending());
}

// Both the picture and the theme fail here, yet only one box appears, with the picture's error.
// {0, 1} shows that the theme was tried all the same: the first value was written and the second
// refused.
TEST_F(DarkModeProgram, APictureThatFailsStillBringsTheModeAndIsTheErrorTold) {
  SetDark(4, "1");
  key.refuseWrite = "TileWallpaper";
  themeKey.refuseWrite = "SystemUsesLightTheme";
  clock.Set(22, 0);
  Start();
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text, "'TileWallpaper' の設定に失敗しました.");
  EXPECT_EQ(themeKey.values, (ThemeValues{0, 1}));
}

// The balloon for the missing picture and the box for a refused value: both are told.
TEST_F(DarkModeProgram, AMissingPictureStillBringsTheModeAndBothAreTold) {
  SetDark(4, "1");
  files.files.erase("C:\\img\\4.bmp");
  themeKey.refuseWrite = "SystemUsesLightTheme";
  clock.Set(22, 0);
  Start();
  EXPECT_EQ(themeKey.values, (ThemeValues{0, 1}));
  size_t balloons = 0;
  // Balloon() adds one for each request that carries a balloon, so other tray requests do not
  // count.
  for (const FakeTrayShell::Request& request : tray.requests) balloons += request.Balloon();
  EXPECT_EQ(balloons, 1u);
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_NE(ui.errorBoxes[0].Text.find("\"SystemUsesLightTheme\""), std::string::npos);
}

// The picture put back is applied by the next tick, within its slot: the mode the user chose
// meanwhile stays.
TEST_F(DarkModeProgram, APicturePutBackLeavesTheModeAsTheUserHasIt) {
  SetDark(4, "1");
  files.files.erase("C:\\img\\4.bmp");
  clock.Follow([this] { return ui.Now(); });
  clock.Set(22, 0);
  Start();
  EXPECT_EQ(themeKey.values, kDark);
  // Stands for the user's own switch to light while the picture was missing. The tick that finds
  // the file again sets the wallpaper but is no start of a slot.
  themeKey.values = kLight;
  files.Add("C:\\img\\4.bmp");
  ui.Elapse(kTick);
  EXPECT_EQ(desktop.wallpaper, "C:\\img\\4.bmp");
  EXPECT_EQ(themeKey.values, kLight);
}

TEST_F(DarkModeProgram, APictureMadeAgainForAChangedDisplayLeavesTheMode) {
  constexpr unsigned kDisplayChange = 0x007E;
  for (const char* section : {"Bmp1", "Bmp2", "Bmp3", "Bmp4"})
    profile.WriteString(kIni, section, "Position", "fill");
  SetDark(4, "1");
  codec.pictures["C:\\img\\4.bmp"] = Picture{2, 1, {1, 2, 3, 4, 5, 6}};
  desktop.display.WindowsMajor = 5;  // XP: a filled picture is made for the monitor
  desktop.display.WindowsMinor = 1;
  clock.Set(22, 0);
  Start();
  themeKey.values = kLight;  // changed by the user
  // Post only queues the message; ProcessMessages delivers it to the form.
  ui.Post(forms.Form1->Handle(), kDisplayChange, 32, 0);
  ui.ProcessMessages();
  // The theme follows the wallpaper when a slot begins, so a SetWallpaper as the last call also
  // shows that no theme write came after it.
  EXPECT_EQ(Calls().back(), "SetWallpaper \"C:\\tapesto\\tapesto.bmp\"");
  EXPECT_EQ(themeKey.values, kLight);
}

// OK with the present slot's ダークモード changed and nothing else: the theme follows at once,
// the picture is not applied again.
TEST_F(DarkModeProgram, OkWithThePresentSlotsModeChangedBringsTheModeAlone) {
  // The morning's flag turns the feature on while the night stays light, so the click on the
  // night's box is the one change that OK has to act on.
  SetDark(1, "1");
  clock.Set(22, 0);
  Start();
  EXPECT_EQ(themeKey.values, kLight);
  const size_t before = Calls().size();
  TsgForm* sg = forms.sgForm;
  sg->Show();
  ui.ClickCheckBox(sg->DK4yoru->Handle());
  ui.ClickButton(sg->BitBtn8->Handle());
  ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
  EXPECT_EQ(themeKey.values, kDark);
  EXPECT_EQ(Calls().size(), before + 3) << "two values and the notice, no wallpaper";

  // Every box cleared: the theme is left as it is from then on, also at a slot's start.
  sg->Show();
  // Clearing both boxes leaves no dark slot, so neither OK nor the noon button touches the theme,
  // and it stays dark. The file gets "0" where it said "1", while noon, which never had the line,
  // gets none.
  ui.ClickCheckBox(sg->DK1asa->Handle());
  ui.ClickCheckBox(sg->DK4yoru->Handle());
  ui.ClickButton(sg->BitBtn8->Handle());
  forms.Form1->BB2Click(nullptr);
  EXPECT_EQ(themeKey.values, kDark);
  EXPECT_EQ(IniFindValue(profile.files[kIni], "Bmp1", "Dark"), "0");
  EXPECT_EQ(IniFindValue(profile.files[kIni], "Bmp4", "Dark"), "0");
  EXPECT_EQ(IniFindValue(profile.files[kIni], "Bmp2", "Dark"), std::nullopt);
}

TEST_F(DarkModeProgram, TheDialogShowsEachSlotsBoxAndOkWritesOnlyWhatChanged) {
  SetDark(3, "1");
  Start();
  TsgForm* sg = forms.sgForm;
  CheckBox* boxes[] = {sg->DK1asa, sg->DK2hiru, sg->DK3yuu, sg->DK4yoru};
  sg->Show();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->Checked(), i == 2) << i;
  EXPECT_EQ(sg->Label15->Caption(), "");
  const std::string before = profile.files[kIni];
  // OK without a change: the three unchecked slots have no "Dark" line and must not gain a Dark=0.
  ui.ClickButton(sg->BitBtn8->Handle());
  EXPECT_EQ(profile.files[kIni].find("Dark=0"), std::string::npos) << profile.files[kIni];
  sg->Show();
  ui.ClickCheckBox(sg->DK2hiru->Handle());
  ui.ClickButton(sg->BitBtn8->Handle());
  EXPECT_EQ(IniFindValue(profile.files[kIni], "Bmp2", "Dark"), "1");
  // OK has to update the settings in memory along with the file; index 1 is the second slot.
  EXPECT_TRUE(settings.settings().Slots[1].Dark);
}

// Before Windows 10 1607 the boxes are greyed, passed over by Tab and by clicks, a note says
// why, and OK leaves "Dark" as the file has it.
TEST_F(DarkModeProgram, WithoutADarkModeTheBoxesAreGreyedWithANoteAndOkLeavesTheFile) {
  SetDark(4, "1");
  themeKey.values = kNone;
  process.commandLine = "tapesto.exe";
  // Start is not used here because the flag must be false before the forms are created. It is set
  // apart from themeKey, so kNone above is needed as well to make the theme side agree.
  SettingServices services = DialogServices();
  services.DarkModeAvailable = false;
  forms = CreateProgramForms(application, Services(), services);
  TsgForm* sg = forms.sgForm;
  sg->Show();
  const std::vector<WinControl*> tabList = sg->TabList();
  for (CheckBox* box : {sg->DK1asa, sg->DK2hiru, sg->DK3yuu, sg->DK4yoru}) {
    EXPECT_FALSE(ui.Find(box->Handle())->Params.Enabled) << box->Name;
    EXPECT_EQ(std::count(tabList.begin(), tabList.end(), box), 0) << box->Name;
  }
  EXPECT_TRUE(sg->DK4yoru->Checked()) << "what the file says, shown greyed";
  EXPECT_EQ(sg->Label15->Caption(), "ダークモードは Windows 10 (1607 以降) と 11 で使えます");
  // The click on a disabled box must not toggle it; otherwise the OK below would write Dark=0 over
  // the file's 1.
  ui.ClickCheckBox(sg->DK4yoru->Handle());
  EXPECT_TRUE(sg->DK4yoru->Checked());
  ui.ClickButton(sg->BitBtn8->Handle());
  ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
  EXPECT_EQ(IniFindValue(profile.files[kIni], "Bmp4", "Dark"), "1");
  EXPECT_EQ(themeKey.values, kNone);
}

}  // namespace
}  // namespace tapesto
