#include <sys/time.h>
#include <time.h>

#include "platform/system.h"

namespace tapesto {

LocalTime SystemClock::Now() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000)};
}

}  // namespace tapesto
