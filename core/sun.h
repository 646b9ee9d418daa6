// Sunrise, sunset, dawn and dusk on the machine: plain arithmetic, no system calls.
#pragma once

#include <cstdint>
#include <optional>

#include "base/civil_date.h"

namespace tapesto {

enum class SunEvent { Dawn, Rise, Set, Dusk };  // civil dawn, sunrise, sunset, civil dusk

struct Place {
  double Latitude = 35.6895;    // degrees, north positive
  double Longitude = 139.6917;  // degrees, east positive
  bool operator==(const Place&) const = default;
};

// The moment of the event, in milliseconds since 1970-01-01 00:00 UTC, of the solar day
// whose local mean time (by the place's longitude) is on `date`: the rise and dawn before
// that day's transit, the set and dusk after it. Nothing when the sun does not reach that
// altitude that day (polar day or polar night, or never dark enough for dawn/dusk), and
// nothing for a date that does not exist or a place off the globe (latitude beyond ±90°,
// longitude beyond ±180°).
std::optional<int64_t> SunEventUtc(SunEvent event, const CivilDate& date, const Place& place);

}  // namespace tapesto
