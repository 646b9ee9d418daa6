// The local wall-clock time of day.
#pragma once

namespace tapesto {

struct LocalTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Local time with time zone and daylight saving applied.
  virtual LocalTime Now() = 0;
};

}  // namespace tapesto
