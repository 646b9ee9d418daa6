/*
 * Reads the clock and converts between moments and local time with the C library, whose
 * conversions count whole seconds, so the milliseconds are split off before and added back after.
 */
#include <sys/time.h>
#include <time.h>

#include "platform/system.h"

namespace tapesto {

// The zone is the process's: TZ, or the system's.
int64_t SystemClock::UtcNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return int64_t{now.tv_sec} * 1000 + now.tv_usec / 1000;
}

LocalDateTime SystemClock::ToLocal(int64_t utc) {
  // Example: utc -1 gives 999 ms and second -1. Moments before 1970 thus round down and ms stays
  // within 0 to 999.
  const int64_t ms = ((utc % 1000) + 1000) % 1000;
  const time_t seconds = static_cast<time_t>((utc - ms) / 1000);
  tm local{};
  localtime_r(&seconds, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms)}};
}

int64_t SystemClock::ToUtc(const LocalDateTime& local) {
  tm fields{};
  fields.tm_year = local.Date.Year - 1900;
  fields.tm_mon = local.Date.Month - 1;
  fields.tm_mday = local.Date.Day;
  fields.tm_hour = local.Time.Hour;
  fields.tm_min = local.Time.Minute;
  fields.tm_sec = local.Time.Second;
  fields.tm_isdst = -1;  // the rules decide
  return int64_t{mktime(&fields)} * 1000 + local.Time.Millisecond;
}

}  // namespace tapesto
