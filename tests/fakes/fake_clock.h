// A clock the test sets; counts how often it was read. It may follow the test's own
// milliseconds (the headless timers'): from each time set it then runs on as they do.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace tapesto {

class FakeClock : public IClock {
 public:
  FakeClock() = default;
  FakeClock(int hour, int minute, int second = 0, int millisecond = 0) { Set(hour, minute, second, millisecond); }

  void Set(int hour, int minute, int second = 0, int millisecond = 0) {
    time = {hour, minute, second, millisecond};
    if (follow_) mark_ = follow_();
  }
  void Follow(std::function<uint64_t()> milliseconds) {
    follow_ = std::move(milliseconds);
    mark_ = follow_();
  }

  LocalTime Now() override {
    ++reads;
    if (!follow_) return time;
    constexpr uint64_t kDay = 86400000;
    const uint64_t t = (uint64_t(time.Hour) * 3600000 + time.Minute * 60000 + time.Second * 1000 +
                        time.Millisecond + follow_() - mark_) %
                       kDay;
    return {int(t / 3600000), int(t / 60000 % 60), int(t / 1000 % 60), int(t % 1000)};
  }

  LocalTime time;
  int reads = 0;

 private:
  std::function<uint64_t()> follow_;
  uint64_t mark_ = 0;
};

}  // namespace tapesto
