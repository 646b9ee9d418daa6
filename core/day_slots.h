// The day slot for the present time, and the path applied last.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "platform/clock.h"

namespace tapesto {

struct Selection {
  std::string ImagePath;
  int32_t Tile = 0;
  bool Stretch = false;
  int Slot = 0;  // the slot they are of, 1 to 4 (朝 昼 夕 夜); 0 before the first selection
};

// Reads the local time once and copies the present slot's path, tile and stretch, and its
// number, into current.
void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current);

// Milliseconds from now until the chain next chooses another slot, over midnight too; the
// slot chosen then begins exactly then. 0 when it chooses the same slot all day.
uint32_t MillisecondsToNextStart(const Settings& settings, const LocalTime& now);

// Paths are the same exactly when their bytes are.
inline bool SamePath(const std::string& a, const std::string& b) { return a == b; }

}  // namespace tapesto
