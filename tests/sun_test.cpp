#include "core/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace tapesto {
namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kMinuteMs = 60000;
constexpr SunEvent kEvents[] = {SunEvent::Dawn, SunEvent::Rise, SunEvent::Set, SunEvent::Dusk};

struct ReferenceRow {
  SunEvent event;
  CivilDate date;
  Place place;
  std::optional<int64_t> seconds;  // UTC since 1970; nothing: the event does not happen
};

// From PyEphem, an independent implementation (tools/make-sun-table).
const ReferenceRow kReference[] = {
#include "tests/data/sun_reference.inc"
};

std::string Describe(SunEvent event, const CivilDate& date, const Place& place) {
  static const char* const kNames[] = {"dawn", "rise", "set", "dusk"};
  std::ostringstream text;
  text << kNames[static_cast<int>(event)] << ' ' << date.Year << '-' << date.Month << '-'
       << date.Day << " at " << place.Latitude << ", " << place.Longitude;
  return text.str();
}

// Local mean noon of the date at the place, in milliseconds since 1970 UTC.
int64_t MeanNoonMs(const CivilDate& date, const Place& place) {
  return DaysFromCivil(date) * kDayMs + kDayMs / 2 -
         static_cast<int64_t>(place.Longitude / 360 * static_cast<double>(kDayMs));
}

TEST(SunEventUtc, AgreesWithTheAlmanacWithinAMinute) {
  int64_t worst_ms = -1;
  std::string worst;
  for (const auto& row : kReference) {
    const std::string what = Describe(row.event, row.date, row.place);
    const std::optional<int64_t> ms = SunEventUtc(row.event, row.date, row.place);
    if (!row.seconds) {
      EXPECT_FALSE(ms) << what << " does not happen";
      continue;
    }
    if (!ms) {
      ADD_FAILURE() << what << " happens at " << *row.seconds << " s, got none";
      continue;
    }
    // Whole milliseconds: the i686 build computes with extended precision.
    const int64_t off = std::llabs(*ms - *row.seconds * 1000);
    EXPECT_LE(off, kMinuteMs) << what << ": " << *ms << " ms, almanac " << *row.seconds << " s";
    if (off > worst_ms) {
      worst_ms = off;
      worst = what;
    }
  }
  // Well inside the minute, as the program rounds the moment to its minute.
  EXPECT_LE(worst_ms, 20000) << "worst: " << worst << ", off by " << worst_ms << " ms";
}

// Over every day of a few years, where the sun rises and sets every day: the events come in
// order, each in its half of the solar day, and move on smoothly from day to day. A jump
// shows an iteration that settled on the wrong side of the day.
TEST(SunEventUtc, EventsComeInOrderAroundNoonAndMoveSmoothly) {
  const Place places[] = {{0, -78.4678},      {35.6895, 139.6917}, {-33.8688, 151.2093},
                          {51.5074, -0.1278}, {60.1699, 24.9384},  {64.5, -147.7},
                          {65, 25.47},        {-65, 180},          {-65, -64}};
  for (const Place& place : places) {
    for (const int year : {2026, 2100}) {
      std::optional<int64_t> yesterday[4];
      for (int64_t day = DaysFromCivil({year, 1, 1}); day <= DaysFromCivil({year, 12, 31}); ++day) {
        const CivilDate date = CivilFromDays(day);
        const int64_t noon = MeanNoonMs(date, place);
        std::optional<int64_t> today[4];
        for (int e = 0; e < 4; ++e) today[e] = SunEventUtc(kEvents[e], date, place);
        const std::string what = Describe(SunEvent::Rise, date, place);
        ASSERT_TRUE(today[1] && today[2]) << what << ": the sun rises and sets every day";
        // The transit is within 17 minutes of mean noon (the equation of time).
        EXPECT_GT(*today[1], noon - kDayMs / 2 - 17 * kMinuteMs) << what;
        EXPECT_LT(*today[1], noon) << what;
        EXPECT_GT(*today[2], noon) << what;
        EXPECT_LT(*today[2], noon + kDayMs / 2 + 17 * kMinuteMs) << what;
        if (today[0]) {
          EXPECT_LT(*today[0], *today[1]) << what;
        }
        if (today[3]) {
          EXPECT_GT(*today[3], *today[2]) << what;
        }
        for (int e = 0; e < 4; ++e) {
          if (today[e] && yesterday[e]) {
            EXPECT_LT(std::llabs(*today[e] - *yesterday[e] - kDayMs), 60 * kMinuteMs)
                << Describe(kEvents[e], date, place);
          }
          yesterday[e] = today[e];
        }
      }
    }
  }
}

