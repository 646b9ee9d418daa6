// The Windows adapters. No <windows.h> here: handles cross as opaque values.
#pragma once

#include "platform/clock.h"

namespace tapesto {

class Win32Clock : public IClock {
 public:
  LocalTime Now() override;
};

}  // namespace tapesto
