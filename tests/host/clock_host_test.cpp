// The Linux host's clock in zones with a switch back of the clocks, TZ set for each.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "platform/system.h"
#include "tests/support/repeated_hour.h"

namespace tapesto {
namespace {

// Sets TZ for one test and puts the one before back.
class ZoneOfTheProcess {
 public:
  explicit ZoneOfTheProcess(const char* zone) {
    if (const char* was = getenv("TZ")) before_ = was;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneOfTheProcess() {
    if (before_)
      setenv("TZ", before_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> before_;
};

// glibc's mktime takes a time shown twice at its second showing: the next start came an
// hour late (two at Troll).
TEST(HostClock, AStartInTheRepeatedStretchComesAtItsFirstShowingOnly) {
  for (const RepeatedStretch& stretch : kRepeatedStretches) {
    ZoneOfTheProcess zone(stretch.zone);
    SystemClock clock;
    ExpectFirstShowingOnly(clock, stretch);
  }
}

}  // namespace
}  // namespace tapesto