TEST(SunEventUtc, NothingAtThePolesBeyondDatesOrOffTheGlobe) {
  const struct {
    const char* what;
    CivilDate date;
    Place place;
  } cases[] = {
      {"north pole in midsummer", {2026, 6, 21}, {90, 0}},
      {"north pole in midwinter", {2026, 12, 21}, {90, 0}},
      {"south pole", {2026, 6, 21}, {-90, 45}},
      // Within a degree of a pole, around an equinox, the steps towards the event do not
      // settle: where they stopped, the sunset came about half an hour early.
      {"89.91° north as the sun sets for the winter", {2026, 9, 24}, {89.91, -165}},
      {"89.91° north, another year and longitude", {2024, 9, 24}, {89.91, 0}},
      {"latitude beyond 90", {2026, 3, 20}, {90.5, 0}},
      {"longitude beyond 180", {2026, 3, 20}, {35, 180.5}},
      {"latitude not a number", {2026, 3, 20}, {std::nan(""), 0}},
      {"longitude not a number", {2026, 3, 20}, {35, std::nan("")}},
      {"no 29 February in 2100", {2100, 2, 29}, {35.6895, 139.6917}},
      {"no 31 April", {2026, 4, 31}, {35.6895, 139.6917}},
      {"no month 13", {2026, 13, 1}, {35.6895, 139.6917}},
      {"no day 0", {2026, 1, 0}, {35.6895, 139.6917}},
      {"before the calendar's range", {1600, 12, 31}, {35.6895, 139.6917}},
  };
  for (const auto& c : cases) {
    for (const SunEvent event : kEvents) {
      EXPECT_FALSE(SunEventUtc(event, c.date, c.place))
          << c.what << ": " << Describe(event, c.date, c.place);
    }
  }
  // The edges of the range still have their days.
  EXPECT_TRUE(SunEventUtc(SunEvent::Rise, {1601, 1, 1}, {}));
  EXPECT_TRUE(SunEventUtc(SunEvent::Set, {30827, 12, 31}, {}));
  EXPECT_TRUE(SunEventUtc(SunEvent::Rise, {2024, 2, 29}, {}));
}

TEST(SunCalendar, CountsDaysFrom1970AndBack) {
  const struct {
    CivilDate date;
    int64_t days;
  } cases[] = {
      {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},    {{2000, 2, 29}, 11016},
      {{2000, 3, 1}, 11017},   {{2024, 2, 29}, 19782},  {{2100, 3, 1}, 47541},
      {{2100, 12, 31}, 47846}, {{1601, 1, 1}, -134774},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.date), c.days)
        << c.date.Year << '-' << c.date.Month << '-' << c.date.Day;
    EXPECT_EQ(CivilFromDays(c.days), c.date) << c.days;
  }
  EXPECT_EQ(DaysFromCivil({2100, 3, 1}) - DaysFromCivil({2100, 2, 28}), 1);  // not a leap year
  EXPECT_EQ(DaysFromCivil({1700, 3, 1}) - DaysFromCivil({1700, 2, 28}), 1);
  EXPECT_EQ(DaysFromCivil({1604, 3, 1}) - DaysFromCivil({1604, 2, 28}), 2);
}

// Each day of a run against a calendar kept by hand, day by day.
void ExpectEveryDayFrom(CivilDate date, int64_t count) {
  int64_t day = DaysFromCivil(date);
  for (int64_t i = 0; i < count; ++i, ++day) {
    ASSERT_EQ(CivilFromDays(day), date) << day;
    ASSERT_EQ(DaysFromCivil(date), day) << date.Year << '-' << date.Month << '-' << date.Day;
    const bool leap = date.Year % 4 == 0 && (date.Year % 100 != 0 || date.Year % 400 == 0);
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++date.Day > lengths[date.Month - 1]) {
      date.Day = 1;
      if (++date.Month > 12) {
        date.Month = 1;
        ++date.Year;
      }
    }
  }
}

TEST(SunCalendar, EveryDayFollowsTheOneBefore) {
  // Four centuries hold every leap-year rule; the last year is the end of the range.
  ExpectEveryDayFrom({1601, 1, 1}, 146097 + 366);
  ExpectEveryDayFrom({30827, 1, 1}, 365);
}

}  // namespace
}  // namespace tapesto
