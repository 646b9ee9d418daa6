#include "platform/win32/clock_win32.h"

#include <windows.h>

namespace tapesto {

LocalTime Win32Clock::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace tapesto
