// Windows' light or dark mode held in memory: records every write and notice into the call
// log, and can refuse a value's writes.
#pragma once

#include <string>

#include "platform/theme.h"
#include "tests/fakes/call_log.h"

namespace tapesto {

// Logs "ThemeWrite Name=N" (with " refused" when refused) and "ThemeAnnounce".
class FakeTheme : public ITheme {
 public:
  explicit FakeTheme(CallLog& log) : log_(log) {}

  ThemeValues Read() override {
    ++reads;
    return values;
  }
  RegistryChange Write(const std::string& name, uint32_t value) override {
    const bool refused = name == refuseWrite;
    log_.push_back("ThemeWrite " + name + "=" + std::to_string(value) +
                   (refused ? " refused" : ""));
    if (refused) return {false, refusal};
    if (name == kAppsUseLightTheme) values.AppsUseLightTheme = value;
    if (name == kSystemUsesLightTheme) values.SystemUsesLightTheme = value;
    return {true, ""};
  }
  void AnnounceChange() override { log_.push_back("ThemeAnnounce"); }

  // Windows 10 1903 and later, light.
  ThemeValues values{1, 1};
  std::string refuseWrite;  // the value name whose writes are refused
  std::string refusal = "アクセスが拒否されました。";
  int reads = 0;

 private:
  CallLog& log_;
};

}  // namespace tapesto
