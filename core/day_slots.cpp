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

// The real moment at which the local clock, running on from now, first shows local: the
// system's answer when it names a time still to come, else (a time that a switch to
// daylight saving skips, or the second showing of one the switch back repeats) the first
// moment after now at which the clock is at or past it.
int64_t MomentOf(IClock& clock, const LocalDateTime& local, int64_t now) {
  const int64_t wall = WallMs(local);
  const int64_t guess = clock.ToUtc(local);
  if (guess > now && WallMs(clock.ToLocal(guess)) == wall) return guess;
  int64_t before = now, after = std::max(guess, now) + 3 * 3600000;
  while (WallMs(clock.ToLocal(after)) < wall) after += 3600000;
  while (after - before > 1) {
    const int64_t middle = before + (after - before) / 2;
    (WallMs(clock.ToLocal(middle)) >= wall ? after : before) = middle;
  }
  return after;
}

}  // namespace

DayStarts StartsOfDay(const Settings& settings, const CivilDate& day, IClock& clock) {
  DayStarts starts{};
  for (size_t i = 0; i < starts.size(); ++i) {
    const DaySlot& slot = settings.Slots[i];
    starts[i] = slot.StartMinutes;
    if (!slot.Sun) continue;
    const auto event = SunEventUtc(slot.Sun->Event, day, settings.Location);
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
int SlotAt(const DayStarts& starts, int64_t ms) {
  auto before = [&](size_t slot) { return ms < int64_t{starts[slot]} * 60000; };
  if (before(0)) return 4;
  if (before(1)) return 1;
  if (before(2)) return 2;
  if (before(3)) return 3;
  return 4;
}

void SelectCurrentSlot(const Settings& settings, IClock& clock, Selection& current, DayPlan& plan) {
  const LocalDateTime now = clock.LocalNow();
  const int slot = SlotAt(plan.StartsOf(settings, now.Date, clock), MillisecondsOfDay(now.Time));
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
  const LocalDateTime local = clock.ToLocal(now);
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
