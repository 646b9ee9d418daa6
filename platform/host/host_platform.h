// The Linux adapters. No POSIX header here: callers see plain C++.
#pragma once

#include "platform/clock.h"

namespace tapesto {

class HostClock : public IClock {
 public:
  LocalTime Now() override;
};

}  // namespace tapesto
