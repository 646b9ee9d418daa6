// The night the clocks go back, on a clock of a real zone (the system's, TZ set): a start
// inside the stretch shown twice comes at its first showing, and once passed it stays
// passed through the second, in the chain and in FindNextChange alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/day_slots.h"
#include "platform/clock.h"

namespace tapesto {

struct RepeatedStretch {
  const char* zone;       // as TZ names it
  int32_t start;          // the morning's start, inside the stretch shown twice
  int64_t firstShowing;   // its first showing, UTC
  int64_t secondShowing;  // and its second
};

inline int64_t UtcOf(CivilDate date, int hour, int minute) {
  return DaysFromCivil(date) * kMsPerDay + (hour * 60 + minute) * int64_t{60000};
}

// Sydney (AEDT to AEST), Berlin (CEST to CET), Troll in Antarctica (two hours back).
inline const RepeatedStretch kRepeatedStretches[] = {
    {"Australia/Sydney", 2 * 60 + 19, UtcOf({2024, 4, 6}, 15, 19), UtcOf({2024, 4, 6}, 16, 19)},
    {"Europe/Berlin", 2 * 60 + 30, UtcOf({2026, 10, 25}, 0, 30), UtcOf({2026, 10, 25}, 1, 30)},
    {"Antarctica/Troll", 1 * 60 + 30, UtcOf({2026, 10, 24}, 23, 30), UtcOf({2026, 10, 25}, 1, 30)},
};

inline void ExpectFirstShowingOnly(IClock& clock, const RepeatedStretch& c) {
  Settings settings;
  const int32_t starts[] = {c.start, 450, 960, 1140};
  for (int i = 0; i < 4; ++i) settings.Slots[i].StartMinutes = starts[i];
  DayPlan plan;
  // The local times are the zone's: the start shows at both moments.
  ASSERT_EQ(clock.ToLocal(c.firstShowing).Time.Minute, c.start % 60) << c.zone;
  ASSERT_EQ(clock.ToLocal(c.secondShowing).Time.Hour, c.start / 60) << c.zone;

  const int64_t before = c.firstShowing - 10 * 60000;
  EXPECT_EQ(SlotAtMoment(settings, clock, before, plan), 4) << c.zone;
  const auto next = FindNextChange(settings, clock, before, plan);
  ASSERT_TRUE(next) << c.zone;
  EXPECT_EQ(next->Utc, c.firstShowing) << c.zone;
  EXPECT_EQ(next->Slot, 1) << c.zone;
  EXPECT_EQ(SlotAtMoment(settings, clock, c.firstShowing - 1, plan), 4) << c.zone;

  // Minute by minute through both showings and ten minutes on: the morning, and noon next.
  for (int64_t t = c.firstShowing; t <= c.secondShowing + 10 * 60000; t += 60000) {
    const std::string at =
        std::string(c.zone) + " +" + std::to_string((t - c.firstShowing) / 60000);
    EXPECT_EQ(SlotAtMoment(settings, clock, t, plan), 1) << at;
    const auto then = FindNextChange(settings, clock, t, plan);
    ASSERT_TRUE(then) << at;
    EXPECT_EQ(then->Slot, 2) << at;
    EXPECT_EQ(clock.ToLocal(then->Utc).Time.Hour, 7) << at;
  }
}

}  // namespace tapesto
