// The system's clock and its time-zone rules.
#pragma once

#include <cstdint>

#include "base/civil_date.h"

namespace tapesto {

struct LocalTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

struct LocalDateTime {
  CivilDate Date;
  LocalTime Time;
};

inline constexpr int64_t kMsPerDay = 86400000;

inline int64_t MillisecondsOfDay(const LocalTime& time) {
  return int64_t{time.Hour} * 3600000 + int64_t{time.Minute} * 60000 + int64_t{time.Second} * 1000 +
         time.Millisecond;
}

class IClock {
 public:
  virtual ~IClock() = default;
  // The present moment: milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UtcNow() = 0;
  // The local date and time of a moment, by the system's time-zone rules for that date
  // (daylight saving included).
  virtual LocalDateTime ToLocal(int64_t utc) = 0;
  // The moment at which the local clock shows that date and time. For a time that a switch
  // to daylight saving skips, or one that the switch back shows twice, the system decides;
  // callers that care check the answer with ToLocal.
  virtual int64_t ToUtc(const LocalDateTime& local) = 0;

  // The local date and time now, from one reading of the clock.
  LocalDateTime LocalNow() { return ToLocal(UtcNow()); }
  LocalTime Now() { return LocalNow().Time; }
};

}  // namespace tapesto
