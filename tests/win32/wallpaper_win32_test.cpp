// The wallpaper changer over the real Windows adapters, checked in the registry
// and on disk. The desktop values the tests change are restored afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/bitmap_file.h"
#include "core/jpeg.h"
#include "core/placement.h"
#include "core/settings.h"
#include "core/wallpaper.h"
#include "platform/system.h"
#include "platform/win32/desktop_win32.h"
#include "tests/fakes/fake_process.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/sample_jpeg.h"

namespace tapesto {
namespace {

using Bytes = std::vector<unsigned char>;

const char kDesktopKey[] = "Control Panel\\desktop";

// A desktop value as the registry holds it; data with its zero byte.
struct RegValue {
  // Stays false when the value is absent or cannot be read. RestoreDesktopValue then deletes the
  // value, which is different from storing an empty text.
  bool present = false;
  DWORD type = REG_NONE;
  std::string data;
};

RegValue ReadDesktopValue(const std::string& name) {
  RegValue value;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return value;
  DWORD size = 0;
  // Asks for the type and size first, then reads into a buffer of that size. The type is kept so
  // that the value can be written back as it was.
  if (RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.data.resize(size);
    value.present =
        RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                         reinterpret_cast<BYTE*>(value.data.data()), &size) == ERROR_SUCCESS;
    // The second query may report fewer bytes than the first, so the text is cut to what was
    // really read.
    value.data.resize(size);
  }
  RegCloseKey(key);
  return value;
}

// Writes the type and raw bytes back unchanged, the stored zero byte included. Tests also use it
// to plant a value of their own.
void RestoreDesktopValue(const std::string& name, const RegValue& value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  if (value.present) {
    RegSetValueExA(key, name.c_str(), 0, value.type,
                   reinterpret_cast<const BYTE*>(value.data.data()),
                   static_cast<DWORD>(value.data.size()));
  } else {
    // The value did not exist before, so one that the changer has created since must go.
    RegDeleteValueA(key, name.c_str());
  }
  RegCloseKey(key);
}

// The text of a REG_SZ value as the changer writes it: the text and one zero byte.
std::string SzData(const std::string& text) { return text + std::string(1, '\0'); }

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A folder has attributes too, but does not count as a file here.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gives no bytes for a missing, unreadable or empty file alike. CompanionLine relies on this to
// keep waiting in all three cases.
Bytes ReadFileBytes(const std::string& path) {
  Bytes bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty() &&
      !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
  // goes on.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size()) << path;
}

std::string TestExecutableDir() {
  char module[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string dir(module, length);
  // Keeps the last backslash, so a file name can be appended as it is.
  return dir.substr(0, dir.find_last_of('\\') + 1);
}

// Runs the changer on the real registry, files and desktop, inside a temporary folder for each
// test. Only the process is a fake: it names that folder as the program's own, so the settings
// file and the work bitmap stay away from an installed copy.
class WallpaperWin32Test : public ::testing::Test {
 protected:
  // The three values that applying or clearing a wallpaper changes, and so the ones to save and
  // restore.
  static constexpr const char* kValues[] = {"TileWallpaper", "WallpaperStyle", "Wallpaper"};

  void SetUp() override {
    // Saved before anything that can fail, because googletest calls TearDown even after a fatal
    // failure in SetUp, and TearDown writes these back.
    for (const char* name : kValues) saved_[name] = ReadDesktopValue(name);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time apart. Within one run the tests share the name,
    // so each must remove the folder before the next one creates it.
    dir_ = std::string(temp) + "tapesto_wallpaper_" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr)) << dir_;
    process_.dir = dir_;
    store_.LoadSettings();
    // Stops here if the work bitmap would lie elsewhere, before a test overwrites or deletes it.
    ASSERT_EQ(changer_.WorkBitmap(), dir_ + "tapesto.bmp");
  }

  void TearDown() override {
    const RegValue& wallpaper = saved_["Wallpaper"];
    // The saved data includes its zero byte; going through c_str() drops it. An absent value
    // becomes the empty path.
    std::string path = wallpaper.present ? wallpaper.data.c_str() : "";
    // SPIF_UPDATEINIFILE makes this call write the Wallpaper value itself. The registry values are
    // therefore restored after it, which also brings back the original type or absence.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE);
    for (const char* name : kValues) RestoreDesktopValue(name, saved_[name]);
    RemoveFolder();
  }

