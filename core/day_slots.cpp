#include "core/day_slots.h"

#include <cstdint>

namespace tapesto {

void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current) {
  const LocalTime now = clock.Now();
  const int64_t t = int64_t{now.Hour} * 3600000 + int64_t{now.Minute} * 60000 +
                    int64_t{now.Second} * 1000 + now.Millisecond;
  // Whole milliseconds against whole minutes: the same outcome as comparing the two
  // fractions of a day, for every 32-bit "STime".
  auto before = [&](size_t slot) { return t < int64_t{settings.Slots[slot].StartMinutes} * 60000; };

  size_t chosen = 3;
  if (before(0)) {
    chosen = 3;
  } else if (before(1)) {
    chosen = 0;
  } else if (before(2)) {
    chosen = 1;
  } else if (before(3)) {
    chosen = 2;
  }

  const DaySlot& slot = settings.Slots[chosen];
  current.ImagePath = slot.ImagePath;
  current.Tile = slot.Tile;
  current.Stretch = slot.Stretch;
}

}  // namespace tapesto
