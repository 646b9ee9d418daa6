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
  double StartTime = 0;  // fraction of a day
};

struct CompanionProgram {
  std::string File;
  std::string Option;
};

struct Settings {
  std::array<DaySlot, 4> Slots;  // 朝 昼 夕 夜
  CompanionProgram Companion;
};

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

  const Settings& settings() const { return settings_; }
  const std::string& ProgramDir() const { return programDir_; }
  std::string SettingsFile() const { return programDir_ + "tapesto.ini"; }

 private:
  IProfileFile& profile_;
  IProcess& process_;
  Settings settings_;
  std::string programDir_;
};

}  // namespace tapesto
