#include "core/day_slots.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_clock.h"

namespace tapesto {
namespace {

Settings WithStarts(int32_t s1, int32_t s2, int32_t s3, int32_t s4) {
  Settings s;
  const int32_t starts[] = {s1, s2, s3, s4};
  for (size_t i = 0; i < 4; ++i) {
    s.Slots[i].StartMinutes = starts[i];
    s.Slots[i].ImagePath = "slot" + std::to_string(i + 1);
    s.Slots[i].Tile = static_cast<int32_t>(10 + i);
    s.Slots[i].Stretch = i % 2 == 0;
  }
  return s;
}

// The number of the slot chosen at a time of day.
int SlotAt(const Settings& settings, LocalTime time) {
  FakeClock clock;
  clock.time = time;
  Selection current;
  SelectCurrentSlot(settings, clock, current);
  EXPECT_EQ(clock.reads, 1);
  return current.ImagePath.empty() ? 0 : current.ImagePath.back() - '0';
}

struct SlotCase {
  LocalTime time;
  int slot;
};

TEST(SelectCurrentSlot, DefaultStartTimesBelongToTheSlotThatBeginsThere) {
  const Settings s = WithStarts(270, 450, 960, 1140);
  const SlotCase cases[] = {
      {{0, 0, 0, 0}, 4},      {{4, 29, 59, 999}, 4},  {{4, 30, 0, 0}, 1},     {{7, 29, 59, 999}, 1},
      {{7, 30, 0, 0}, 2},     {{15, 59, 59, 999}, 2}, {{16, 0, 0, 0}, 3},     {{18, 59, 59, 999}, 3},
      {{19, 0, 0, 0}, 4},     {{23, 59, 59, 999}, 4}, {{12, 0, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotAt(s, c.time), c.slot) << c.time.Hour << ':' << c.time.Minute << ':' << c.time.Second;
  }
}

TEST(SelectCurrentSlot, StartTimesOutOfOrderOrOutOfTheDayFollowTheChain) {
  struct Case {
    const char* what;
    Settings settings;
    std::vector<SlotCase> times;
  } cases[] = {
      {"all equal: night all day", WithStarts(600, 600, 600, 600),
       {{{0, 0, 0, 0}, 4}, {{9, 59, 59, 999}, 4}, {{10, 0, 0, 0}, 4}, {{23, 59, 59, 999}, 4}}},
      {"noon before morning: no morning", WithStarts(300, 200, 960, 1140),
       {{{3, 0, 0, 0}, 4}, {{4, 59, 59, 999}, 4}, {{5, 0, 0, 0}, 2}, {{15, 59, 0, 0}, 2}, {{16, 0, 0, 0}, 3}}},
      {"negative start is always passed", WithStarts(-60, 450, 960, 1140),
       {{{0, 0, 0, 0}, 1}, {{7, 29, 0, 0}, 1}, {{23, 0, 0, 0}, 4}}},
      {"start of a day or more is never reached", WithStarts(270, 450, 960, 1440),
       {{{19, 0, 0, 0}, 3}, {{23, 59, 59, 999}, 3}, {{0, 0, 0, 0}, 4}}},
      {"the edges of 32 bits", WithStarts(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
       {{{0, 0, 0, 0}, 2}, {{23, 59, 59, 999}, 2}}},
      {"evening at or before noon: no evening", WithStarts(270, 450, 960, 900),
       {{{15, 0, 0, 0}, 2}, {{16, 0, 0, 0}, 4}, {{20, 0, 0, 0}, 4}}},
  };
  for (const auto& c : cases) {
    for (const auto& t : c.times) {
      EXPECT_EQ(SlotAt(c.settings, t.time), t.slot) << c.what << " at " << t.time.Hour << ':' << t.time.Minute;
    }
  }
}

TEST(SelectCurrentSlot, CopiesTheChosenSlotsOwnValuesEvenWhenEmpty) {
  Settings s = WithStarts(270, 450, 960, 1140);
  s.Slots[1] = s.Slots[0];
  s.Slots[1].StartMinutes = 450;
  s.Slots[1].Tile = 1;
  s.Slots[1].Stretch = false;
  s.Slots[2].ImagePath = "";
  FakeClock clock(5, 0);
  Selection current;
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "slot1");
  EXPECT_EQ(current.Tile, 10);
  EXPECT_TRUE(current.Stretch);

  clock.Set(8, 0);
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "slot1");  // same path, the noon slot's own flags
  EXPECT_EQ(current.Tile, 1);
  EXPECT_FALSE(current.Stretch);

  clock.Set(17, 0);
  SelectCurrentSlot(s, clock, current);
  EXPECT_EQ(current.ImagePath, "");  // no other slot stands in
  EXPECT_EQ(current.Tile, 12);
  EXPECT_TRUE(current.Stretch);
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
