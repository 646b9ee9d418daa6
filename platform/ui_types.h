// Values that cross the window system boundary for icons and popup menus.
#pragma once

#include <string>

namespace tapesto {

// An opaque icon image handle (HICON on Windows); null for none.
using IconHandle = void*;

// One line of a popup menu as the window system shows it.
struct MenuEntry {
  std::string Caption;  // "&" marks the access key
  bool Separator = false;
};

}  // namespace tapesto
