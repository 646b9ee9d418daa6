// sunevent rise|set|dawn|dusk YYYY-MM-DD LAT LON: the moment of that sun event on that date
// at that place, as the program computes it, in whole seconds since 1970-01-01 00:00 UTC
// (rounded down); "none" when the sun does not reach that altitude that day.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/civil_date.h"
#include "core/sun.h"

namespace {

int Usage() {
  std::fputs("usage: sunevent rise|set|dawn|dusk YYYY-MM-DD LAT LON\n", stderr);
  return 2;
}

std::optional<tapesto::SunEvent> EventNamed(std::string_view name) {
  if (name == "dawn") return tapesto::SunEvent::Dawn;
  if (name == "rise") return tapesto::SunEvent::Rise;
  if (name == "set") return tapesto::SunEvent::Set;
  if (name == "dusk") return tapesto::SunEvent::Dusk;
  return std::nullopt;
}

bool ParseInt(std::string_view text, int& value) {
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && stop == text.data() + text.size() && !text.empty();
}

std::optional<tapesto::CivilDate> DateOf(std::string_view text) {
  tapesto::CivilDate date;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ParseInt(text.substr(0, 4), date.Year) || !ParseInt(text.substr(5, 2), date.Month) ||
      !ParseInt(text.substr(8, 2), date.Day))
    return std::nullopt;
  return date;
}

bool ParseDegrees(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Usage();
  const std::optional<tapesto::SunEvent> event = EventNamed(argv[1]);
  const std::optional<tapesto::CivilDate> date = DateOf(argv[2]);
  tapesto::Place place;
  if (!event || !date || !ParseDegrees(argv[3], place.Latitude) ||
      !ParseDegrees(argv[4], place.Longitude))
    return Usage();
  const std::optional<int64_t> moment = tapesto::SunEventUtc(*event, *date, place);
  if (!moment) {
    std::puts("none");
    return 0;
  }
  // Whole seconds, rounded down also before 1970.
  const int64_t ms = *moment;
  const int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  std::printf("%lld\n", static_cast<long long>(seconds));
  return 0;
}
