#include "core/day_slots.h"

#include <algorithm>

namespace tapesto {

namespace {

// Local days and times as one count of milliseconds, for comparing.
int64_t WallMs(const LocalDateTime& local) {
  return DaysFromCivil(local.Date) * kMsPerDay + MillisecondsOfDay(local.Time);
}

LocalDateTime LocalAt(const CivilDate& day, int64_t ms) {
  return {day, {int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000)}};
}

// How far the clock is ahead of UTC at a moment.
int64_t OffsetAt(IClock& clock, int64_t utc) { return WallMs(clock.ToLocal(utc)) - utc; }

// The first moment in (from, to] whose offset is no longer that of from, when only one
// switch lies between.
int64_t SwitchBetween(IClock& clock, int64_t from, int64_t to) {
  const int64_t offset = OffsetAt(clock, from);
  while (to - from > 1) {
    const int64_t middle = from + (to - from) / 2;
    (OffsetAt(clock, middle) == offset ? from : to) = middle;
  }
  return to;
}

// Longer than any switch back of the clocks (Troll's in Antarctica: two hours).
constexpr int64_t kLongestRepeat = 3 * 3600000;

// The real moment at which the local clock, running on from now, first shows local or a time
// past it (one that a switch to daylight saving skips): followed from offset to offset, so
// a time that the switch back shows twice is taken at its first showing after now,
// whichever showing the system's own conversion would choose.
int64_t MomentOf(IClock& clock, const LocalDateTime& local, int64_t now) {
  const int64_t wall = WallMs(local);
  int64_t from = now;
  // Two days hold a few switches at most.
  for (int leg = 0; leg < 8; ++leg) {
    const int64_t offset = OffsetAt(clock, from);
    const int64_t reach = wall - offset;  // where the clock shows it if the offset stays
    if (reach <= from) break;
    if (OffsetAt(clock, reach) == offset) return reach;
    const int64_t change = SwitchBetween(clock, from, reach);
    if (WallMs(clock.ToLocal(change)) >= wall) return change;  // skipped
    from = change;
  }
  return std::max(from, now + 1);
}

// The event that falls on the local day: a zone about a day ahead of the place's solar time
// (Samoa, Tonga, Kiribati) or behind it puts the event of the solar day before or after
// there. When none falls on it, the solar day's own, before or after the day.
std::optional<int64_t> EventOnDay(SunEvent event, const CivilDate& day, const Place& place,
                                  IClock& clock) {
  for (const int64_t shift : {0, -1, 1}) {
    const auto moment = SunEventUtc(event, AddDays(day, shift), place);
    if (moment && clock.ToLocal(*moment).Date == day) return moment;
  }
  return SunEventUtc(event, day, place);
}

}  // namespace

DayStarts StartsOfDay(const Settings& settings, const CivilDate& day, IClock& clock) {
  DayStarts starts{};
  for (size_t i = 0; i < starts.size(); ++i) {
    const DaySlot& slot = settings.Slots[i];
    starts[i] = slot.StartMinutes;
    if (!slot.Sun) continue;
    const auto event = EventOnDay(slot.Sun->Event, day, settings.Location, clock);
    if (!event) continue;
    const LocalDateTime local = clock.ToLocal(*event + int64_t{slot.Sun->OffsetMinutes} * 60000);
    const int64_t dayShift = DaysFromCivil(local.Date) - DaysFromCivil(day);
    starts[i] =
        static_cast<int32_t>(dayShift * 1440 + (MillisecondsOfDay(local.Time) + 30000) / 60000);
  }
  return starts;
}

const DayStarts& DayPlan::StartsOf(const Settings& settings, const CivilDate& day, IClock& clock) {
  for (const auto& [date, starts] : days_)
    if (date == day) return starts;
  // A few days at most are asked for at a time: yesterday, today, tomorrow.
  if (days_.size() >= 8) days_.clear();
  days_.emplace_back(day, StartsOfDay(settings, day, clock));
  return days_.back().second;
}

// Whole milliseconds against whole minutes give the same outcome as comparing the two
// fractions of a day, for every 32-bit "STime".
LocalDateTime ClockReached(IClock& clock, int64_t utc) {
  const LocalDateTime local = clock.ToLocal(utc);
  const int64_t earlier = utc - kLongestRepeat;
  if (OffsetAt(clock, earlier) <= WallMs(local) - utc) return local;
  const LocalDateTime before = clock.ToLocal(SwitchBetween(clock, earlier, utc) - 1);
  return WallMs(before) > WallMs(local) ? before : local;
}

int SlotAt(const DayStarts& starts, int64_t ms) {
  auto before = [&](size_t slot) { return ms < int64_t{starts[slot]} * 60000; };
  if (before(0)) return 4;
  if (before(1)) return 1;
  if (before(2)) return 2;
  if (before(3)) return 3;
  return 4;
}

int SlotAtMoment(const Settings& settings, IClock& clock, int64_t utc, DayPlan& plan) {
  const LocalDateTime reached = ClockReached(clock, utc);
  return SlotAt(plan.StartsOf(settings, reached.Date, clock), MillisecondsOfDay(reached.Time));
}

void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current, DayPlan& plan) {
  const int slot = SlotAtMoment(settings, clock, clock.UtcNow(), plan);
  const DaySlot& chosen = settings.Slots[slot - 1];
  current.Slot = slot;
  current.ImagePath = chosen.ImagePath;
  current.Position = chosen.Position;
  current.Dark = chosen.Dark;
}

void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current) {
  DayPlan plan;
  SelectCurrentSlot(settings, clock, current, plan);
}

std::optional<NextChange> FindNextChange(const Settings& settings, IClock& clock, int64_t now,
                                         DayPlan& plan) {
  const LocalDateTime local = ClockReached(clock, now);
  const int64_t t = MillisecondsOfDay(local.Time);
  // The chain changes its choice only at a start within the day, or at midnight when the
  // day ends in another slot than the next begins with. Out of order or equal to another,
  // a start may change nothing.
  for (int64_t offset = 0; offset <= 2; ++offset) {
    const CivilDate day = AddDays(local.Date, offset);
    const DayStarts starts = plan.StartsOf(settings, day, clock);
    const DayStarts before = plan.StartsOf(settings, AddDays(day, -1), clock);
    std::vector<int64_t> moments = {0};
    for (const int32_t start : starts)
      if (start >= 0 && start < 1440) moments.push_back(int64_t{start} * 60000);
    std::sort(moments.begin(), moments.end());
    for (const int64_t moment : moments) {
      if (offset == 0 && moment <= t) continue;
      const int previous = moment == 0 ? SlotAt(before, kMsPerDay - 1) : SlotAt(starts, moment - 1);
      const int slot = SlotAt(starts, moment);
      if (slot == previous) continue;
      const LocalDateTime at = LocalAt(day, moment);
      return NextChange{MomentOf(clock, at, now), at, slot};
    }
  }
  return std::nullopt;
}

}  // namespace tapesto
