/*
 * Converts between calendar dates and day counts with years that start in March, so that the leap
 * day falls last; WeekDay builds on the day count.
 */
#include "base/civil_date.h"

namespace tapesto {

// Howard Hinnant's days_from_civil and civil_from_days: eras of 400 years from March 1.
int64_t DaysFromCivil(const CivilDate& date) {
  const int64_t y = int64_t{date.Year} - (date.Month <= 2 ? 1 : 0);
  // Division truncates toward zero, so the shift makes negative years round down: y = -1 gives era
  // -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.Month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + date.Day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking the leap days off first keeps yoe within 0 to 399: the era's last day, 146096, gives
  // 145999 / 365 = 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int WeekDay(const CivilDate& date) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DaysFromCivil(date) + 4) % 7 + 7) % 7);
}

}  // namespace tapesto
