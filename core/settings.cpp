#include "core/settings.h"

#include <cmath>
#include <cstdlib>

#include "base/errors.h"
#include "base/ini_text.h"
#include "core/ini_integer.h"

namespace tapesto {

namespace {

std::string SlotSection(size_t index) { return "Bmp" + std::to_string(index + 1); }

// The profile reader drops the blanks around a value and then one pair of matching quotes,
// double or single: an option that would lose its quotes that way ("C:\my files\a.txt",
// 'a b', or quoted with blanks around) is written inside a pair more, so that it reads
// back as typed. Files written before read as they did.
std::string OptionAsWritten(const std::string& option) {
  return IniReadingDropsQuotes(option) ? '"' + option + '"' : option;
}

constexpr int32_t kLongestOffset = 720;

struct SunWord {
  SunEvent Event;
  const char* Word;
};
constexpr SunWord kSunWords[] = {{SunEvent::Dawn, "dawn"},
                                 {SunEvent::Rise, "rise"},
                                 {SunEvent::Set, "set"},
                                 {SunEvent::Dusk, "dusk"}};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char kPlaceSection[] = "Place";
const char kSunKey[] = "Sun";
const char kStartKey[] = "STime";
const char kPositionKey[] = "Position";
const char kDarkKey[] = "Dark";
// What no profile read gives for a key that is there: a control character no line holds.
const char kAbsent[] = "\x01";

}  // namespace

std::optional<SunStart> ParseSunValue(const std::string& text) {
  for (const SunWord& word : kSunWords) {
    const std::string_view name = word.Word;
    if (text.size() < name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) same = same && Lower(text[i]) == name[i];
    if (!same) continue;
    const std::string_view rest = std::string_view(text).substr(name.size());
    if (rest.empty()) return SunStart{word.Event, 0};
    if ((rest[0] != '+' && rest[0] != '-') || rest.size() < 2 || rest.size() > 5) return {};
    int32_t minutes = 0;
    for (const char c : rest.substr(1)) {
      if (!IsDigit(c)) return {};
      minutes = minutes * 10 + (c - '0');
    }
    if (minutes > kLongestOffset) return {};
    return SunStart{word.Event, rest[0] == '-' ? -minutes : minutes};
  }
  return {};
}

std::string SunValue(const SunStart& start) {
  std::string value;
  for (const SunWord& word : kSunWords)
    if (word.Event == start.Event) value = word.Word;
  return value + OffsetText(start.OffsetMinutes);
}

std::string OffsetText(int32_t minutes) {
  if (minutes == 0) return {};
  std::string text = std::to_string(minutes);
  if (minutes > 0) text.insert(0, 1, '+');
  return text;
}

std::optional<double> ParseDegrees(const std::string& text, double limit) {
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  // Digits and one dot: the first 17 significant digits as one whole number, rounded by the
  // next one, then one division (or multiplication) by a power of ten; any number of digits
  // may follow, as a hand-edited file has them. The library's float parser would add 30 KB
  // to the program.
  int64_t whole = 0;
  int kept = 0, exponent = 0;
  bool dot = false, digits = false, dropped = false;
  for (const char c : rest) {
    if (c == '.' && !dot) {
      dot = true;
      continue;
    }
    if (!IsDigit(c)) return {};
    digits = true;
    if (kept == 0 && c == '0') {
      if (dot) --exponent;
    } else if (kept < 17) {
      whole = whole * 10 + (c - '0');
      ++kept;
      if (dot) --exponent;
    } else {
      if (!dropped && c >= '5') ++whole;
      dropped = true;
      if (!dot) ++exponent;
    }
  }
  if (!digits) return {};
  double scale = 1;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent) && scale < 1e300; ++i) scale *= 10;
  volatile double value =
      exponent < 0 ? static_cast<double>(whole) / scale : static_cast<double>(whole) * scale;
  const double degrees = negative ? -value : value;
  if (!(std::fabs(degrees) <= limit)) return {};
  return degrees;
}

