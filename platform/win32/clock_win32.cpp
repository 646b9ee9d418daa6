#include <windows.h>

#include "platform/system.h"

namespace tapesto {

LocalTime SystemClock::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace tapesto
