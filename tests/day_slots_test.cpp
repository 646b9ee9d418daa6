#include "core/day_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fakes/fake_clock.h"

namespace tapesto {
namespace {

Settings WithStarts(int32_t s1, int32_t s2, int32_t s3, int32_t s4) {
  Settings s;
  const int32_t starts[] = {s1, s2, s3, s4};
  for (size_t i = 0; i < 4; ++i) {
    s.Slots[i].StartMinutes = starts[i];
    s.Slots[i].ImagePath = "slot" + std::to_string(i + 1);
    s.Slots[i].Position = i % 2 == 0 ? Position::Fit : Position::Span;
  }
  return s;
}

// The number of the slot chosen at a time of day.
int SlotAt(const Settings& settings, LocalTime time) {
  FakeClock clock;
  clock.Set(time.Hour, time.Minute, time.Second, time.Millisecond);
  clock.reads = 0;
  Selection current;
  SelectCurrentSlot(settings, clock, current);
  EXPECT_EQ(clock.reads, 1);
  // The number names the slot whose values were copied.
  EXPECT_EQ(current.ImagePath, "slot" + std::to_string(current.Slot));
  return current.Slot;
}

struct SlotCase {
  LocalTime time;
  int slot;
};

TEST(SelectCurrentSlot, DefaultStartTimesBelongToTheSlotThatBeginsThere) {
  const Settings s = WithStarts(270, 450, 960, 1140);
  const SlotCase cases[] = {
      {{0, 0, 0, 0}, 4},  {{4, 29, 59, 999}, 4},  {{4, 30, 0, 0}, 1}, {{7, 29, 59, 999}, 1},
      {{7, 30, 0, 0}, 2}, {{15, 59, 59, 999}, 2}, {{16, 0, 0, 0}, 3}, {{18, 59, 59, 999}, 3},
      {{19, 0, 0, 0}, 4}, {{23, 59, 59, 999}, 4}, {{12, 0, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotAt(s, c.time), c.slot)
        << c.time.Hour << ':' << c.time.Minute << ':' << c.time.Second;
  }
}

TEST(SelectCurrentSlot, StartTimesOutOfOrderOrOutOfTheDayFollowTheChain) {
  struct Case {
    const char* what;
    Settings settings;
    std::vector<SlotCase> times;
  } cases[] = {
      {"all equal: night all day",
       WithStarts(600, 600, 600, 600),
       {{{0, 0, 0, 0}, 4}, {{9, 59, 59, 999}, 4}, {{10, 0, 0, 0}, 4}, {{23, 59, 59, 999}, 4}}},
      {"noon before morning: no morning",
       WithStarts(300, 200, 960, 1140),
       {{{3, 0, 0, 0}, 4},
        {{4, 59, 59, 999}, 4},
        {{5, 0, 0, 0}, 2},
        {{15, 59, 0, 0}, 2},
        {{16, 0, 0, 0}, 3}}},
      {"negative start is always passed",
       WithStarts(-60, 450, 960, 1140),
       {{{0, 0, 0, 0}, 1}, {{7, 29, 0, 0}, 1}, {{23, 0, 0, 0}, 4}}},
      {"start of a day or more is never reached",
       WithStarts(270, 450, 960, 1440),
       {{{19, 0, 0, 0}, 3}, {{23, 59, 59, 999}, 3}, {{0, 0, 0, 0}, 4}}},
      {"the edges of 32 bits",
       WithStarts(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
       {{{0, 0, 0, 0}, 2}, {{23, 59, 59, 999}, 2}}},
      {"evening at or before noon: no evening",
       WithStarts(270, 450, 960, 900),
       {{{15, 0, 0, 0}, 2}, {{16, 0, 0, 0}, 4}, {{20, 0, 0, 0}, 4}}},
  };
  for (const auto& c : cases) {
    for (const auto& t : c.times) {
      EXPECT_EQ(SlotAt(c.settings, t.time), t.slot)
          << c.what << " at " << t.time.Hour << ':' << t.time.Minute;
    }
  }
}

TEST(SelectCurrentSlot, CopiesTheChosenSlotsOwnValuesEvenWhenEmpty) {
  Settings s = WithStarts(270, 450, 960, 1140);
  s.Slots[1] = s.Slots[0];
  s.Slots[1].StartMinutes = 450;
  s.Slots[1].Position = Position::Tile;
  s.Slots[2].ImagePath = "";
  FakeClock clock(5, 0);
  Selection current;
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "slot1");
  EXPECT_EQ(current.Position, Position::Fit);

  clock.Set(8, 0);
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "slot1");  // same path, the noon slot's own position
  EXPECT_EQ(current.Slot, 2);
  EXPECT_EQ(current.Position, Position::Tile);

  clock.Set(17, 0);
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "");  // no other slot stands in
  EXPECT_EQ(current.Position, Position::Fit);
}

// The real wait from a local time of day to the next change of slot, in a zone without
// daylight saving; 0 when none comes.
uint32_t MillisecondsToNextStart(const Settings& settings, const LocalTime& now) {
  FakeClock clock;
  clock.Set(now.Hour, now.Minute, now.Second, now.Millisecond);
  DayPlan plan;
  const int64_t t = clock.UtcNow();
  const auto next = FindNextChange(settings, clock, t, plan);
  return next ? static_cast<uint32_t>(next->Utc - t) : 0;
}

TEST(MillisecondsToNextStart, CountsToTheNextStartThatTheChainReaches) {
  struct Case {
    int32_t starts[4];
    LocalTime now;
    uint32_t wait;
    const char* what;
  } cases[] = {
      {{360, 450, 960, 1140}, {5, 59, 0, 0}, 60000, "a minute before morning"},
      {{360, 450, 960, 1140}, {5, 59, 59, 999}, 1, "a millisecond before"},
      {{360, 450, 960, 1140}, {6, 0, 0, 0}, 5400000, "at the start itself: the next one"},
      {{270, 450, 960, 1140}, {23, 0, 0, 0}, 19800000, "over midnight"},
      {{0, 450, 960, 1140}, {23, 59, 0, 0}, 60000, "morning at midnight"},
      {{60, 450, 960, 0}, {0, 0, 0, 0}, 3600000, "night's start at midnight changes nothing"},
      {{270, 450, 960, 1440}, {17, 0, 0, 0}, 25200000, "night's never comes: night at midnight"},
      {{-60, 450, 960, 1140}, {20, 0, 0, 0}, 14400000, "morning's passed: morning at midnight"},
      {{300, 200, 960, 1140}, {3, 0, 0, 0}, 7200000, "noon before morning: not at noon's own"},
      {{360, 360, 960, 1140}, {20, 0, 0, 0}, 36000000, "two equal: one start"},
      {{600, 600, 600, 600}, {9, 0, 0, 0}, 0, "all equal: never another slot"},
      {{1440, 2000, INT32_MAX, -5}, {9, 0, 0, 0}, 0, "none in the day"},
  };
  for (const auto& c : cases) {
    const Settings s = WithStarts(c.starts[0], c.starts[1], c.starts[2], c.starts[3]);
    EXPECT_EQ(MillisecondsToNextStart(s, c.now), c.wait) << c.what;
  }
}

// Over a whole day, against the chain itself: from any moment the wait ends exactly at the
// first later moment at which SelectCurrentSlot chooses another slot, or is 0 when none does.
TEST(MillisecondsToNextStart, EndsAtTheFirstChangeOfSlotAllDay) {
  const Settings cases[] = {
      WithStarts(270, 450, 960, 1140), WithStarts(0, 450, 960, 1140),
      WithStarts(600, 600, 600, 600),  WithStarts(300, 200, 960, 1140),
      WithStarts(270, 450, 960, 900),  WithStarts(270, 450, 1439, 1440),
      WithStarts(-1, 0, 720, 100000),  WithStarts(600, 700, 800, 100),
      WithStarts(720, 720, 60, 1380),  WithStarts(INT32_MIN, 0, 1, INT32_MAX),
  };
  constexpr int kMinutes = 1440;
  for (const Settings& s : cases) {
    // Start times are whole minutes, so the slot chosen at each minute's first millisecond
    // holds for the whole minute.
    std::vector<int> slot(kMinutes);
    for (int m = 0; m < kMinutes; ++m) slot[m] = SlotAt(s, {m / 60, m % 60, 0, 0});
    for (int m = 0; m < kMinutes; ++m) {
      int change = 0;  // minutes from m to the next change of slot, 0 for none
      for (int k = 1; k <= kMinutes && !change; ++k)
        if (slot[(m + k) % kMinutes] != slot[(m + k - 1) % kMinutes]) change = k;
      for (int ms : {0, 1, 30000, 59999}) {
        const LocalTime now{m / 60, m % 60, ms / 1000, ms % 1000};
        const uint32_t expected = change ? change * 60000u - ms : 0;
        EXPECT_EQ(MillisecondsToNextStart(s, now), expected)
            << s.Slots[0].StartMinutes << ' ' << s.Slots[1].StartMinutes << ' '
            << s.Slots[2].StartMinutes << ' ' << s.Slots[3].StartMinutes << " at " << m << " min "
            << ms << " ms";
      }
    }
  }
}

TEST(SamePath, ComparesBytes) {
  EXPECT_TRUE(SamePath("", ""));
  EXPECT_TRUE(SamePath("C:\\a.jpg", "C:\\a.jpg"));
  EXPECT_FALSE(SamePath("C:\\a.jpg", "C:\\A.JPG"));
  EXPECT_FALSE(SamePath("C:\\a.jpg", "C:\\a.jpg "));
  EXPECT_FALSE(SamePath("C:\\a.jpg", "C:/a.jpg"));
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

// A real wait to a local start with the zone's daylight saving switch in between.
TEST(FindNextChange, CountsRealTimeAcrossADaylightSavingSwitch) {
  struct Case {
    const char* what;
    CivilDate day;
    LocalTime now;  // before the switch where it is shown twice: the first showing
    int32_t start;  // the morning's start
    int64_t wait;
  } cases[] = {
      {"spring: 01:50 CET to 03:00 CEST", {2026, 3, 29}, {1, 50}, 180, 10 * 60000},
      {"spring: a start the switch skips comes at the switch",
       {2026, 3, 29},
       {1, 50},
       150,
       10 * 60000},
      {"spring: a second before", {2026, 3, 29}, {1, 59, 59}, 180, 1000},
      {"autumn: 01:50 CEST to 03:00 CET", {2026, 10, 25}, {1, 50}, 180, 130 * 60000},
      {"autumn: the first 02:30", {2026, 10, 25}, {2, 10}, 150, 20 * 60000},
      {"a day without a switch", {2026, 6, 21}, {1, 50}, 180, 70 * 60000},
  };
  for (const Case& c : cases) {
    Settings s = WithStarts(c.start, 450, 960, 1140);
    FakeClock clock;
    clock.UseBerlinZone();
    clock.SetLocal({c.day, c.now});
    DayPlan plan;
    const int64_t now = clock.UtcNow();
    const auto next = FindNextChange(s, clock, now, plan);
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->Utc - now, c.wait) << c.what;
    EXPECT_EQ(next->Slot, 1) << c.what;
    // The chain agrees: the morning a millisecond after, not a millisecond before.
    Selection current;
    clock.SetUtc(next->Utc - 1);
    SelectCurrentSlot(s, clock, current);
    EXPECT_EQ(current.Slot, 4) << c.what;
    clock.SetUtc(next->Utc);
    SelectCurrentSlot(s, clock, current);
    EXPECT_EQ(current.Slot, 1) << c.what;
  }
}

// The switch back shows 02:00 to 03:00 twice: a start at 02:30 passes at its first showing
// and stays passed through the second, in the chain and in FindNextChange alike.
TEST(FindNextChange, AStartWhoseFirstShowingPassedStaysPassedThroughTheRepeatedHour) {
  const Settings s = WithStarts(150, 450, 960, 1140);
  FakeClock clock;
  clock.UseBerlinZone();
  clock.SetLocal({{2026, 10, 25}, {1, 0}});  // CEST
  const int64_t first = clock.UtcNow();
  const int64_t firstShowing = first + 90 * 60000;  // 02:30 CEST, 00:30 UTC
  DayPlan plan;
  Selection current;
  std::vector<int> slots;
  for (int64_t t = first; t <= first + 4 * 3600000; t += 60000) {
    clock.SetUtc(t);
    SelectCurrentSlot(s, clock, current, plan);
    if (slots.empty() || slots.back() != current.Slot) slots.push_back(current.Slot);
    EXPECT_EQ(current.Slot, t < firstShowing ? 4 : 1) << "at " << (t - first) / 60000;
    const auto next = FindNextChange(s, clock, t, plan);
    ASSERT_TRUE(next);
    if (t < firstShowing) {
      EXPECT_EQ(next->Utc, firstShowing) << "from " << (t - first) / 60000;
      EXPECT_EQ(next->Slot, 1);
    } else {
      EXPECT_EQ(next->Slot, 2) << "from " << (t - first) / 60000;  // 07:30 CET
      EXPECT_EQ(next->Utc, first + (7 * 60 + 30) * 60000);
    }
    EXPECT_EQ(SlotAtMoment(s, clock, t, plan), current.Slot);
  }
  EXPECT_EQ(slots, (std::vector<int>{4, 1}));
  // In the second showing the clock counts as at 03:00 until it is there again.
  clock.SetLocal({{2026, 10, 25}, {2, 10}});
  clock.SetUtc(clock.UtcNow() + 3600000);
  const LocalDateTime reached = ClockReached(clock, clock.UtcNow());
  EXPECT_EQ(reached.Date, (CivilDate{2026, 10, 25}));
  EXPECT_EQ(MillisecondsOfDay(reached.Time), 3 * 3600000 - 1);
}

// In a zone about a day ahead of the place's solar time, the event of the solar day before
// is the one that falls on the local day: all four sun starts fall within it, in the day's
// order, and the next change is named.
TEST(StartsOfDay, ASunStartIsTheEventThatFallsOnTheLocalDay) {
  struct Case {
    const char* what;
    Place place;
    int offsetMinutes;
  } cases[] = {
      {"Apia, Samoa", {-13.8333, -171.7667}, 13 * 60},
      {"Nuku'alofa, Tonga", {-21.1394, -175.2049}, 13 * 60},
      {"Kiritimati, Kiribati", {1.8721, -157.4278}, 14 * 60},
      {"Tokyo", {35.6895, 139.6917}, 9 * 60},
  };
  for (const Case& c : cases) {
    Settings s = WithStarts(270, 450, 960, 1140);
    s.Location = c.place;
    const SunEvent events[] = {SunEvent::Dawn, SunEvent::Rise, SunEvent::Set, SunEvent::Dusk};
    for (int i = 0; i < 4; ++i) s.Slots[i].Sun = SunStart{events[i], 0};
    FakeClock clock;
    clock.offsetMinutes = c.offsetMinutes;
    for (const CivilDate day : {CivilDate{2026, 1, 15}, CivilDate{2026, 6, 21}}) {
      const DayStarts starts = StartsOfDay(s, day, clock);
      for (int i = 0; i < 4; ++i) {
        EXPECT_GE(starts[i], 0) << c.what << " slot " << i + 1;
        EXPECT_LT(starts[i], 1440) << c.what << " slot " << i + 1;
        if (i > 0) {
          EXPECT_LT(starts[i - 1], starts[i]) << c.what;
        }
      }
      EXPECT_GT(starts[1], 4 * 60) << c.what;  // sunrise in the morning, sunset in the evening
      EXPECT_LT(starts[1], 8 * 60) << c.what;
      EXPECT_GT(starts[2], 16 * 60) << c.what;
      EXPECT_LT(starts[2], 20 * 60) << c.what;

      clock.SetLocal({day, {0, 0}});
      DayPlan plan;
      const auto next = FindNextChange(s, clock, clock.UtcNow(), plan);
      ASSERT_TRUE(next) << c.what;
      EXPECT_EQ(next->Slot, 1) << c.what;
      EXPECT_EQ(next->Local.Date, day) << c.what;
      EXPECT_EQ(next->Local.Time.Hour * 60 + next->Local.Time.Minute, starts[0]) << c.what;
    }
  }
}

// A sun start is that day's event with its offset, in local time, to the nearest minute; a
// day without the event takes the slot's clock time.
TEST(StartsOfDay, SunStartsAreTheDaysEventsInLocalTime) {
  Settings s = WithStarts(270, 450, 960, 1140);
  s.Location = {35.6895, 139.6917};
  s.Slots[0].Sun = SunStart{SunEvent::Rise, 0};
  s.Slots[2].Sun = SunStart{SunEvent::Set, -60};
  FakeClock clock;  // Japan
  const CivilDate day{2026, 6, 21};
  const DayStarts starts = StartsOfDay(s, day, clock);
  const int64_t midnight = DaysFromCivil(day) * kMsPerDay - 9 * 3600000;
  const int64_t rise = *SunEventUtc(SunEvent::Rise, day, s.Location) - midnight;
  const int64_t set = *SunEventUtc(SunEvent::Set, day, s.Location) - midnight;
  EXPECT_EQ(starts[0], (rise + 30000) / 60000);
  EXPECT_NEAR(starts[0], 4 * 60 + 25, 1);  // Tokyo's sunrise at midsummer: 4:25 and a half
  EXPECT_EQ(starts[1], 450);
  EXPECT_EQ(starts[2], (set + 30000) / 60000 - 60);
  EXPECT_EQ(starts[3], 1140);

  // Far north at midsummer: no dusk, so the night keeps its clock time.
  s.Location = {69.6492, 18.9553};  // Tromsø
  s.Slots[3].Sun = SunStart{SunEvent::Dusk, 0};
  clock.offsetMinutes = 120;
  EXPECT_EQ(StartsOfDay(s, day, clock)[3], 1140);
}

// Over a whole year of sun starts in a zone with daylight saving: from any moment, the next
// change found is exactly the first later minute at which the chain chooses another slot.
TEST(FindNextChange, FollowsTheSunThroughAWholeYear) {
  Settings s = WithStarts(270, 600, 960, 1380);
  s.Location = {52.52, 13.405};  // Berlin
  s.Slots[0].Sun = SunStart{SunEvent::Dawn, 0};
  s.Slots[1].Sun = SunStart{SunEvent::Rise, 120};
  s.Slots[2].Sun = SunStart{SunEvent::Set, -30};
  s.Slots[3].Sun = SunStart{SunEvent::Dusk, 15};
  FakeClock clock;
  clock.UseBerlinZone();
  clock.SetLocal({{2026, 1, 1}, {0, 0}});
  const int64_t first = clock.UtcNow();
  const int64_t last = first + 366 * kMsPerDay;

  struct Change {
    int64_t utc;
    int slot;
  };
  std::vector<Change> changes;
  DayPlan plan;
  Selection current;
  int previous = 0;
  for (int64_t t = first; t <= last + 2 * kMsPerDay; t += 60000) {
    clock.SetUtc(t);
    SelectCurrentSlot(s, clock, current, plan);
    if (previous && current.Slot != previous) changes.push_back({t, current.Slot});
    previous = current.Slot;
  }
  // Four changes a day at this latitude, every day of the year.
  EXPECT_GE(changes.size(), 4u * 366);

  size_t upcoming = 0;
  int checked = 0;
  for (int64_t t = first; t <= last; t += 37 * 60000 + 1234) {
    while (changes[upcoming].utc <= t) ++upcoming;
    const auto next = FindNextChange(s, clock, t, plan);
    ASSERT_TRUE(next);
    ASSERT_EQ(next->Utc, changes[upcoming].utc) << "from " << t;
    ASSERT_EQ(next->Slot, changes[upcoming].slot) << "from " << t;
    ++checked;
  }
  EXPECT_GT(checked, 14000);
}

}  // namespace
}  // namespace tapesto