  // Works one level deep. DeleteFileA cannot remove a subfolder, and RemoveDirectoryA fails while
  // one is left, so a test that makes a subfolder removes it itself. A file still in use is
  // retried 50 times at 100 ms, about 5 seconds.
  void RemoveFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir_ + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        // A companion program may still be on its way out.
        for (int tries = 0; tries < 50 && !DeleteFileA((dir_ + name).c_str()); ++tries) Sleep(100);
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(dir_.c_str());
  }

  // Writes the settings file directly and then loads it again, so that store_, from which the
  // changer takes its settings, knows the new companion.
  void UseCompanion(const std::string& file, const std::string& option) {
    ASSERT_TRUE(profile_.WriteString(store_.SettingsFile(), "Exec", "File", file));
    ASSERT_TRUE(profile_.WriteString(store_.SettingsFile(), "Exec", "Option", option));
    store_.LoadSettings();
  }

  std::string Value(const std::string& name) { return ReadDesktopValue(name).data; }

  // Checks the type and the exact bytes, so a missing or doubled zero byte fails as well.
  void ExpectSz(const std::string& name, const std::string& text) {
    RegValue value = ReadDesktopValue(name);
    EXPECT_TRUE(value.present) << name;
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << name;
    EXPECT_EQ(value.data, SzData(text)) << name;
  }

  std::map<std::string, RegValue> saved_;
  std::string dir_;
  // Members are built in the order of declaration, and store_, jpeg_ and changer_ take earlier
  // ones in their constructors. Moving one below its user would hand over an object that is not
  // built yet.
  SystemFiles files_;
  Win32DesktopKey key_;
  Win32Desktop desktop_;
  Win32Shell shell_;
  SystemProfileFile profile_;
  FakeProcess process_;
  SettingsStore store_{profile_, process_};
  // Converts for 24 bits per pixel, whatever the depth of the screen, so the expected bitmap is
  // the same on every machine.
  JpegConverter jpeg_{files_, 24};
  SystemPictureCodec codec_;
  WallpaperChanger changer_{files_, key_, desktop_, shell_, jpeg_, codec_, store_};
};

TEST_F(WallpaperWin32Test, AppliesABitmapWithItsPositionsValues) {
  const std::string sky = dir_ + "sky.bmp";
  WriteFileBytes(sky, SampleBitmap());
  // A leftover of an earlier JPEG. Applying a plain bitmap does not need it and must delete it.
  WriteFileBytes(changer_.WorkBitmap(), {'o', 'l', 'd'});

  changer_.ApplyWallpaper(sky, Position::Tile);
  ExpectSz("TileWallpaper", "1");
  ExpectSz("WallpaperStyle", "0");
  ExpectSz("Wallpaper", sky);  // recorded by the wallpaper call itself
  EXPECT_FALSE(FileExists(changer_.WorkBitmap()));

  // The same file again: only TileWallpaper has to change, from "1" to "0", which shows that the
  // values are written anew.
  changer_.ApplyWallpaper(sky, Position::Center);
  ExpectSz("TileWallpaper", "0");
  ExpectSz("WallpaperStyle", "0");
}

TEST_F(WallpaperWin32Test, ConvertsAJpegIntoTheWorkBitmapAndAppliesThat) {
  // The mixed case checks that the extension is recognised whatever its letters' case.
  const std::string photo = dir_ + "Photo.Jpeg";
  WriteFileBytes(photo, SampleJpeg());

  changer_.ApplyWallpaper(photo, Position::Stretch);
  ExpectSz("TileWallpaper", "0");
  ExpectSz("WallpaperStyle", "2");
  ExpectSz("Wallpaper", changer_.WorkBitmap());

  const Bytes bitmap = ReadFileBytes(changer_.WorkBitmap());
  // 14 bytes of file header and 40 of info header make 54. A 24-bit bitmap has no palette, so the
  // rows follow at once.
  ASSERT_EQ(bitmap.size(), 54 + SampleJpegBitmapRows().size());
  EXPECT_EQ(bitmap[0], 'B');
  EXPECT_EQ(bitmap[1], 'M');
  // The offsets in the file: 10 holds where the pixels start, 18 the width, 22 the height and 28
  // the bits per pixel.
  EXPECT_EQ(fixture::Read32(bitmap, 10), 54u);
  EXPECT_EQ(fixture::Read32(bitmap, 18), static_cast<uint32_t>(kSampleJpegWidth));
  EXPECT_EQ(fixture::Read32(bitmap, 22), static_cast<uint32_t>(kSampleJpegHeight));
  EXPECT_EQ(bitmap[28], 24);
  EXPECT_EQ(Bytes(bitmap.begin() + 54, bitmap.end()), SampleJpegBitmapRows());
}

TEST_F(WallpaperWin32Test, LeavesEverythingAloneForAFolderOrAMissingFile) {
  WriteFileBytes(changer_.WorkBitmap(), {'o', 'l', 'd'});
  // A value the changer never writes. If it is still there afterwards, the registry was not
  // touched.
  RestoreDesktopValue("TileWallpaper", {true, REG_SZ, SzData("sentinel")});
  // Named like a bitmap, so that the extension alone cannot be what turns it away.
  const std::string folder = dir_ + "pictures.bmp";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));

  changer_.ApplyWallpaper(folder, Position::Tile);
  changer_.ApplyWallpaper(dir_ + "missing.bmp", Position::Tile);
  ExpectSz("TileWallpaper", "sentinel");
  EXPECT_TRUE(FileExists(changer_.WorkBitmap()));
  RemoveDirectoryA(folder.c_str());
}

