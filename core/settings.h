// The settings file tapesto.ini and the program-wide Settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/process.h"
#include "platform/profile.h"

namespace tapesto {

struct DaySlot {
  std::string ImagePath;
  int32_t Tile = 0;  // tiled exactly when 1
  bool Stretch = false;
  int32_t StartMinutes = 0;  // "STime" as read: whole minutes after midnight

  // The start as a fraction of a day: the double nearest to StartMinutes / 1440, the same
  // number on every build.
  double StartTime() const;

  bool operator==(const DaySlot&) const = default;
};

struct CompanionProgram {
  std::string File;
  std::string Option;

  bool operator==(const CompanionProgram&) const = default;
};

struct Settings {
  std::array<DaySlot, 4> Slots;  // 朝 昼 夕 夜
  CompanionProgram Companion;

  bool operator==(const Settings&) const = default;
};

// Default "STime" of slots 1 to 4: 04:30, 07:30, 16:00, 19:00.
inline constexpr std::array<int32_t, 4> kDefaultStartMinutes = {270, 450, 960, 1140};

// What the settings dialog hands to SaveSettings.
struct EditedSlot {
  std::string ImagePath;
  bool Tile = false;
  bool Stretch = false;
};
struct EditedSettings {
  std::array<EditedSlot, 4> Slots;
  CompanionProgram Companion;
};

// Owns Settings and ProgramDir; the only writer of both.
class SettingsStore {
 public:
  SettingsStore(IProfileFile& profile, IProcess& process) : profile_(profile), process_(process) {}

  // Reads the settings file into Settings; never fails, never writes.
  void LoadSettings();
  // Writes the fourteen values in order, then loads. Throws EIniFileException,
  // stopping at the write that failed.
  void SaveSettings(const EditedSettings& edited);
  // Writes the Settings in use into the settings file, the start times ("STime") included,
  // so that a user who opens it finds every value to edit. Throws EIniFileException as a
  // save does.
  void WriteSettingsInUse();

  const Settings& settings() const { return settings_; }
  const std::string& ProgramDir() const { return programDir_; }
  std::string SettingsFile() const { return programDir_ + "tapesto.ini"; }

 private:
  void Write(const std::string& section, const char* key, const std::string& value);

  IProfileFile& profile_;
  IProcess& process_;
  Settings settings_;
  std::string programDir_;
};

}  // namespace tapesto
