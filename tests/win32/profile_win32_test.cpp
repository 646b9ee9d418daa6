// The Windows profile functions and the program's own INI logic, side by side on the
// same files: the same values, and the same bytes wherever the file rules fix them.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/ini_text.h"
#include "core/settings.h"
#include "platform/system.h"
#include "platform/win32/text_win32.h"
#include "tests/fakes/fake_process.h"
#include "tests/support/file_text.h"

namespace tapesto {
namespace {

// Runs the same settings work through two IProfileFile implementations, SystemProfileFile and a
// stream-based one defined here, and demands equal results. For each starting file the main test
// puts a copy in two folders, loads and saves through a SettingsStore on each, then compares the
// settings, the bytes where they are fixed, and what each side reads from the other's file.
// Encoding is decided by the first bytes of a file, so the helpers that decode and encode must
// agree on the marks. Two smaller tests cover quotes in values and a write that is refused.
constexpr std::string_view kUtf16Mark = "\xFF\xFE", kUtf8Mark = "\xEF\xBB\xBF";

std::string Utf16File(const std::string& utf8) {
  // wchar_t is a two-byte little-endian unit on Windows, so its memory can follow the FF FE mark
  // unchanged.
  const std::wstring text = Utf16(utf8);
  return std::string(kUtf16Mark) +
         std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// A file's text in UTF-8, by its mark: UTF-16 LE, UTF-8, or else the system's code page.
std::string TextOfFile(const std::string& bytes) {
  if (bytes.starts_with(kUtf16Mark)) {
    // The two mark bytes are dropped before the rest is taken as units; halving the size leaves
    // out an odd last byte.
    const std::string_view units = std::string_view(bytes).substr(2);
    return Utf8(
        std::wstring_view(reinterpret_cast<const wchar_t*>(units.data()), units.size() / 2));
  }
  // The mark stays in front of the text, just as WriteString hands such a file to IniSetValue with
  // its mark.
  if (bytes.starts_with(kUtf8Mark)) return bytes;
  // One unit for each byte is room enough, as two-byte characters only need less. An empty file
  // makes the conversion return 0, and the resize below then gives empty text.
  std::wstring wide(bytes.size(), L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return Utf8(wide);
}

// The program's own reader and writer, over plain streams, with the file rules of the
// encodings: a file in the code page keeps its bytes while what is written fits it; else the
// whole file becomes UTF-16 with its mark.
class OwnProfileFile : public IProfileFile {
 public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return fallback;
    // The fallback stands in only when nothing is found, so a key that is found with an empty
    // value gives an empty string.
    return IniFindValue(TextOfFile(ReadFile(file)), section, key).value_or(fallback);
  }
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    const std::string bytes = ReadFile(file);
    std::string sectionBytes, keyBytes, valueBytes;
    if (bytes.starts_with(kUtf8Mark)) {
      // All three texts must fit the code page, since one that does not would be damaged in a file
      // of bytes. A Korean path on a code page without Hangul therefore takes the last branch,
      // which decodes the whole file, edits it and writes it as UTF-16. From then on the mark
      // alone leads there, even for plain ASCII values.
      WriteFile(file, IniSetValue(bytes, section, key, value));
    } else if (!bytes.starts_with(kUtf16Mark) &&
               ExactlyInCodePage(GetACP(), Utf16(section), sectionBytes) &&
               ExactlyInCodePage(GetACP(), Utf16(key), keyBytes) &&
               ExactlyInCodePage(GetACP(), Utf16(value), valueBytes)) {
      // The edit works on the raw bytes with converted arguments, so the lines it leaves alone are
      // never decoded and cannot change.
      WriteFile(file, IniSetValue(bytes, sectionBytes, keyBytes, valueBytes));
    } else {
      WriteFile(file, Utf16File(IniSetValue(TextOfFile(bytes), section, key, value)));
    }
    return true;
  }
  bool DeleteKey(const std::string& file, const std::string& section,
                 const std::string& key) override {
    // With no file there is nothing to remove, which counts as done; going on would write a file
    // that was not there before.
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    const std::string bytes = ReadFile(file);
    // A removal brings in no new characters, so the file keeps its encoding: UTF-16 is decoded and
    // encoded again, while the others are edited as bytes.
    if (bytes.starts_with(kUtf16Mark))
      WriteFile(file, Utf16File(IniRemoveKey(TextOfFile(bytes), section, key)));
    else
      WriteFile(file, IniRemoveKey(bytes, section, key));
    return true;
  }
};

class ProfileDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs running at the same time out of each other's folders. The
    // path must be a full one, because the Windows profile functions look for a bare file name in
    // the Windows folder.
    root = std::string(temp) + "tapesto-profile-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "win\\").c_str(), nullptr);
    CreateDirectoryA((root + "own\\").c_str(), nullptr);
  }
  void TearDown() override {
    // RemoveDirectory takes only empty folders, so the files go first, then the two subfolders,
    // then the root.
    for (const char* sub : {"win\\", "own\\"}) {
      DeleteFileA((root + sub + "tapesto.ini").c_str());
      RemoveDirectoryA((root + sub).c_str());
    }
    RemoveDirectoryA(root.c_str());
  }

