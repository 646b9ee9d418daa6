// Windows' light or dark mode made to follow the slots, for a user who asked for it.
#pragma once

#include "core/settings.h"
#include "platform/theme.h"

namespace tapesto {

class ThemeChanger {
 public:
  ThemeChanger(ITheme& theme, const SettingsStore& settings) : theme_(theme), settings_(settings) {}

  // When any slot says Dark: the apps and, where the value exists (1903 and later), the
  // taskbar go dark for a slot (1 to 4) that says it and light for one that does not. Only a
  // value that differs is written; a change is announced once, after the writes. Where the
  // apps' value does not exist (before 10 1607) nothing is written. A refused write throws
  // ERegistryException naming the key and the value, after the other value was tried and a
  // change that got through was announced.
  void FollowSlot(int slot);

  // Whether the Windows at hand keeps a light or dark mode that the slots can set.
  bool Available();

 private:
  ITheme& theme_;
  const SettingsStore& settings_;
};

}  // namespace tapesto
