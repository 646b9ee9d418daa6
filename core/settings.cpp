#include "core/settings.h"

#include "base/errors.h"
#include "core/ini_integer.h"

namespace tapesto {

namespace {

std::string SlotSection(size_t index) { return "Bmp" + std::to_string(index + 1); }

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

void SettingsStore::SaveSettings(const EditedSettings& edited) {
  programDir_ = process_.ExecutableDir();
  const std::string file = SettingsFile();
  auto write = [&](const std::string& section, const char* key, const std::string& value) {
    if (!profile_.WriteString(file, section, key, value)) throw IniCannotWrite(file);
  };

  for (size_t i = 0; i < edited.Slots.size(); ++i) {
    const std::string section = SlotSection(i);
    const EditedSlot& slot = edited.Slots[i];
    write(section, "file", slot.ImagePath);
    write(section, "Tile", slot.Tile ? "1" : "0");
    write(section, "Stretch", slot.Stretch ? "1" : "0");
  }
  write("Exec", "File", edited.Companion.File);
  write("Exec", "Option", edited.Companion.Option);
  LoadSettings();
}

}  // namespace tapesto