  std::string root;
  SystemProfileFile windows;
  OwnProfileFile own;
};

EditedSettings SampleEdit() {
  EditedSettings e;
  e.Slots[0] = {"D:\\pictures\\dawn.jpg", Position::Stretch};
  // In Shift-JIS the second byte of 表 equals a backslash. On a code page without these characters,
  // this path alone turns the file into UTF-16.
  e.Slots[1] = {"C:\\壁紙\\表示.bmp", Position::Tile};
  e.Slots[2] = {"", Position::Center};
  e.Slots[3] = {"D:\\pictures\\stars.jpg", Position::Stretch};
  e.Companion = {"C:\\tools\\clock.exe", "-start \"now\""};
  return e;
}

// The entries below are filled by position, so a new field belongs at the end, with a default that
// suits the existing ones.
struct Fixture {
  const char* what;
  std::string text;  // nothing written yet: no file
  bool exists = true;
  bool bytesFixed = true;    // no blank lines or padding, which Windows' writer may tidy
  std::string padding = "";  // appended to an edited path
  // A file marked UTF-8, which Wine's profile functions read and write as UTF-8.
  bool utf8 = false;
  // The edited paths named outside the system's code page (Korean, an emoji).
  bool foreign = false;
};

// For example, "path ending in blanks" starts with no file, skips the byte comparison and saves
// the fourth path with two blanks, a tab and a blank behind it.
const Fixture kFixtures[] = {
    {"no file", "", false},
    {"empty file", ""},
    {"written by the program",
     "[Bmp1]\r\nfile=a\r\nTile=1\r\nStretch=0\r\n[Exec]\r\nFile=x\r\nOption=\r\n"},
    {"hand edited start times, comments and other sections",
     "; mine\r\n[bmp2]\r\nSTime=300\r\nFILE=old\r\n[Other]\r\nk=v\r\n[Bmp4]\r\nSTime=-60\r\n; "
     "end\r\n"},
    {"odd integers",
     "[Bmp1]\r\nTile=0x1\r\nStretch=2\r\nSTime=$10E\r\n[Bmp2]\r\nTile=yes\r\nSTime="
     "99999999999\r\n"},
    {"quotes and duplicates",
     "[Bmp1]\r\nfile=\"q.jpg\"\r\nfile=second\r\n[Exec]\r\nOption='-a b'\r\n[Bmp1]\r\nSTime=1\r\n"},
    {"no last line end", "[Bmp3]\r\nfile=c.jpg"},
    {"LF lines and blanks", "[Bmp1]\n  file = a b.jpg  \n\tTile\t=\t1\n\n[Bmp2]\nSTime = 500\n\n",
     true, false},
    {"byte order mark", "\xEF\xBB\xBF[Bmp2]\r\nSTime=500\r\nfile=old\r\n", true, true, "", true},
    {"long value", "[Bmp1]\r\nfile=" + std::string(2100, 'v') + "\r\n"},
    {"path ending in blanks", "", false, false, "  \t "},
    {"a name outside the code page: the file becomes UTF-16, every line kept",
     "; mine \x82\xA0\r\n[Other]\r\nk=v\r\n[Bmp2]\r\nSTime=500\r\n", true, true, "", false, true},
    {"a file in UTF-16 stays so", Utf16File("; \xED\x95\x9C\r\n[Bmp2]\r\nSTime=500\r\n")},
    {"a sun start taken out, another written, the place set",
     "[Bmp1]\r\nSTime=300\r\n[Bmp2]\r\nSun=rise+30\r\nSTime=500\r\n[Place]\r\nLatitude=35\r\n"},
};

