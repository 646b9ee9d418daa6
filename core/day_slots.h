// The day slot for the present time, the day's starts, the next change, and the path
// applied last.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/clock.h"

namespace tapesto {

struct Selection {
  std::string ImagePath;
  tapesto::Position Position = Position::Fill;
  int Slot = 0;  // the slot they are of, 1 to 4 (朝 昼 夕 夜); 0 before the first selection
  bool Dark = false;
};

// The four starts of one local day in whole minutes after its midnight, slots 1 to 4. A
// clock start is its "STime"; a sun start is the event that falls on that local day (of the
// solar day before, on or after it) plus its offset, in local time, to the nearest minute
// (before or after the day when the offset puts it there), or the "STime" when the event
// does not happen that day.
using DayStarts = std::array<int32_t, 4>;
DayStarts StartsOfDay(const Settings& settings, const CivilDate& day, IClock& clock);

// The starts of the days asked for, each computed once until Forget (saved settings, a
// resume, a changed clock or time zone).
class DayPlan {
 public:
  const DayStarts& StartsOf(const Settings& settings, const CivilDate& day, IClock& clock);
  void Forget() { days_.clear(); }

 private:
  std::vector<std::pair<CivilDate, DayStarts>> days_;
};

// The slot (1 to 4) that the chain chooses at ms milliseconds after midnight.
int SlotAt(const DayStarts& starts, int64_t ms);

// The latest local time that the clock has shown by a moment: the moment's own, except in a
// stretch that a switch back of the clocks shows again, where it is the time shown just
// before the switch. A start whose first showing has passed stays passed.
LocalDateTime ClockReached(IClock& clock, int64_t utc);
// The slot that the chain chooses at a moment, by the time the clock has reached.
int SlotAtMoment(const Settings& settings, IClock& clock, int64_t utc, DayPlan& plan);

// Reads the clock once and copies the present slot's path, position and dark mode, and its
// number, into current.
void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current, DayPlan& plan);
void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current);

// The next moment at which the chain chooses another slot than it does at now (as
// SlotAtMoment does, and at the first showing of a time that the clocks show twice).
struct NextChange {
  int64_t Utc = 0;      // the real moment, daylight saving switches between included
  LocalDateTime Local;  // what the clock shows then
  int Slot = 0;         // the slot that begins
};
// Nothing when no change comes within the next two days.
std::optional<NextChange> FindNextChange(const Settings& settings, IClock& clock, int64_t now,
                                         DayPlan& plan);

// Paths are the same exactly when their bytes are.
inline bool SamePath(const std::string& a, const std::string& b) { return a == b; }

}  // namespace tapesto
