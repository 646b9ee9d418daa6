// Bytes of a settings file through LoadSettings (the INI text rules and the integer
// rule), then a save and a re-read that must give back what was saved.
//
// The input is the file's text; after a first zero byte may follow the values to save:
// a byte of tile and stretch choices, then the four image paths, the companion program
// and its option, separated by zero bytes. Values not given are those just loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"

namespace {

using namespace tapesto;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t zero = text.find('\0');
    parts.emplace_back(text.substr(0, zero));
    if (zero == std::string_view::npos) return parts;
    text.remove_prefix(zero + 1);
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What an edit box can hand over: one line of text.
bool IsOneLine(const std::string& v) { return v.find_first_of(std::string("\r\n\0", 3)) == v.npos; }

// A value the file gives back as written. The format itself drops blanks around a value
// and one pair of quotes around it, and reads at most kIniValueLimit bytes.
bool ComesBackAsWritten(const std::string& v) {
  if (v.size() > kIniValueLimit) return false;
  if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()))) return false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string_view text = input.substr(0, zero);

  FakeProcess process{"C:\\tapesto\\"};
  FakeProfile profile;
  const std::string file = process.dir + "tapesto.ini";
  profile.files[file] = std::string(text);
  SettingsStore store(profile, process);
  store.LoadSettings();
  const Settings loaded = store.settings();

  EditedSettings edited;
  for (size_t i = 0; i < 4; ++i) {
    edited.Slots[i] = {loaded.Slots[i].ImagePath, loaded.Slots[i].Position};
  }
  edited.Companion = loaded.Companion;
  if (zero != std::string_view::npos) {
    const auto values = Split(input.substr(zero + 1));
    const unsigned flags = values[0].empty() ? 0 : static_cast<unsigned char>(values[0][0]);
    for (size_t i = 0; i < 4; ++i) {
      edited.Slots[i].Position = static_cast<Position>((flags >> (2 * i) & 3) + (i % 2) * 2);
      if (values.size() > i + 1) edited.Slots[i].ImagePath = values[i + 1];
    }
    if (values.size() > 5) edited.Companion.File = values[5];
    if (values.size() > 6) edited.Companion.Option = values[6];
  }
  auto oneLine = [](std::string& v) {
    if (!IsOneLine(v)) v.clear();
  };
  for (auto& slot : edited.Slots) oneLine(slot.ImagePath);
  oneLine(edited.Companion.File);
  oneLine(edited.Companion.Option);

  store.SaveSettings(edited);
  const Settings& saved = store.settings();
  auto same = [](const std::string& written, const std::string& read) {
    if (ComesBackAsWritten(written)) Require(read == written);
  };
  for (size_t i = 0; i < 4; ++i) {
    same(edited.Slots[i].ImagePath, saved.Slots[i].ImagePath);
    // The position reads back as saved, and the older flags as their nearest.
    Require(saved.Slots[i].Position == edited.Slots[i].Position);
    const PositionFlags flags = FlagsOfPosition(edited.Slots[i].Position);
    Require(saved.Slots[i].Tile == (flags.Tile ? 1 : 0));
    Require(saved.Slots[i].Stretch == flags.Stretch);
    // A save writes no start time, so the file's (or the default) stays.
    Require(saved.Slots[i].StartMinutes == loaded.Slots[i].StartMinutes);
  }
  same(edited.Companion.File, saved.Companion.File);
  same(edited.Companion.Option, saved.Companion.Option);

  // Saving what was just read changes nothing more.
  const std::string once = profile.files[file];
  store.SaveSettings(edited);
  Require(profile.files[file] == once);
  return 0;
}
