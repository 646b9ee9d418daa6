// The places the settings dialog offers for the sun: Japan's prefectural seats.
#pragma once

#include <array>

#include "core/sun.h"

namespace tapesto {

struct NamedPlace {
  const char* Name;  // "北海道 (札幌市)"
  Place Where;       // the prefectural office, to four decimals
};

extern const std::array<NamedPlace, 47> kPrefecturalSeats;

// The seat at that place (to four decimals), or -1.
int PrefecturalSeatAt(const Place& place);

}  // namespace tapesto
