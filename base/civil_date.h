// Dates of the proleptic Gregorian calendar, counted in days from 1970-01-01.
#pragma once

#include <compare>
#include <cstdint>

namespace tapesto {

struct CivilDate {
  int Year = 1970, Month = 1, Day = 1;

  bool operator==(const CivilDate&) const = default;
  auto operator<=>(const CivilDate&) const = default;
};

// Days since 1970-01-01 (negative before it), and back.
int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);

// Sunday 0 to Saturday 6.
int WeekDay(const CivilDate& date);

inline CivilDate AddDays(const CivilDate& date, int64_t days) {
  return CivilFromDays(DaysFromCivil(date) + days);
}

}  // namespace tapesto
