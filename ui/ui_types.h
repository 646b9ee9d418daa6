// Values that cross the window system boundary for icons and popup menus.
#pragma once

#include <string>

#include "platform/handles.h"

namespace tapesto {

// One line of a popup menu as the window system shows it.
struct MenuEntry {
  std::string Caption;  // "&" marks the access key
  bool Separator = false;
  bool Checked = false;  // drawn with a check mark, or a bullet when Radio
  bool Radio = false;

  bool operator==(const MenuEntry&) const = default;
};

}  // namespace tapesto
