// The local time from Linux. No POSIX header in adapter headers.
#pragma once

#include "platform/clock.h"

namespace tapesto {

class HostClock : public IClock {
 public:
  LocalTime Now() override;
};

}  // namespace tapesto
