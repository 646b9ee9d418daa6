// A clock the test sets; counts how often it was read. It may follow the test's own
// milliseconds (the headless timers'): from each time set it then runs on as they do.
// Its zone is a fixed offset from UTC (Japan's by default), with the European Union's
// daylight saving when asked for: from the last Sunday of March to the last Sunday of
// October, switching at 01:00 UTC.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace tapesto {

class FakeClock : public IClock {
 public:
  FakeClock() { Set(0, 0); }
  FakeClock(int hour, int minute, int second = 0, int millisecond = 0) {
    Set(hour, minute, second, millisecond);
  }

  // The local time of day on the clock's present local date.
  void Set(int hour, int minute, int second = 0, int millisecond = 0) {
    SetLocal({ToLocal(Base()).Date, {hour, minute, second, millisecond}});
  }
  void SetDate(int year, int month, int day) {
    SetLocal({{year, month, day}, ToLocal(Base()).Time});
  }
  void SetLocal(const LocalDateTime& local) { SetUtc(ToUtc(local)); }
  void SetUtc(int64_t utc) {
    utc_ = utc;
    if (follow_) mark_ = follow_();
  }
  void Follow(std::function<uint64_t()> milliseconds) {
    follow_ = std::move(milliseconds);
    mark_ = follow_();
  }
  // Central European time, with its summer time.
  void UseBerlinZone() {
    const LocalDateTime local = ToLocal(Base());
    offsetMinutes = 60;
    europeanSummerTime = true;
    SetLocal(local);
  }

  int64_t UtcNow() override {
    ++reads;
    return Base();
  }

  LocalDateTime ToLocal(int64_t utc) override {
    const int64_t local = utc + OffsetAt(utc) * 60000;
    const int64_t days = (local >= 0 ? local : local - (kMsPerDay - 1)) / kMsPerDay;
    const int64_t t = local - days * kMsPerDay;
    return {CivilFromDays(days),
            {int(t / 3600000), int(t / 60000 % 60), int(t / 1000 % 60), int(t % 1000)}};
  }

  // A skipped time is read as standard time, one shown twice as its first showing.
  int64_t ToUtc(const LocalDateTime& local) override {
    const int64_t wall = DaysFromCivil(local.Date) * kMsPerDay + MillisecondsOfDay(local.Time);
    const int64_t summer = wall - (offsetMinutes + 60) * int64_t{60000};
    if (europeanSummerTime && OffsetAt(summer) == offsetMinutes + 60) return summer;
    return wall - offsetMinutes * int64_t{60000};
  }

  int offsetMinutes = 9 * 60;
  bool europeanSummerTime = false;
  int reads = 0;

 private:
  int64_t Base() const { return follow_ ? utc_ + int64_t(follow_() - mark_) : utc_; }

  static int64_t LastSundayAtOneUtc(int year, int month) {
    const CivilDate last{year, month, 31};
    return (DaysFromCivil(last) - WeekDay(last)) * kMsPerDay + 3600000;
  }
  int OffsetAt(int64_t utc) const {
    if (!europeanSummerTime) return offsetMinutes;
    const int year = CivilFromDays((utc >= 0 ? utc : utc - (kMsPerDay - 1)) / kMsPerDay).Year;
    const bool summer = utc >= LastSundayAtOneUtc(year, 3) && utc < LastSundayAtOneUtc(year, 10);
    return offsetMinutes + (summer ? 60 : 0);
  }

  // 2026-06-21 00:00 in Japan, until set.
  int64_t utc_ = (DaysFromCivil({2026, 6, 21}) * kMsPerDay) - 9 * 3600000;
  std::function<uint64_t()> follow_;
  uint64_t mark_ = 0;
};

}  // namespace tapesto
