/*
 * Checks how a picture becomes the desktop wallpaper, mostly by comparing one ordered log of calls
 * with the expected sequence. The fakes for files, registry key, desktop, shell and codec write to
 * the same log, so the order between them is tested as well as the calls themselves. A typical
 * test adds files to the fake, clears the log, applies or clears the wallpaper, then compares the
 * log and sometimes the stored work bitmap or registry values. The last two tests instead vary the
 * Windows version and screen size, to show when a picture is placed by Windows and when one is
 * composed for the screen.
 */
#include "core/wallpaper.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/errors.h"
#include "core/bitmap_file.h"
#include "core/placement.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_picture_codec.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"
#include "tests/support/sample_jpeg.h"

namespace tapesto {
namespace {

using Log = CallLog;

// The trailing backslash matters: file names are appended to this folder as they are.
const std::string kDir = "C:\\tapesto\\";
// The work bitmap: converted pictures are written here, and it is deleted before another picture
// is applied.
const std::string kWork = kDir + "tapesto.bmp";
const std::string kCompanion = "C:\\tools\\notify.exe";

// These builders repeat the text that the fakes log. The logs are compared whole, so a change of
// wording in a fake has to be made here as well.
std::string Exists(const std::string& path) { return "Exists " + Quoted(path); }
std::string Delete(const std::string& path) { return "Delete " + Quoted(path); }
// A bitmap's start, read before anything is deleted or written.
std::string Opened(const std::string& path) { return "OpenForReading " + Quoted(path); }
std::string SetWallpaper(const std::string& path) { return "SetWallpaper " + Quoted(path); }
// The name stands between "RegSet " and "=" without quotes. ClearStopsAtARefusal cuts it out at
// those places, so keep this layout.
std::string RegSet(const std::string& name, const std::string& value) {
  return "RegSet " + name + "=" + Quoted(value);
}

// What follows every wallpaper call of ApplyWallpaper when the companion exists.
Log Launch(const std::string& option = "-x") {
  // These are three entries, which is why tests that launch the companion find SetWallpaper at
  // log.size() - 4.
  return {Exists(kCompanion), "DesktopWindow",
          "ShellOpen desktop " + Quoted(kCompanion) + " " + Quoted(option)};
}

// The left log is taken by value, so the append changes a copy and constants such as "applied" and
// "before" can serve several comparisons.
Log operator+(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs f and returns the message of the E it throws ("(no error)" when none).
template <typename E, typename F>
std::string MessageOf(F f) {
  try {
    // Only an E is turned into text. An exception of another type passes through and fails the
    // test, so the type is checked along with the message.
    f();
  } catch (const E& e) {
    return e.Message();
  }
  // A call that should have thrown but did not thus shows up as a difference between messages.
  return "(no error)";
}

// Each test starts with an existing work bitmap and a companion that exists. GoogleTest builds a
// new fixture for every test, but rounds of a loop inside one test share the fakes, so they clear
// the log and put back files that an earlier round removed.
class WallpaperChangerTest : public ::testing::Test {
 protected:
  WallpaperChangerTest() {
    // The known content lets a test tell an untouched work bitmap from one that was rewritten.
    files.Add(kWork, "old work bitmap");
    files.Add(kCompanion);
    UseCompanion(kCompanion, "-x");
  }

  // Replaces the whole ini text and loads it again. The changer works from the store, so the new
  // companion counts from the next apply without building another changer.
  void UseCompanion(const std::string& file, const std::string& option) {
    profile.files[kDir + "tapesto.ini"] =
        "[Exec]\r\nFile=" + file + "\r\nOption=" + option + "\r\n";
    store.LoadSettings();
  }

  // Members are built in the order they are declared. The log comes before the fakes that write to
  // it, and the changer last, because it is given nearly all the others.
  Log log;
  FakeFiles files{log};
  FakeDesktopKey key{log};
  FakeDesktop desktop{log};
  FakeShell shell{log};
  FakeProfile profile;
  FakeProcess process{kDir};
  SettingsStore store{profile, process};
  JpegConverter jpeg{files, 32};
  FakePictureCodec codec{log};
  WallpaperChanger changer{files, key, desktop, shell, jpeg, codec, store};
};

// A backslash and a colon both end the final component: "C:\my.pictures\photo" has no extension
// because its dot is in a folder's name, while "C:.bmp" has ".BMP". A lone dot at the end gives
// ".", which is not the same as no extension.
TEST(PathExtension, TakesTheLastDotOfTheFinalComponentUpperCased) {
  const std::pair<std::string, std::string> cases[] = {
      {"photo.jpg", ".JPG"},
      {"C:\\p\\PHOTO.Jpeg", ".JPEG"},
      {"a.b.JPG", ".JPG"},
      {"photo.jpe", ".JPE"},
      {"photo.jfif", ".JFIF"},
      {"photo.jpg.txt", ".TXT"},
      {"C:\\my.pictures\\photo", ""},
      {"C:photo", ""},
      {"C:.bmp", ".BMP"},
      {"sky.bmp ", ".BMP "},  // nothing trimmed
      {"sky.", "."},
      {"", ""},
      // No byte of a UTF-8 character of several bytes is a separator, a dot or a letter.
      {"C:\\x\\a.jpg表", ".JPG表"},
      {"C:\\表\\sky.bmp", ".BMP"},
      {"C:\\Café.d\\été", ""},
      {"x.ヂ", ".ヂ"},
      {"C:\\한국\\Pokémon ☀.jpeg", ".JPEG"},
  };
  for (const auto& [path, extension] : cases) EXPECT_EQ(PathExtension(path), extension) << path;
}

// The dot is required and must be in the last component, so "jpg" and "C:\a.jpe\b" are refused.
// ".jfif" is refused too, which sends such files to the codec instead of the JPEG converter.
TEST(IsJpegPath, KnowsTheThreeExtensionsOfJpegInAnyCase) {
  const std::pair<std::string, bool> cases[] = {
      {"a.jpg", true}, {"a.JPG", true},        {"a.jpeg", true},     {"a.JpEg", true},
      {"a.jpe", true}, {"POKMON~1.JPE", true}, {"C:\\夕.Jpe", true}, {"a.jfif", false},
      {"a.jp", false}, {"a.jpg.bmp", false},   {"jpg", false},       {"C:\\a.jpe\\b", false},
  };
  for (const auto& [path, jpeg] : cases) EXPECT_EQ(IsJpegPath(path), jpeg) << path;
}

TEST_F(WallpaperChangerTest, DoesNothingAtAllWithoutAnExistingFileAndSaysWhich) {
  // A folder's name exists on the disk but is no picture, so it has to end as NotFound, just like
  // the missing file.
  files.folders.insert("C:\\pics");
  for (const std::string path : {"", "C:\\pics", "C:\\pics\\missing.bmp"}) {
    log.clear();
    EXPECT_EQ(changer.ApplyWallpaper(path, Position::Tile),
              path.empty() ? ApplyOutcome::NoImage : ApplyOutcome::NotFound);
    EXPECT_EQ(log, path.empty() ? Log{} : Log{Exists(path)}) << path;
  }
  // The work bitmap is still there because it is deleted only after the picture has been found.
  EXPECT_EQ(files.files.count(kWork), 1u);
  // The file error names the image where it was looked for.
  EXPECT_EQ(changer.MissingImage("pics\\missing.bmp").Message(),
            "ファイル \"C:\\tapesto\\pics\\missing.bmp\". not found は開けません");
}

// The picture is looked for twice: once before anything else happens, and again after the work
// bitmap is deleted, just before the registry is opened. Both values are written and the key
// closed before SetWallpaper, so the new picture appears with its own placement and not the
// previous one's.
TEST_F(WallpaperChangerTest, WritesTileAndStyleBeforeSettingABitmap) {
  const std::string sky = "C:\\pics\\sky.bmp";
  files.Add(sky);
  const struct {
    Position position;
    const char* tileValue;
    const char* styleValue;
  } cases[] = {
      {Position::Tile, "1", "0"}, {Position::Center, "0", "0"}, {Position::Stretch, "0", "2"},
      {Position::Fit, "0", "6"},  {Position::Fill, "0", "10"},  {Position::Span, "0", "22"},
  };
  for (const auto& c : cases) {
    log.clear();
    // The round before deleted the work bitmap. Without putting it back, the count of 0 below
    // would prove nothing after the first round.
    files.Add(kWork);
    EXPECT_EQ(changer.ApplyWallpaper(sky, c.position), ApplyOutcome::Applied);
    EXPECT_EQ(log, (Log{Exists(sky), Opened(sky), Delete(kWork), Exists(sky), "RegOpen",
                        RegSet("TileWallpaper", c.tileValue),
                        RegSet("WallpaperStyle", c.styleValue), "RegClose", SetWallpaper(sky)} +
                    Launch()))
        << PositionValue(c.position);
    // Windows can show the bitmap from its own path here, so no work bitmap is made.
    EXPECT_EQ(files.files.count(kWork), 0u);
  }
}

// A JPEG skips the header check that a .bmp gets: the converter reads the file whole, after the
// old work bitmap is gone. From the second Exists on, the work bitmap takes the photo's place.
TEST_F(WallpaperChangerTest, ConvertsAJpegAndSetsTheWorkBitmap) {
  const std::string photo = "C:\\pics\\PHOTO.JPEG";
  files.Add(photo, SampleJpeg());
  changer.ApplyWallpaper(photo, Position::Stretch);
  EXPECT_EQ(log, (Log{Exists(photo), Delete(kWork), "ReadWhole " + Quoted(photo),
                      "CreateAndWrite " + Quoted(kWork), Exists(kWork), "RegOpen",
                      RegSet("TileWallpaper", "0"), RegSet("WallpaperStyle", "2"), "RegClose",
                      SetWallpaper(kWork)} +
                  Launch()));
  const auto& bitmap = files.files.at(kWork);
  // The pixel rows start after 54 bytes: 14 of file header and 40 of information header. This has
  // to be an ASSERT, because with a shorter file the range from begin() + 54 below would be
  // invalid.
  ASSERT_EQ(bitmap.size(), 54 + SampleJpegBitmapRows().size());
  EXPECT_EQ(std::vector<unsigned char>(bitmap.begin() + 54, bitmap.end()), SampleJpegBitmapRows());
}

// The extension decides the way taken: "C:\pics\bmp" has no dot, so it goes to the codec like a
// PNG. Decoding comes before the deletion, unlike for a JPEG, where the deletion comes first.
TEST_F(WallpaperChangerTest, OtherKindsGoThroughTheSystemsCodecIntoTheWorkBitmap) {
  // Two pixels: blue, then white.
  const Picture picture{2, 1, {255, 0, 0, 255, 255, 255}};
  // Three different values, so that swapped components would show when the colour given to the
  // codec is compared below.
  desktop.display.Background = {10, 20, 30};
  for (const std::string path : {"C:\\pics\\a.png", "C:\\pics\\a.gif", "C:\\pics\\a.TIFF",
                                 "C:\\pics\\a.jfif", "C:\\pics\\bmp"}) {
    log.clear();
    files.Add(path);
    codec.pictures[path] = picture;
    EXPECT_EQ(changer.ApplyWallpaper(path, Position::Fit), ApplyOutcome::Applied);
    EXPECT_EQ(log, (Log{Exists(path), "Decode " + Quoted(path), Delete(kWork),
                        "CreateAndWrite " + Quoted(kWork), Exists(kWork), "RegOpen",
                        RegSet("TileWallpaper", "0"), RegSet("WallpaperStyle", "6"), "RegClose",
                        SetWallpaper(kWork)} +
                    Launch()))
        << path;
    EXPECT_EQ(files.files.at(kWork), BitmapFileOf(picture)) << path;
    EXPECT_EQ(codec.lastBackground, (Colour{10, 20, 30}));
  }
}

TEST_F(WallpaperChangerTest, AFileTheCodecCannotReadLeavesEverythingAsItWas) {
  const std::string png = "C:\\pics\\broken.png";
  files.Add(png);
  codec.badFiles.insert(png);
  EXPECT_EQ(MessageOf<EFOpenError>([&] { changer.ApplyWallpaper(png, Position::Fill); }),
            FileOpenFailed(png, "invalid data").Message());
  // Decoding failed before the Delete, so the log ends here and the previous work bitmap keeps its
  // bytes.
  EXPECT_EQ(log, (Log{Exists(png), "Decode " + Quoted(png)}));
  const std::string old = "old work bitmap";
  EXPECT_EQ(files.files.at(kWork), std::vector<unsigned char>(old.begin(), old.end()));
}

TEST_F(WallpaperChangerTest, ABitmapNamedJpgFailsBeforeAnythingIsWritten) {
  const std::string fake = "C:\\pics\\fake.jpg";
  files.Add(fake, "BM not a jpeg at all");
  EXPECT_EQ(MessageOf<EJPEG>([&] { changer.ApplyWallpaper(fake, Position::Tile); }),
            JpegError(53).Message());
  EXPECT_EQ(log, (Log{Exists(fake), Delete(kWork), "ReadWhole " + Quoted(fake)}));
  // The old work bitmap is gone all the same: for a JPEG it is deleted before the source is read,
  // so a failed conversion leaves none.
  EXPECT_EQ(files.files.count(kWork), 0u);
}

// The header is examined before the Delete, so a refused .bmp costs nothing. The cases break one
// header field at a time: the header's size at byte 14, width at 18, height at 22, planes at 26
// and bits per pixel at 28.
TEST_F(WallpaperChangerTest, ABmpThatIsNoBitmapIsNamedInAnErrorAndNothingIsTouched) {
  const std::string path = "C:\\pics\\sky.bmp";
  // Overwrites bytes of a good bitmap from offset "at". The copy does not enlarge the file, so the
  // bytes have to fit inside the sample.
  auto bitmap = [](std::size_t at, std::vector<unsigned char> bytes) {
    std::vector<unsigned char> file = SampleBitmap();
    std::copy(bytes.begin(), bytes.end(), file.begin() + at);
    return file;
  };
  std::vector<unsigned char> core = SampleBitmap();  // the 12-byte header of OS/2 bitmaps
  // After the size, this header has 16-bit fields, so they lie closer together than in the longer
  // headers: width 9 at byte 18, height 5 at 20, one plane at 22 and 24 bits at 24.
  core[14] = 12;
  core[18] = 9, core[19] = 0, core[20] = 5, core[21] = 0, core[22] = 1, core[23] = 0, core[24] = 24;
  const struct {
    const char* what;
    std::vector<unsigned char> content;
  } bad[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'}},
      {"a JPEG", SampleJpeg()},
      {"only the file header",
       [] {
         std::vector<unsigned char> start = SampleBitmap();
         // 14 bytes end exactly where the information header would begin, so even its size cannot
         // be read.
         start.resize(14);
         return start;
       }()},
      {"an unknown header size", bitmap(14, {41})},
      {"no width", bitmap(18, {0, 0, 0, 0})},
      {"a negative width", bitmap(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"no height", bitmap(22, {0, 0, 0, 0})},
      {"two planes", bitmap(26, {2})},
      {"7 bits per pixel", bitmap(28, {7})},
  };
  for (const auto& c : bad) {
    files.Add(path, c.content);
    // Put back in each round, so that the count below speaks for this case alone.
    files.Add(kWork, "earlier work bitmap");
    log.clear();
    EXPECT_EQ(MessageOf<EFOpenError>([&] { changer.ApplyWallpaper(path, Position::Tile); }),
              FileOpenFailed(path, "invalid data").Message())
        << c.what;
    EXPECT_EQ(log, (Log{Exists(path), Opened(path)})) << c.what;
    EXPECT_EQ(files.files.count(kWork), 1u) << c.what;
  }

  // Bitmaps as Windows shows them: 24 bits, rows top first, 1 bit, the OS/2 header, the
  // fifth version of the header.
  const std::vector<unsigned char> good[] = {SampleBitmap(), bitmap(22, {0xFB, 0xFF, 0xFF, 0xFF}),
                                             bitmap(28, {1}), core, bitmap(14, {124})};
  // The height bytes FB FF FF FF are -5, low byte first. A negative height means rows stored top
  // first and is accepted, whereas a negative width is refused above.
  for (const auto& content : good) {
    files.Add(path, content);
    log.clear();
    changer.ApplyWallpaper(path, Position::Center);
    // Reaching SetWallpaper with the file's own path shows that the header was accepted. The three
    // entries after it are the companion's.
    EXPECT_EQ(log.at(log.size() - 4), SetWallpaper(path));
  }
}

TEST_F(WallpaperChangerTest, ANameLongerThanTheFileCallsTakeIsNamedInAnError) {
  // "C:\pics\" has 8 characters and ".bmp" 4, so 247 times "x" makes 259, the longest name that is
  // still taken.
  const std::string longest = "C:\\pics\\" + std::string(259 - 8 - 4, 'x') + ".bmp";
  ASSERT_EQ(longest.size(), files.maxName);
  files.Add(longest);
  changer.ApplyWallpaper(longest, Position::Center);
  EXPECT_EQ(log.at(log.size() - 4), SetWallpaper(longest));

  // One character too many and far too many, as a bitmap and as a JPEG: the length is checked
  // before the kind of file matters.
  for (const std::string& path : {longest + "x", "C:\\pics\\" + std::string(400, 'x') + ".jpg"}) {
    files.Add(path);
    log.clear();
    EXPECT_EQ(MessageOf<EFOpenError>([&] { changer.ApplyWallpaper(path, Position::Center); }),
              FileOpenFailed(path, "name too long").Message());
    // Not even Exists is logged, so the length is checked before the first file call.
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(WallpaperChangerTest, WithoutTheKeyNothingIsSet) {
  // A key that cannot be opened is reported as NotSet and not thrown, unlike a refused write. The
  // file work is already done by then, but neither SetWallpaper nor the companion follows.
  key.refuseOpen = true;
  const std::string sky = "C:\\pics\\sky.bmp", photo = "C:\\pics\\p.jpg", png = "C:\\pics\\p.png";
  files.Add(sky);
  files.Add(photo, SampleJpeg());
  files.Add(png);
  codec.pictures[png] = Picture{1, 1, {1, 2, 3}};

  EXPECT_EQ(changer.ApplyWallpaper(sky, Position::Tile), ApplyOutcome::NotSet);
  EXPECT_EQ(log, (Log{Exists(sky), Opened(sky), Delete(kWork), Exists(sky), "RegOpen refused"}));

  log.clear();
  changer.ApplyWallpaper(photo, Position::Tile);
  EXPECT_EQ(log, (Log{Exists(photo), Delete(kWork), "ReadWhole " + Quoted(photo),
                      "CreateAndWrite " + Quoted(kWork), Exists(kWork), "RegOpen refused"}));
  EXPECT_EQ(files.files.count(kWork), 1u) << "the converted work bitmap stays";

  log.clear();
  EXPECT_EQ(changer.ApplyWallpaper(png, Position::Tile), ApplyOutcome::NotSet);
  EXPECT_EQ(log, (Log{Exists(png), "Decode " + Quoted(png), Delete(kWork),
                      "CreateAndWrite " + Quoted(kWork), Exists(kWork), "RegOpen refused"}));
}

// A refused value throws, yet "RegClose" is still logged, so the key is closed on the way out.
// SetWallpaper is not reached.
TEST_F(WallpaperChangerTest, ARefusedWriteClosesTheKeyAndStops) {
  const std::string sky = "C:\\pics\\sky.bmp";
  files.Add(sky);
  const Log before = {Exists(sky), Opened(sky), Delete(kWork), Exists(sky), "RegOpen"};
  key.refuseWrite = "TileWallpaper";
  EXPECT_EQ(MessageOf<ERegistryException>([&] { changer.ApplyWallpaper(sky, Position::Tile); }),
            "'TileWallpaper' の設定に失敗しました");
  EXPECT_EQ(log, (before + Log{RegSet("TileWallpaper", "1") + " refused", "RegClose"}));

  // The first call already removed the work bitmap, yet "before" holds for the second call too:
  // the Delete is made without asking whether the file is there.
  log.clear();
  key.refuseWrite = "WallpaperStyle";
  EXPECT_EQ(MessageOf<ERegistryException>([&] { changer.ApplyWallpaper(sky, Position::Fill); }),
            RegistryValueFailed("WallpaperStyle").Message());
  // "TileWallpaper" was written before the refusal and is not put back, so the two values may
  // belong to different placements after such an error.
  EXPECT_EQ(log, (before + Log{RegSet("TileWallpaper", "0"),
                               RegSet("WallpaperStyle", "10") + " refused", "RegClose"}));
}

TEST_F(WallpaperChangerTest, LaunchesTheCompanionOnlyWhenItsFileExists) {
  const std::string sky = "C:\\pics\\sky.bmp";
  files.Add(sky);
  const Log applied = {Exists(sky),
                       Opened(sky),
                       Delete(kWork),
                       Exists(sky),
                       "RegOpen",
                       RegSet("TileWallpaper", "0"),
                       RegSet("WallpaperStyle", "0"),
                       "RegClose",
                       SetWallpaper(sky)};
  // With no file named, not even Exists is asked; a file that is gone costs only that question. An
  // empty option does not prevent the launch, and quotes inside an option reach the shell
  // unchanged.
  const struct {
    std::string file, option;
    Log after;
  } cases[] = {
      {"", "-x", {}},
      {"C:\\tools\\gone.exe", "-x", {Exists("C:\\tools\\gone.exe")}},
      {kCompanion, "", Launch("")},
      {kCompanion, "朝 /a \"b c\"", Launch("朝 /a \"b c\"")},
  };
  for (const auto& c : cases) {
    UseCompanion(c.file, c.option);
    log.clear();
    changer.ApplyWallpaper(sky, Position::Center);
    EXPECT_EQ(log, applied + c.after) << c.file << " " << c.option;
  }
}

// The fixture's companion exists, so the missing launch entries show that clearing never starts
// it, whereas applying does.
TEST_F(WallpaperChangerTest, ClearWritesTheEmptyWallpaperFirstAndLaunchesNothing) {
  changer.ClearWallpaper();
  EXPECT_EQ(log,
            (Log{Delete(kWork), "RegOpen", RegSet("Wallpaper", ""), RegSet("TileWallpaper", "0"),
                 RegSet("WallpaperStyle", "0"), "RegClose", SetWallpaper("")}));
  EXPECT_EQ(files.files.count(kWork), 0u);
}

TEST_F(WallpaperChangerTest, ClearStopsAtARefusal) {
  key.refuseOpen = true;
  changer.ClearWallpaper();
  EXPECT_EQ(log, (Log{Delete(kWork), "RegOpen refused"}));
  // The key has to open again, or the refused writes below would never be reached.
  key.refuseOpen = false;

  const Log writes = {RegSet("Wallpaper", ""), RegSet("TileWallpaper", "0"),
                      RegSet("WallpaperStyle", "0")};
  for (std::size_t refused = 0; refused < writes.size(); ++refused) {
    // "RegSet " has 7 characters. For "TileWallpaper" the "=" is at position 20, so 20 - 7 = 13
    // characters are cut out, which is the whole name.
    const std::string name = writes[refused].substr(7, writes[refused].find('=') - 7);
    key.refuseWrite = name;
    log.clear();
    EXPECT_EQ(MessageOf<ERegistryException>([&] { changer.ClearWallpaper(); }),
              RegistryValueFailed(name).Message());
    Log expected = {Delete(kWork), "RegOpen"};
    // Only the writes before the refused one are expected. With refused = 1 the log is Delete,
    // RegOpen, the "Wallpaper" write, the refused "TileWallpaper" and RegClose.
    expected.insert(expected.end(), writes.begin(), writes.begin() + static_cast<long>(refused));
    expected.push_back(writes[refused] + " refused");
    expected.push_back("RegClose");
    EXPECT_EQ(log, expected) << name;
  }
}

// The usual Delete would remove the very picture about to be set, so it has to be left out however
// the path is spelled. The path itself goes to SetWallpaper as it was given.
TEST_F(WallpaperChangerTest, AppliesTheWorkBitmapItselfWithoutDeletingIt) {
  // Windows names ignore ASCII case and take "/" for "\".
  for (const std::string& path :
       {kWork, std::string("c:\\TAPESTO\\Tapesto.BMP"), std::string("C:/tapesto/tapesto.bmp")}) {
    files.Add(path);
    log.clear();
    changer.ApplyWallpaper(path, Position::Tile);
    EXPECT_EQ(
        log, (Log{Exists(path), Opened(path), Exists(path), "RegOpen", RegSet("TileWallpaper", "1"),
                  RegSet("WallpaperStyle", "0"), "RegClose", SetWallpaper(path)} +
              Launch()))
        << path;
  }
}

TEST_F(WallpaperChangerTest, DeletesTheWorkBitmapBeforeApplyingAFileThatOnlyLooksLikeIt) {
  // "ヂ" (0x83 0x61) and "ア" (0x83 0x41) differ only in a second byte that is no letter.
  process.dir = "C:\\ヂ\\";
  // The work bitmap now belongs in the new folder. No ini text was given for it, so do not count
  // on a companion's entries at the log's end here.
  store.LoadSettings();
  const std::string work = "C:\\ヂ\\tapesto.bmp";
  for (const std::string& path :
       {std::string("C:\\ア\\tapesto.bmp"), std::string("C:\\ヂ\\tapesto2.bmp")}) {
    files.Add(path);
    log.clear();
    changer.ApplyWallpaper(path, Position::Tile);
    // Guards the index below, which would otherwise read past the end of a short log.
    ASSERT_GE(log.size(), 3u);
    // Exists and the header check come first, so the third entry decides: a Delete here, or a
    // second Exists when the path is taken for the work bitmap.
    EXPECT_EQ(log[2], Delete(work)) << path;
  }
}

// The program and its pictures named in any script: a bitmap gets its slot's flags and a
// JPEG (".jpe" too) is converted.
TEST(WallpaperChanger, TakesNamesInAnyScript) {
  // The program's folder differs in each case, so the objects are built anew here and not taken
  // from the fixture. No companion is set, and the expected logs end with SetWallpaper.
  const struct {
    std::string dir, bitmap, jpeg;
  } cases[] = {
      {"C:\\Café\\", "Café.bmp", "été.jpg"},
      {"C:\\壁紙\\", "夕焼け.bmp", "あ.jpg"},
      {"C:\\ツール\\한국어\\", "Dvořák.BMP", "Pokémon ☀.JPE"},
  };
  for (const auto& c : cases) {
    Log log;
    FakeFiles files{log};
    FakeDesktopKey key{log};
    FakeDesktop desktop{log};
    FakeShell shell{log};
    FakeProfile profile;
    FakeProcess process{c.dir};
    SettingsStore store{profile, process};
    store.LoadSettings();
    JpegConverter jpeg{files, 32};
    FakePictureCodec codec{log};
    WallpaperChanger changer{files, key, desktop, shell, jpeg, codec, store};
    const std::string work = c.dir + "tapesto.bmp";
    files.Add(c.dir + c.bitmap);
    files.Add(c.dir + c.jpeg, SampleJpeg());

    // The name is given bare and expected in full, so this also covers joining it to a folder in
    // the same script.
    changer.ApplyWallpaper(c.bitmap, Position::Tile);
    EXPECT_EQ(log, (Log{Exists(c.dir + c.bitmap), Opened(c.dir + c.bitmap), Delete(work),
                        Exists(c.dir + c.bitmap), "RegOpen", RegSet("TileWallpaper", "1"),
                        RegSet("WallpaperStyle", "0"), "RegClose", SetWallpaper(c.dir + c.bitmap)}))
        << c.dir;
    log.clear();
    changer.ApplyWallpaper(c.jpeg, Position::Center);
    EXPECT_EQ(log, (Log{Exists(c.dir + c.jpeg), Delete(work), "ReadWhole " + Quoted(c.dir + c.jpeg),
                        "CreateAndWrite " + Quoted(work), Exists(work), "RegOpen",
                        RegSet("TileWallpaper", "0"), RegSet("WallpaperStyle", "0"), "RegClose",
                        SetWallpaper(work)}))
        << c.dir;
  }
}

TEST_F(WallpaperChangerTest, APathThatIsNotFullIsTakenOnTheProgramsDriveAndInItsFolder) {
  // Pictures and a companion beside tapesto.exe, as on a USB stick: the desktop and the shell
  // get full paths, whatever the current folder.
  const std::string noon = kDir + "noon.bmp", night = kDir + "pics\\night.JPG",
                    companion = kDir + "notify.exe";
  files.Add(noon);
  files.Add(night, SampleJpeg());
  files.Add(companion);
  // Reading the ini removes one outer pair of quotes, so the doubled quotes here become the single
  // pair expected in "launch".
  UseCompanion("notify.exe", "\"\"C:\\comp dir\\memo file.txt\"\"");  // as saved
  const Log launch = {
      Exists(companion), "DesktopWindow",
      "ShellOpen desktop " + Quoted(companion) + " " + Quoted("\"C:\\comp dir\\memo file.txt\"")};

  changer.ApplyWallpaper("noon.bmp", Position::Tile);
  EXPECT_EQ(log, (Log{Exists(noon), Opened(noon), Delete(kWork), Exists(noon), "RegOpen",
                      RegSet("TileWallpaper", "1"), RegSet("WallpaperStyle", "0"), "RegClose",
                      SetWallpaper(noon)} +
                  launch));

  log.clear();
  changer.ApplyWallpaper("pics\\night.JPG", Position::Stretch);
  EXPECT_EQ(log, (Log{Exists(night), Delete(kWork), "ReadWhole " + Quoted(night),
                      "CreateAndWrite " + Quoted(kWork), Exists(kWork), "RegOpen",
                      RegSet("TileWallpaper", "0"), RegSet("WallpaperStyle", "2"), "RegClose",
                      SetWallpaper(kWork)} +
                  launch));

  // The work bitmap named bare is the work bitmap itself.
  files.Add(kWork);
  log.clear();
  changer.ApplyWallpaper("tapesto.bmp", Position::Center);
  // Anything but a Delete shows that the bare name was made a full path before it was compared
  // with the work bitmap's.
  EXPECT_EQ(log.at(2), Exists(kWork));
  EXPECT_EQ(files.files.count(kWork), 1u);

  // From the root and relative to the program's drive: a full path on the program's drive.
  for (const auto& [typed, full] :
       {std::pair<std::string, std::string>{"\\pics\\dawn.bmp", "C:\\pics\\dawn.bmp"},
        {"c:dawn.bmp", kDir + "dawn.bmp"}}) {
    // "\pics\dawn.bmp" lacks only the drive and gets the program's, "C:". "c:dawn.bmp" has a drive
    // but no folder and is taken in the program's folder, with the drive's letter matched in
    // either case.
    files.Add(full);
    log.clear();
    changer.ApplyWallpaper(typed, Position::Center);
    EXPECT_EQ(log.front(), Exists(full)) << typed;
    EXPECT_EQ(log.at(log.size() - launch.size() - 1), SetWallpaper(full)) << typed;
  }

  // Missing beside the program: nothing happens, as for any missing file.
  log.clear();
  changer.ApplyWallpaper("gone.bmp", Position::Center);
  // The work bitmap is not deleted either, since the search for the picture comes first.
  EXPECT_EQ(log, (Log{Exists(kDir + "gone.bmp")}));
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

// The width and height in a bitmap file's information header.
PixelSize BitmapSize(const std::vector<unsigned char>& file) {
  // Joins four bytes, low byte first, so 40 00 00 00 in hexadecimal gives 64. Nothing checks the
  // length: the height ends at byte 25, so the file must have at least 26 bytes.
  auto at = [&](size_t i) {
    return static_cast<int>(file[i] | file[i + 1] << 8 | file[i + 2] << 16 | file[i + 3] << 24);
  };
  return {at(18), at(22)};
}

TEST_F(WallpaperChangerTest, EachWindowsPlacesWhatItCanAndGetsTheRestMadeForItsScreen) {
  // A 2:1 picture, each pixel its own colour, on a square monitor; the desktop two wide.
  Picture wide{4, 2, {}};
  // 4 x 2 pixels of 3 bytes make 24 values, the largest 23 * 10 = 230, so none wraps round and all
  // differ.
  for (int i = 0; i < 8 * 3; ++i) wide.Bgr.push_back(static_cast<unsigned char>(i * 10));
  const std::string png = "C:\\pics\\wide.png";
  files.Add(png);
  codec.pictures[png] = wide;
  desktop.display.Monitor = {4, 4};
  desktop.display.Desktop = {8, 4};
  desktop.display.Background = {200, 100, 50};
  // Fill and Fit are left to Windows from 6.1 and Span from 6.2. Below that a picture is made at
  // the exact size of the monitor, or of the whole desktop for Span, and applied with style "0",
  // so that Windows has nothing left to scale.
  const struct {
    int major, minor;
    Position position;
    const char* style;  // "TileWallpaper" is "1" for tile alone
    PixelSize madeFor;  // the screen a picture was made for; none: the picture as it is
  } cases[] = {
      {5, 1, Position::Fill, "0", {4, 4}}, {5, 1, Position::Fit, "0", {4, 4}},
      {5, 1, Position::Span, "0", {8, 4}}, {5, 1, Position::Stretch, "2", {}},
      {5, 1, Position::Tile, "0", {}},     {5, 1, Position::Center, "0", {}},
      {6, 0, Position::Fill, "0", {4, 4}}, {6, 0, Position::Fit, "0", {4, 4}},
      {6, 1, Position::Fill, "10", {}},    {6, 1, Position::Fit, "6", {}},
      {6, 1, Position::Span, "0", {8, 4}}, {6, 2, Position::Span, "22", {}},
      {10, 0, Position::Fill, "10", {}},   {10, 0, Position::Fit, "6", {}},
      {10, 0, Position::Span, "22", {}},   {10, 0, Position::Stretch, "2", {}},
  };
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(c.major) + "." + std::to_string(c.minor) + " " + PositionValue(c.position);
    desktop.display.WindowsMajor = c.major;
    desktop.display.WindowsMinor = c.minor;
    // Emptied so that the values checked below were written in this round and are not left from
    // the one before.
    key.values.clear();
    EXPECT_EQ(changer.PlacesItself(c.position), c.madeFor == PixelSize{}) << what;
    changer.ApplyWallpaper(png, c.position);
    EXPECT_EQ(key.values["TileWallpaper"], c.position == Position::Tile ? "1" : "0") << what;
    EXPECT_EQ(key.values["WallpaperStyle"], c.style) << what;
    const auto& bitmap = files.files.at(kWork);
    if (c.madeFor == PixelSize{}) {
      EXPECT_EQ(bitmap, BitmapFileOf(wide)) << what;
      continue;
    }
    EXPECT_EQ(BitmapSize(bitmap), c.madeFor) << what;
    // ComposeScreen also makes the expected picture, so this checks that it gets the right
    // position, size and background, not that its pixels are right. The check of the bottom row
    // below looks at real bytes.
    EXPECT_EQ(bitmap,
              BitmapFileOf(ComposeScreen(wide, c.position, c.madeFor, desktop.display.Background)))
        << what;
  }
  // A fitted picture lies between two bands of the background: the bottom row is one.
  desktop.display.WindowsMajor = 5;
  // The minor version is still 0 from the last case, so this is 5.0, which cannot fit a picture
  // itself. The 4 x 2 picture keeps its size on the 4 x 4 monitor, leaving one row of background
  // above and one below.
  changer.ApplyWallpaper(png, Position::Fit);
  const auto& fitted = files.files.at(kWork);
  // Rows are stored bottom first and each pixel as blue, green, red, so the first pixel of the
  // bottom band has the background {200, 100, 50} the other way round.
  EXPECT_EQ(std::vector<unsigned char>(fitted.begin() + 54, fitted.begin() + 54 + 3),
            (std::vector<unsigned char>{50, 100, 200}));
}

TEST_F(WallpaperChangerTest, AJpegIsDecodedForItsPlaceAndABitmapMadeForTheScreenWhereNeeded) {
  const std::string photo = "C:\\pics\\photo.jpg", sky = "C:\\pics\\sky.bmp";
  files.Add(photo, SampleJpeg());
  files.Add(sky);
  codec.pictures[sky] = Picture{1, 1, {9, 8, 7}};
  desktop.display.Monitor = {64, 36};
  // The place a JPEG is meant for, which lets the decoder choose its size. The expected pictures
  // below are decoded with the same value, or they would not match byte for byte.
  const JpegConverter::ShownOn shown{Position::Fill, desktop.display.Monitor};
  // Windows 10 fills it itself: the JPEG decoded just large enough, as it stands.
  changer.ApplyWallpaper(photo, Position::Fill);
  const auto placedBySystem = files.files.at(kWork);
  jpeg.ConvertJpeg(photo, "C:\\other.bmp", shown);
  EXPECT_EQ(placedBySystem, files.files.at("C:\\other.bmp"));
  EXPECT_EQ(key.values["WallpaperStyle"], "10");

  // XP cannot: the picture the monitor shows, applied centred; a bitmap goes the same way.
  desktop.display.WindowsMajor = 5;
  desktop.display.WindowsMinor = 1;
  changer.ApplyWallpaper(photo, Position::Fill);
  // Two steps are expected: the JPEG decoded for its place, then composed to the monitor's exact
  // size.
  EXPECT_EQ(files.files.at(kWork),
            BitmapFileOf(ComposeScreen(jpeg.DecodeJpeg(photo, shown), Position::Fill,
                                       desktop.display.Monitor, desktop.display.Background)));
  EXPECT_EQ(key.values["WallpaperStyle"], "0");
  log.clear();
  // On a Windows that can fill, this bitmap would be set from its own path. Here it has to be
  // decoded and cut to the screen, so the work bitmap is set in its place.
  changer.ApplyWallpaper(sky, Position::Fill);
  EXPECT_EQ(log[0], Exists(sky));
  EXPECT_EQ(log[2], "Decode " + Quoted(sky));
  EXPECT_EQ(BitmapSize(files.files.at(kWork)), (PixelSize{64, 36}));
  EXPECT_EQ(log[log.size() - 4], SetWallpaper(kWork));
}

}  // namespace
}  // namespace tapesto
