// The settings file tapesto.ini and the program-wide Settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/position.h"
#include "core/sun.h"
#include "platform/process.h"
#include "platform/profile.h"

namespace tapesto {

// A start at a sun event, moved by whole minutes: "Sun" = rise, set-60, dawn+15, ...
struct SunStart {
  SunEvent Event = SunEvent::Rise;
  int32_t OffsetMinutes = 0;  // -720 to 720

  bool operator==(const SunStart&) const = default;
};

struct DaySlot {
  std::string ImagePath;
  int32_t Tile = 0;  // "Tile" as read: tiled exactly when 1
  bool Stretch = false;
  // "Position"; without it, what "Tile" and "Stretch" say (a new file: fill).
  tapesto::Position Position = Position::Fill;
  // "STime" as read: whole minutes after midnight. With a sun start, the start on a day
  // when that event does not happen.
  int32_t StartMinutes = 0;
  std::optional<SunStart> Sun;  // "Sun", when it holds a start that can be read
  // "Dark" other than 0: Windows goes dark for this slot and light for the others. No slot
  // says it in a file of an older copy: the theme is then left alone.
  bool Dark = false;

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
  Place Location;  // for the sun: section "Place"; Tokyo when the file names none

  bool operator==(const Settings&) const = default;
};

// Default "STime" of slots 1 to 4: 04:30, 07:30, 16:00, 19:00.
inline constexpr std::array<int32_t, 4> kDefaultStartMinutes = {270, 450, 960, 1140};

// A slot's start as the dialog gives it: a clock time, or a sun event when Sun is set.
struct SlotStart {
  int32_t Minutes = 0;
  std::optional<SunStart> Sun;

  bool operator==(const SlotStart&) const = default;
};

// What the settings dialog hands to SaveSettings. A start, a slot's dark mode or a place
// left out is not written.
struct EditedSlot {
  EditedSlot() = default;
  EditedSlot(std::string imagePath, tapesto::Position position,
             std::optional<SlotStart> start = std::nullopt)
      : ImagePath(std::move(imagePath)), Position(position), Start(start) {}

  std::string ImagePath;
  tapesto::Position Position = Position::Fill;
  std::optional<SlotStart> Start;
  std::optional<bool> Dark;
};
struct EditedSettings {
  std::array<EditedSlot, 4> Slots;
  CompanionProgram Companion;
  std::optional<Place> Location;
};

// The "Sun" value: "rise", "set-60", "dawn+15"; nothing for a text that is not one (an
// offset beyond ±720 minutes included). Words in any letter case.
std::optional<SunStart> ParseSunValue(const std::string& text);
std::string SunValue(const SunStart& start);
// An offset as both forms write it after the event: "+30", "-60", nothing for 0.
std::string OffsetText(int32_t minutes);
// Degrees as "Latitude" and "Longitude" hold them: a dot, up to four decimals ("35.6895",
// "-0.5", "135"). Parsing takes an optional sign, digits and an optional dot with digits,
// any number of them (rounded after the 17th significant one); nothing for any other text
// or a value beyond limit degrees either way.
std::optional<double> ParseDegrees(const std::string& text, double limit);
std::string DegreesText(double degrees);

// The place as the file gives it now, with what the settings dialog tells about it.
struct FilePlace {
  Place Where;             // Tokyo for a value that is missing or cannot be read
  bool Named = false;      // a value was read: the place is not Tokyo by default
  std::string Unreadable;  // the first value there that cannot be read: "Latitude=43,06"
};

// Owns Settings and ProgramDir; the only writer of both.
class SettingsStore {
 public:
  SettingsStore(IProfileFile& profile, IProcess& process) : profile_(profile), process_(process) {}

  // Reads the settings file into Settings; never fails, never writes.
  void LoadSettings();
  // Writes the values in order, each slot's "file", "Tile", "Stretch" (the nearest of the
  // older flags to its position), "Position", start and "Dark", then the companion and the
  // place last; then loads. "Dark" is written when it differs from what the file gives now,
  // so that a file saved without a slot that asks for it gets no new line. A clock start
  // writes "STime" when it differs from what the file gives now and takes out the slot's
  // "Sun"; a sun start writes "Sun" when it differs and leaves "STime"; the place writes
  // "Latitude" and "Longitude" each when it differs from what the file holds, or the file
  // holds none that can be read (a place given is the user's own). Throws EIniFileException,
  // stopping at the write that failed.
  void SaveSettings(const EditedSettings& edited);
  // Writes the Settings in use into the settings file, the start times ("STime") included,
  // so that a user who opens it finds every value to edit. Throws EIniFileException as a
  // save does.
  void WriteSettingsInUse();

  // What the file gives now for a slot's start (its "STime" and "Sun") and for the place, a
  // hand edit made since the last load included.
  DaySlot StartInFile(size_t slot);
  Place PlaceInFile() { return ReadPlace().Where; }
  FilePlace ReadPlace();

  const Settings& settings() const { return settings_; }
  const std::string& ProgramDir() const { return programDir_; }
  std::string SettingsFile() const { return programDir_ + "tapesto.ini"; }

 private:
  void Write(const std::string& section, const char* key, const std::string& value);
  void WriteStart(size_t slot, const SlotStart& start);
  void WritePlace(const Place& place);
  bool DarkInFile(size_t slot);

  IProfileFile& profile_;
  IProcess& process_;
  Settings settings_;
  std::string programDir_;
};

}  // namespace tapesto