std::string DegreesText(double degrees) {
  const long long tenThousandths = std::llround(degrees * 10000);
  const long long whole = std::llabs(tenThousandths);
  std::string text = std::to_string(whole / 10000);
  std::string fraction = std::to_string(10000 + whole % 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  if (tenThousandths < 0) text.insert(0, 1, '-');
  return text;
}

double DaySlot::StartTime() const {
  // The i686 build divides on the x87, whose registers hold more bits than a double and may
  // keep the quotient that way; the store rounds it to a double. For every 32-bit count of
  // minutes that is the same number as the quotient rounded once.
  volatile double fraction = StartMinutes / 1440.0;
  return fraction;
}

void SettingsStore::LoadSettings() {
  programDir_ = process_.ExecutableDir();
  const std::string file = SettingsFile();
  auto integer = [&](const std::string& section, const char* key, int32_t fallback) {
    return IniIntegerOr(profile_.ReadString(file, section, key, ""), fallback);
  };

  Settings loaded;
  for (size_t i = 0; i < loaded.Slots.size(); ++i) {
    const std::string section = SlotSection(i);
    DaySlot& slot = loaded.Slots[i];
    slot.ImagePath = profile_.ReadString(file, section, "file", "");
    slot.Tile = integer(section, "Tile", 0);
    slot.Stretch = integer(section, "Stretch", 0) != 0;
    const std::string position = profile_.ReadString(file, section, kPositionKey, kAbsent);
    if (auto read = ParsePosition(position)) {
      slot.Position = *read;
    } else {
      // A file of an older copy, or a "Position" that cannot be read: the flags say it.
      const bool anyKey = position != kAbsent ||
                          profile_.ReadString(file, section, "Tile", kAbsent) != kAbsent ||
                          profile_.ReadString(file, section, "Stretch", kAbsent) != kAbsent;
      slot.Position = PositionOfFlags(anyKey, slot.Tile, slot.Stretch);
    }
    slot.Dark = integer(section, kDarkKey, 0) != 0;
    const DaySlot start = StartInFile(i);
    slot.StartMinutes = start.StartMinutes;
    slot.Sun = start.Sun;
  }
  loaded.Companion.File = profile_.ReadString(file, "Exec", "File", "");
  loaded.Companion.Option = profile_.ReadString(file, "Exec", "Option", "");
  loaded.Location = PlaceInFile();
  settings_ = std::move(loaded);
}

DaySlot SettingsStore::StartInFile(size_t slot) {
  const std::string file = SettingsFile();
  const std::string section = SlotSection(slot);
  DaySlot start;
  start.StartMinutes =
      IniIntegerOr(profile_.ReadString(file, section, kStartKey, ""), kDefaultStartMinutes[slot]);
  // A "Sun" that cannot be read leaves the clock time in charge, as a bad "STime" leaves
  // the default.
  start.Sun = ParseSunValue(profile_.ReadString(file, section, kSunKey, ""));
  return start;
}

FilePlace SettingsStore::ReadPlace() {
  const std::string file = SettingsFile();
  FilePlace place;
  const auto read = [&](const char* key, double limit, double& degrees) {
    const std::string text = profile_.ReadString(file, kPlaceSection, key, "");
    if (text.empty()) return;
    if (const auto value = ParseDegrees(text, limit)) {
      degrees = *value;
      place.Named = true;
    } else if (place.Unreadable.empty()) {
      place.Unreadable = std::string(key) + "=" + text;
    }
  };
  read("Latitude", 90, place.Where.Latitude);
  read("Longitude", 180, place.Where.Longitude);
  return place;
}

void SettingsStore::Write(const std::string& section, const char* key, const std::string& value) {
  const std::string file = SettingsFile();
  if (!profile_.WriteString(file, section, key, value)) throw IniCannotWrite(file);
}

void SettingsStore::SaveSettings(const EditedSettings& edited) {
  programDir_ = process_.ExecutableDir();
  for (size_t i = 0; i < edited.Slots.size(); ++i) {
    const std::string section = SlotSection(i);
    const EditedSlot& slot = edited.Slots[i];
    Write(section, "file", slot.ImagePath);
    const PositionFlags flags = FlagsOfPosition(slot.Position);
    Write(section, "Tile", flags.Tile ? "1" : "0");
    Write(section, "Stretch", flags.Stretch ? "1" : "0");
    Write(section, kPositionKey, PositionValue(slot.Position));
    if (slot.Start) WriteStart(i, *slot.Start);
    if (slot.Dark && *slot.Dark != DarkInFile(i)) Write(section, kDarkKey, *slot.Dark ? "1" : "0");
  }
  Write("Exec", "File", edited.Companion.File);
  Write("Exec", "Option", OptionAsWritten(edited.Companion.Option));
  if (edited.Location) WritePlace(*edited.Location);
  LoadSettings();
}

// Only what changes is written: a file saved without touching a start gets no new line.
void SettingsStore::WriteStart(size_t slot, const SlotStart& start) {
  const std::string file = SettingsFile();
  const std::string section = SlotSection(slot);
  const DaySlot now = StartInFile(slot);
  if (start.Sun) {
    if (now.Sun != start.Sun) Write(section, kSunKey, SunValue(*start.Sun));
    return;
  }
  if (now.StartMinutes != start.Minutes) Write(section, kStartKey, std::to_string(start.Minutes));
  // Any "Sun", one that cannot be read too, would otherwise come back at the next edit.
  if (profile_.ReadString(file, section, kSunKey, kAbsent) != kAbsent &&
      !profile_.DeleteKey(file, section, kSunKey))
    throw IniCannotWrite(file);
}

bool SettingsStore::DarkInFile(size_t slot) {
  return IniIntegerOr(profile_.ReadString(SettingsFile(), SlotSection(slot), kDarkKey, ""), 0) != 0;
}

// A value the file does not hold, or holds unreadable, is written even when it is Tokyo's:
// a place chosen is the user's own.
void SettingsStore::WritePlace(const Place& place) {
  const std::string file = SettingsFile();
  const auto write = [&](const char* key, double limit, double degrees) {
    const auto now = ParseDegrees(profile_.ReadString(file, kPlaceSection, key, ""), limit);
    if (!now || DegreesText(*now) != DegreesText(degrees))
      Write(kPlaceSection, key, DegreesText(degrees));
  };
  write("Latitude", 90, place.Latitude);
  write("Longitude", 180, place.Longitude);
}

void SettingsStore::WriteSettingsInUse() {
  for (size_t i = 0; i < settings_.Slots.size(); ++i) {
    const std::string section = SlotSection(i);
    const DaySlot& slot = settings_.Slots[i];
    Write(section, "file", slot.ImagePath);
    Write(section, "Tile", std::to_string(slot.Tile));
    Write(section, "Stretch", slot.Stretch ? "1" : "0");
    Write(section, kPositionKey, PositionValue(slot.Position));
    Write(section, kStartKey, std::to_string(slot.StartMinutes));
    if (slot.Sun) Write(section, kSunKey, SunValue(*slot.Sun));
    if (slot.Dark) Write(section, kDarkKey, "1");
  }
  Write("Exec", "File", settings_.Companion.File);
  Write("Exec", "Option", OptionAsWritten(settings_.Companion.Option));
  Write(kPlaceSection, "Latitude", DegreesText(settings_.Location.Latitude));
  Write(kPlaceSection, "Longitude", DegreesText(settings_.Location.Longitude));
}

}  // namespace tapesto