// The command line that the companion probe wrote into args, or "" when it did not run
// within 30 seconds. It renames args.txt into place whole, but until it has closed the file
// that it renamed, opening args.txt fails (or, on a slow machine, reads nothing): read
// until the text is there.
std::string CompanionLine(const std::string& args) {
  Bytes line;
  for (int waited = 0; waited < 300 && (line = ReadFileBytes(args)).empty(); ++waited) Sleep(100);
  return std::string(line.begin(), line.end());
}

TEST_F(WallpaperWin32Test, LaunchesTheCompanionWithItsOption) {
  const std::string probe = dir_ + "probe.exe";
  // Run from the temporary folder, the probe's path is known exactly and its args.txt is looked
  // for beside it.
  ASSERT_TRUE(CopyFileA((TestExecutableDir() + "tapesto_companion_probe.exe").c_str(),
                        probe.c_str(), FALSE));
  const std::string sky = dir_ + "sky.bmp";
  WriteFileBytes(sky, SampleBitmap());
  const std::string args = dir_ + "args.txt";

  // One option with quotes, spaces and a character outside ASCII, then none at all.
  for (const std::string& option : {std::string("-a \"b c\" 朝"), std::string()}) {
    // Without this the second round could read the first round's line and pass or fail on it.
    DeleteFileA(args.c_str());
    UseCompanion(probe, option);
    changer_.ApplyWallpaper(sky, Position::Center);
    const std::string text = CompanionLine(args);
    ASSERT_FALSE(text.empty()) << "the companion program did not run";
    // The command line is the program's name, then the option.
    ASSERT_EQ(text.find(probe), text.find_first_not_of('"')) << text;
    // Leaves only the option. From "C:\t\probe.exe" -a, with the path in quotes, the steps leave
    // first the closing quote and -a, then a space and -a, then -a.
    std::string rest = text.substr(text.find(probe) + probe.size());
    if (!rest.empty() && rest[0] == '"') rest.erase(0, 1);
    while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    EXPECT_EQ(rest, option) << text;
  }
}

TEST_F(WallpaperWin32Test, TakesRelativePathsInTheProgramsFolderWhateverTheCurrentOne) {
  // Started elsewhere, as a scheduled task starts in the system folder.
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  // The current directory belongs to the whole process, so it has to be put back below.
  ASSERT_TRUE(SetCurrentDirectoryA(system));

  const std::string probe = dir_ + "probe.exe";
  ASSERT_TRUE(CopyFileA((TestExecutableDir() + "tapesto_companion_probe.exe").c_str(),
                        probe.c_str(), FALSE));
  WriteFileBytes(dir_ + "sky.bmp", SampleBitmap());
  const std::string args = dir_ + "args.txt";
  // Saved as the dialog saves it: the quotes needed for the spaces reach the companion.
  const std::string option = "\"C:\\comp dir\\memo file.txt\"";
  EditedSettings edit;
  edit.Companion = {"probe.exe", option};
  store_.SaveSettings(edit);
  ASSERT_EQ(store_.settings().Companion.Option, option);

  changer_.ApplyWallpaper("sky.bmp", Position::Tile);
  // Put back ahead of the checks that follow, since a failed ASSERT among them would leave the
  // test at once.
  SetCurrentDirectoryA(before);
  // The registry must hold the full path, although the changer was given a relative one.
  ExpectSz("Wallpaper", dir_ + "sky.bmp");
  ExpectSz("TileWallpaper", "1");
  const std::string text = CompanionLine(args);
  ASSERT_FALSE(text.empty()) << "the companion program did not run";
  ASSERT_NE(text.find(probe), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - option.size()), option) << text;
  // The line is known to end with the option, so this fails only if the quoted path also stands
  // earlier in it with a space after it.
  EXPECT_EQ(text.find("memo file.txt\" "), std::string::npos) << text;
}

TEST_F(WallpaperWin32Test, ClearEmptiesTheWallpaperAndDeletesTheWorkBitmap) {
  const std::string photo = dir_ + "photo.jpg";
  WriteFileBytes(photo, SampleJpeg());
  // A tiled JPEG leaves a work bitmap to delete and a TileWallpaper of "1" to reset.
  changer_.ApplyWallpaper(photo, Position::Tile);
  ASSERT_TRUE(FileExists(changer_.WorkBitmap()));

  changer_.ClearWallpaper();
  // The value stays present as an empty text, one zero byte long; it is not deleted.
  ExpectSz("Wallpaper", "");
  ExpectSz("TileWallpaper", "0");
  ExpectSz("WallpaperStyle", "0");
  EXPECT_FALSE(FileExists(changer_.WorkBitmap()));
}

