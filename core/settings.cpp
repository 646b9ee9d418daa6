#include "core/settings.h"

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

}  // namespace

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
    slot.StartMinutes = integer(section, "STime", kDefaultStartMinutes[i]);
  }
  loaded.Companion.File = profile_.ReadString(file, "Exec", "File", "");
  loaded.Companion.Option = profile_.ReadString(file, "Exec", "Option", "");
  settings_ = std::move(loaded);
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
    Write(section, "Tile", slot.Tile ? "1" : "0");
    Write(section, "Stretch", slot.Stretch ? "1" : "0");
  }
  Write("Exec", "File", edited.Companion.File);
  Write("Exec", "Option", OptionAsWritten(edited.Companion.Option));
  LoadSettings();
}

void SettingsStore::WriteSettingsInUse() {
  for (size_t i = 0; i < settings_.Slots.size(); ++i) {
    const std::string section = SlotSection(i);
    const DaySlot& slot = settings_.Slots[i];
    Write(section, "file", slot.ImagePath);
    Write(section, "Tile", std::to_string(slot.Tile));
    Write(section, "Stretch", slot.Stretch ? "1" : "0");
    Write(section, "STime", std::to_string(slot.StartMinutes));
  }
  Write("Exec", "File", settings_.Companion.File);
  Write("Exec", "Option", OptionAsWritten(settings_.Companion.Option));
}

}  // namespace tapesto
