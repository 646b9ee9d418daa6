#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace tapesto {

LocalTime Win32Clock::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace tapesto
