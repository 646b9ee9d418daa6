// The system clock's zone rules under Wine with a zone that has daylight saving: run with
// TZ=Europe/Berlin (the test tapesto_win32_berlin); skipped in another zone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/day_slots.h"
#include "platform/system.h"
#include "tests/support/repeated_hour.h"

namespace tapesto {
namespace {

class ClockBerlin : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (!zone || std::string(zone) != "Europe/Berlin") GTEST_SKIP() << "TZ is not Europe/Berlin";
  }
  static int64_t Utc(CivilDate date, int hour, int minute, int second = 0) {
    return DaysFromCivil(date) * kMsPerDay + (hour * 3600 + minute * 60 + second) * 1000LL;
  }
  SystemClock clock;
};

TEST_F(ClockBerlin, LocalTimesFollowTheZonesRulesForEachDate) {
  struct Case {
    int64_t utc;
    LocalDateTime local;
  } cases[] = {
      {Utc({2026, 3, 29}, 0, 59, 59), {{2026, 3, 29}, {1, 59, 59, 0}}},  // the last of CET
      {Utc({2026, 3, 29}, 1, 0), {{2026, 3, 29}, {3, 0, 0, 0}}},         // CEST
      {Utc({2026, 10, 25}, 0, 30), {{2026, 10, 25}, {2, 30, 0, 0}}},     // the first 02:30
      {Utc({2026, 10, 25}, 1, 30), {{2026, 10, 25}, {2, 30, 0, 0}}},     // the second
      {Utc({2030, 7, 1}, 22, 0), {{2030, 7, 2}, {0, 0, 0, 0}}},          // another year
      {Utc({2026, 12, 31}, 23, 0), {{2027, 1, 1}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const LocalDateTime local = clock.ToLocal(c.utc);
    EXPECT_EQ(local.Date, c.local.Date) << c.utc;
    EXPECT_EQ(MillisecondsOfDay(local.Time), MillisecondsOfDay(c.local.Time)) << c.utc;
  }
  EXPECT_EQ(clock.ToUtc({{2026, 3, 29}, {3, 0, 0, 0}}), Utc({2026, 3, 29}, 1, 0));
  EXPECT_EQ(clock.ToUtc({{2026, 6, 21}, {12, 0, 0, 0}}), Utc({2026, 6, 21}, 10, 0));
  EXPECT_EQ(clock.ToUtc({{2026, 1, 15}, {12, 0, 0, 0}}), Utc({2026, 1, 15}, 11, 0));

  // The clock's own reading agrees with the system's local time.
  SYSTEMTIME system;
  GetLocalTime(&system);
  const LocalDateTime now = clock.LocalNow();
  EXPECT_EQ(now.Date, (CivilDate{system.wYear, system.wMonth, system.wDay}));
  EXPECT_NEAR(double(MillisecondsOfDay(now.Time)),
              double(system.wHour * 3600000 + system.wMinute * 60000 + system.wSecond * 1000 +
                     system.wMilliseconds),
              2000);
}

// The wait to a slot's start at 03:00 from 01:50 on the night the clocks go forward is ten
// real minutes, not seventy.
TEST_F(ClockBerlin, TheWaitToAStartAcrossTheSpringSwitchIsRealTime) {
  Settings settings;
  settings.Slots[0].StartMinutes = 180;
  settings.Slots[1].StartMinutes = 450;
  settings.Slots[2].StartMinutes = 960;
  settings.Slots[3].StartMinutes = 1140;
  DayPlan plan;
  const int64_t now = Utc({2026, 3, 29}, 0, 50);  // 01:50 CET
  const auto next = FindNextChange(settings, clock, now, plan);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Utc - now, 10 * 60000);
  EXPECT_EQ(next->Slot, 1);
}

// Under each zone that a test runs with (TZ): the night the clocks go back.
TEST(ClockInZone, AStartInTheRepeatedStretchComesAtItsFirstShowingOnly) {
  const char* zone = std::getenv("TZ");
  for (const RepeatedStretch& stretch : kRepeatedStretches) {
    if (!zone || std::string(zone) != stretch.zone) continue;
    SystemClock clock;
    ExpectFirstShowingOnly(clock, stretch);
    return;
  }
  GTEST_SKIP() << "no stretch for TZ " << (zone ? zone : "(unset)");
}

}  // namespace
}  // namespace tapesto
