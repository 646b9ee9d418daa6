// The program-wide state: the settings, the slot selected now and the path applied last.
#pragma once

#include <string>

#include "core/day_slots.h"
#include "core/settings.h"

namespace tapesto {

class ProgramState {
 public:
  explicit ProgramState(SettingsStore& settings) : settings_(settings) {}

  SettingsStore& Settings() { return settings_; }
  Selection& CurrentSelection() { return currentSelection_; }
  // Written only by the start-up sequence and the slot timer.
  std::string& LastAppliedPath() { return lastAppliedPath_; }

 private:
  SettingsStore& settings_;
  Selection currentSelection_;
  std::string lastAppliedPath_;
};

}  // namespace tapesto