TEST_F(ProfileDifferentialTest, ReadsAndSavesLikeTheWindowsProfileFunctions) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.what);
    const std::string winDir = root + "win\\", ownDir = root + "own\\";
    // The files of the previous fixture are still here and would spoil one that must start without
    // a file.
    DeleteFileA((winDir + "tapesto.ini").c_str());
    DeleteFileA((ownDir + "tapesto.ini").c_str());
    if (f.exists) {
      WriteFile(winDir + "tapesto.ini", f.text);
      WriteFile(ownDir + "tapesto.ini", f.text);
    }
    FakeProcess winProcess(winDir), ownProcess(ownDir);
    SettingsStore winStore(windows, winProcess), ownStore(own, ownProcess);

    winStore.LoadSettings();
    ownStore.LoadSettings();
    EXPECT_EQ(winStore.settings(), ownStore.settings());

    EditedSettings edit = SampleEdit();
    edit.Slots[3].ImagePath += f.padding;
    // One slot gets a sun start and the next a clock start. In the last fixture they hold the
    // opposite kind, so each save has to replace one kind with the other.
    edit.Slots[0].Start = SlotStart{0, SunStart{SunEvent::Dawn, -15}};
    edit.Slots[1].Start = SlotStart{500, std::nullopt};
    edit.Location = Place{43.0642, 141.3469};
    if (f.foreign) {
      edit.Slots[1].ImagePath = "C:\\\xED\x95\x9C\xEA\xB5\xAD\\\xF0\x9F\x98\x80.bmp";  // 한국, 😀
      edit.Companion.Option = "-t \"Pok\xC3\xA9mon \xE2\x98\x80\"";
    }
    winStore.SaveSettings(edit);
    ownStore.SaveSettings(edit);
    EXPECT_EQ(winStore.settings(), ownStore.settings());
    const std::string winText = ReadFile(winDir + "tapesto.ini");
    const std::string ownText = ReadFile(ownDir + "tapesto.ini");
    if (f.bytesFixed) {
      EXPECT_EQ(winText, ownText);
    }

    // Each side reads what the other wrote.
    for (const char* section : {"Bmp1", "Bmp2", "Bmp3", "Bmp4", "Exec", "Other", "Place"}) {
      for (const char* key : {"file", "Tile", "Stretch", "STime", "Sun", "File", "Option", "k",
                              "Latitude", "Longitude"}) {
        EXPECT_EQ(windows.ReadString(ownDir + "tapesto.ini", section, key, "<none>"),
                  own.ReadString(winDir + "tapesto.ini", section, key, "<none>"))
            << section << ' ' << key;
      }
    }
  }
}

TEST_F(ProfileDifferentialTest, QuotesAreDroppedAndKeptAlikeAndAQuotedOptionReadsBackAsTyped) {
  // One pair of matching quotes goes on reading, on both sides alike.
  const std::string file = root + "win\\tapesto.ini";
  WriteFile(file,
            "[q]\r\na=\"x y\"\r\nb=\"\"x y\"\"\r\nc='x'\r\nd=\"\r\ne=\"\"\r\nf=\"x'\r\n"
            "g=\"a\" b \"c\"\r\nh= \"x\" \r\n");
  for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    EXPECT_EQ(windows.ReadString(file, "q", key, "<none>"),
              own.ReadString(file, "q", key, "<none>"))
        << key;
  }
  // Equal results could both be wrong, so one is fixed: of the doubled quotes around b only the
  // outer pair goes.
  EXPECT_EQ(windows.ReadString(file, "q", "b", ""), "\"x y\"");

  // What the dialog saves reads back as it was typed.
  FakeProcess process(root + "win\\");
  SettingsStore store(windows, process);
  // Written bare, these would not survive the reading: "a" b "c" would lose its first and last
  // quote, and the blanks around a value would be trimmed.
  for (const std::string option : {"\"C:\\comp dir\\memo file.txt\"", "\"a\" b \"c\"", "-a \"b c\"",
                                   "\"", "'a b'", " \"a b\" ", "\t'x'  "}) {
    EditedSettings edit;
    edit.Companion.Option = option;
    store.SaveSettings(edit);
    EXPECT_EQ(store.settings().Companion.Option, option);
  }
}

TEST_F(ProfileDifferentialTest, ARefusedWriteRaisesTheError) {
  // SetUp makes no such folder, and the profile functions create a missing file but not a missing
  // folder, so the write is refused.
  FakeProcess process(root + "missing\\");
  SettingsStore store(windows, process);
  try {
    store.SaveSettings(SampleEdit());
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    // The message is compared whole, so it must name the full path of the file that could not be
    // written.
    EXPECT_EQ(e.Message(), IniCannotWrite(root + "missing\\tapesto.ini").Message());
  }
}

}  // namespace
}  // namespace tapesto
