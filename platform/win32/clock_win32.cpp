/*
 * Converts between milliseconds since 1970-01-01 UTC and Windows' calendar fields. Both directions
 * pass through FILETIME and SYSTEMTIME, and the zone step sits between the UTC and the local
 * SYSTEMTIME. Where the zone step fails, the time is carried over unshifted.
 */
#include <windows.h>

#include "platform/system.h"

namespace tapesto {

namespace {

// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr int64_t kEpochDifferenceMs = 11644473600000;

int64_t MsOfFileTime(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  // 10000 units make a millisecond, and the rest is cut off: 116444736000000000 / 10000 -
  // 11644473600000 = 0, the start of 1970.
  return static_cast<int64_t>(value.QuadPart / 10000) - kEpochDifferenceMs;
}

FILETIME FileTimeOfMs(int64_t ms) {
  ULARGE_INTEGER value;
  // The shift comes before the cast, so times from 1601 to 1970, negative in ms, become
  // non-negative first.
  value.QuadPart = static_cast<ULONGLONG>(ms + kEpochDifferenceMs) * 10000;
  return {value.LowPart, value.HighPart};
}

}  // namespace

int64_t SystemClock::UtcNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return MsOfFileTime(now);
}

// The zone's rules for the date itself, not today's offset: FileTimeToLocalFileTime would
// apply this moment's daylight saving to every date.
LocalDateTime SystemClock::ToLocal(int64_t utc) {
  const FILETIME file = FileTimeOfMs(utc);
  SYSTEMTIME universal{}, local{};
  FileTimeToSystemTime(&file, &universal);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) local = universal;
  return {{local.wYear, local.wMonth, local.wDay},
          {local.wHour, local.wMinute, local.wSecond, local.wMilliseconds}};
}

int64_t SystemClock::ToUtc(const LocalDateTime& time) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(time.Date.Year);
  local.wMonth = static_cast<WORD>(time.Date.Month);
  local.wDay = static_cast<WORD>(time.Date.Day);
  local.wHour = static_cast<WORD>(time.Time.Hour);
  local.wMinute = static_cast<WORD>(time.Time.Minute);
  local.wSecond = static_cast<WORD>(time.Time.Second);
  local.wMilliseconds = static_cast<WORD>(time.Time.Millisecond);
  SYSTEMTIME universal{};
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal)) universal = local;
  FILETIME file;
  // Fields that form no real date, such as 30 February, are refused here and give 0, the same
  // number as the start of 1970.
  if (!SystemTimeToFileTime(&universal, &file)) return 0;
  return MsOfFileTime(file);
}

}  // namespace tapesto
