// The local time from Windows. No <windows.h> in adapter headers.
#pragma once

#include "platform/clock.h"

namespace tapesto {

class Win32Clock : public IClock {
 public:
  LocalTime Now() override;
};

}  // namespace tapesto
