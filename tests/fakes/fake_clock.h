// A clock the test sets; counts how often it was read.
#pragma once

#include "platform/clock.h"

namespace tapesto {

class FakeClock : public IClock {
 public:
  FakeClock() = default;
  FakeClock(int hour, int minute, int second = 0, int millisecond = 0) { Set(hour, minute, second, millisecond); }

  void Set(int hour, int minute, int second = 0, int millisecond = 0) {
    time = {hour, minute, second, millisecond};
  }

  LocalTime Now() override {
    ++reads;
    return time;
  }

  LocalTime time;
  int reads = 0;
};

}  // namespace tapesto