TEST(Win32Desktop, ReportsTheScreenDepth) {
  Win32Desktop desktop;
  EXPECT_GT(desktop.ColorDepth(), 8);
  EXPECT_NE(desktop.DesktopWindow(), nullptr);
}

// A picture the test program carries (tests/win32/pictures.rc).
Bytes PngResource() {
  // The null module is the test executable itself. A missing picture gives no bytes.
  HRSRC found = FindResourceA(nullptr, "ALPHA_PNG", MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) return {};
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
  return Bytes(data, data + SizeofResource(nullptr, found));
}

// Run in a prefix that reports a Windows version (scripts/wine-windows-version): what each
// Windows is given for a 2:1 photo and a PNG with transparent pixels.
class WallpaperVersions : public WallpaperWin32Test {};

TEST_F(WallpaperVersions, EachWindowsIsGivenWhatItCanShow) {
  const char* name = std::getenv("TAPESTO_WINE_VERSION");
  if (name == nullptr) GTEST_SKIP() << "run under scripts/wine-windows-version";
  const std::string version = name;
  // Windows 7 brought Fill and Fit, and Windows 8 Span. Under win7 Fill is therefore left to the
  // system, while the changer has to compose Span itself.
  const bool xpOrVista = version == "winxp" || version == "winxp64" || version == "vista";
  const bool seven = version == "win7";
  const DisplayFacts facts = desktop_.Display();
  ASSERT_GT(facts.Monitor.Width, 0);

  const std::string photo = dir_ + "wide.jpg";
  WriteFileBytes(photo, fixture::MakeJpeg(400, 200, fixture::MakeDetailedPixels(400, 200, 3), 3));
  const std::string png = dir_ + "alpha.png";
  WriteFileBytes(png, PngResource());
  const struct {
    Position position;
    // Refers to photo or png themselves, so the comparisons of addresses below tell which of the
    // two a case uses.
    const std::string& file;
    const char* style;  // where the Windows places the picture itself
    bool placesItself;
  } cases[] = {
      {Position::Fill, photo, "10", !xpOrVista},
      {Position::Fit, png, "6", !xpOrVista},
      {Position::Span, photo, "22", !xpOrVista && !seven},
      {Position::Stretch, photo, "2", true},
      {Position::Center, png, "0", true},
  };
  for (const auto& c : cases) {
    const std::string what = version + " " + PositionValue(c.position);
    EXPECT_EQ(changer_.PlacesItself(c.position), c.placesItself) << what;
    ASSERT_EQ(changer_.ApplyWallpaper(c.file, c.position), ApplyOutcome::Applied) << what;
    ExpectSz("TileWallpaper", "0");
    // A composed bitmap already has the screen's size, so it is shown centred and unscaled, with
    // style "0".
    ExpectSz("WallpaperStyle", c.placesItself ? c.style : "0");
    ExpectSz("Wallpaper", changer_.WorkBitmap());
    const Bytes bitmap = ReadFileBytes(changer_.WorkBitmap());
    // Span covers the whole desktop, the other positions one monitor.
    const PixelSize screen = c.position == Position::Span ? facts.Desktop : facts.Monitor;
    // The reference: the same pixels from the same decoders, placed by the same rules.
    const JpegConverter::ShownOn shown{c.position, screen};
    Picture picture =
        &c.file == &photo ? jpeg_.DecodeJpeg(photo, shown) : codec_.Decode(png, facts.Background);
    if (!c.placesItself) {
      // Where the changer composes, the file must have the screen's size and match this picture
      // byte for byte.
      picture = ComposeScreen(picture, c.position, screen, facts.Background);
      EXPECT_EQ(fixture::Read32(bitmap, 18), static_cast<uint32_t>(screen.Width)) << what;
      EXPECT_EQ(fixture::Read32(bitmap, 22), static_cast<uint32_t>(screen.Height)) << what;
      EXPECT_EQ(bitmap, BitmapFileOf(picture)) << what;
    } else if (&c.file == &png) {
      EXPECT_EQ(bitmap, BitmapFileOf(picture)) << what;
    } else {
      // As the system places it: the JPEG as libjpeg decodes it for its place.
      const std::string reference = dir_ + "reference.bmp";
      // Stretch is compared with a conversion that is given no place, Fill and Span with one told
      // the position and the screen.
      if (c.position == Position::Stretch) {
        jpeg_.ConvertJpeg(photo, reference);
      } else {
        jpeg_.ConvertJpeg(photo, reference, shown);
      }
      EXPECT_EQ(bitmap, ReadFileBytes(reference)) << what;
    }
  }
}

}  // namespace
}  // namespace tapesto
