#include "core/day_slots.h"

#include <algorithm>
#include <cstdint>

namespace tapesto {

namespace {

constexpr int64_t kDayMs = 86400000;

int64_t MillisecondsOfDay(const LocalTime& now) {
  return int64_t{now.Hour} * 3600000 + int64_t{now.Minute} * 60000 + int64_t{now.Second} * 1000 +
         now.Millisecond;
}

int64_t StartMs(const DaySlot& slot) { return int64_t{slot.StartMinutes} * 60000; }

// The chain: the index of the slot chosen at t milliseconds after midnight. Whole
// milliseconds against whole minutes give the same outcome as comparing the two fractions
// of a day, for every 32-bit "STime".
size_t SlotAt(const Settings& settings, int64_t t) {
  auto before = [&](size_t slot) { return t < StartMs(settings.Slots[slot]); };
  if (before(0)) return 3;
  if (before(1)) return 0;
  if (before(2)) return 1;
  if (before(3)) return 2;
  return 3;
}

}  // namespace

void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current) {
  const size_t index = SlotAt(settings, MillisecondsOfDay(clock.Now()));
  const DaySlot& slot = settings.Slots[index];
  current.Slot = static_cast<int>(index) + 1;
  current.ImagePath = slot.ImagePath;
  current.Tile = slot.Tile;
  current.Stretch = slot.Stretch;
}

uint32_t MillisecondsToNextStart(const Settings& settings, const LocalTime& now) {
  const int64_t t = std::clamp<int64_t>(MillisecondsOfDay(now), 0, kDayMs - 1);
  // The chain changes its choice only at a start within the day, or at midnight when the
  // day ends in another slot than it begins with (a start of 1440 or more never comes, a
  // negative one is passed all day). Out of order or equal to another, a start may change
  // nothing.
  int64_t moments[5] = {0};
  for (size_t i = 0; i < 4; ++i) moments[i + 1] = StartMs(settings.Slots[i]);
  int64_t next = 0;
  for (const int64_t moment : moments) {
    if (moment < 0 || moment >= kDayMs) continue;
    if (SlotAt(settings, moment) == SlotAt(settings, (moment + kDayMs - 1) % kDayMs)) continue;
    // At the moment itself the slot has begun: the next such moment is tomorrow's.
    const int64_t wait = moment > t ? moment - t : moment + kDayMs - t;
    if (next == 0 || wait < next) next = wait;
  }
  return static_cast<uint32_t>(next);
}

}  // namespace tapesto
