#include "core/sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tapesto {

namespace {

// Through atan2, as the C runtime's asin and acos are the only ones it would import: the
// others are the compiler runtime's own. |x| <= 1.
double ArcSin(double x) { return std::atan2(x, std::sqrt((1 - x) * (1 + x))); }
double ArcCos(double x) { return std::atan2(std::sqrt((1 - x) * (1 + x)), x); }

constexpr double kDegree = std::numbers::pi / 180;
constexpr int64_t kDayMs = 86400000;
constexpr int64_t kJ2000Day = 10957;  // 2000-01-01; J2000.0 is its noon
constexpr int kPasses = 20;           // away from the poles a few settle it

double Sin(double degrees) { return std::sin(degrees * kDegree); }
double Cos(double degrees) { return std::cos(degrees * kDegree); }
// Into [0, 360) before the sine, so that large angles lose nothing to the reduction.
double Reduced(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360 : r;
}
double Signed(double degrees) {
  const double r = Reduced(degrees);
  return r >= 180 ? r - 360 : r;
}

struct SunPosition {
  double Declination;         // degrees
  double GreenwichHourAngle;  // degrees, [0, 360)
};

// The apparent sun at `days` from J2000.0 (Meeus, Astronomical Algorithms, ch. 12 and 25:
// about 0.01° at most, far less in declination). TT is taken as UT: a minute of difference
// moves the sun by under 3 arcseconds.
SunPosition SunAt(double days) {
  const double t = days / 36525;  // Julian centuries
  const double mean_longitude = Reduced(280.46646 + 36000.76983 * t + 0.0003032 * t * t);
  const double anomaly = Reduced(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
  const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * Sin(anomaly) +
                        (0.019993 - 0.000101 * t) * Sin(2 * anomaly) + 0.000289 * Sin(3 * anomaly);
  const double node = Reduced(125.04 - 1934.136 * t);
  const double nutation = -0.00478 * Sin(node);  // in longitude, the main term
  const double longitude = mean_longitude + centre - 0.00569 + nutation;
  const double obliquity = 23.4392911 -
                           (46.8150 * t + 0.00059 * t * t - 0.001813 * t * t * t) / 3600 +
                           0.00256 * Cos(node);
  const double right_ascension =
      std::atan2(Cos(obliquity) * Sin(longitude), Cos(longitude)) / kDegree;
  const double declination = ArcSin(Sin(obliquity) * Sin(longitude)) / kDegree;
  const double sidereal =
      Reduced(280.46061837 + Reduced(360.98564736629 * days) + 0.000387933 * t * t -
              t * t * t / 38710000 + nutation * Cos(obliquity));
  return {declination, Reduced(sidereal - right_ascension)};
}

// Cosine of the hour angle at which the sun has the altitude: above 1 when it stays below
// that altitude all day, below -1 when it stays above.
double CosHourAngle(double altitude, double latitude, double declination) {
  const double across = Cos(latitude) * Cos(declination);
  // At a pole the altitude does not change over the day.
  if (across < 1e-9) return Sin(latitude) * Sin(declination) < Sin(altitude) ? 2 : -2;
  return (Sin(altitude) - Sin(latitude) * Sin(declination)) / across;
}

bool IsDate(const CivilDate& date) {
  return date.Year >= 1601 && date.Year <= 30827 && CivilFromDays(DaysFromCivil(date)) == date;
}

}  // namespace

std::optional<int64_t> SunEventUtc(SunEvent event, const CivilDate& date, const Place& place) {
  const double latitude = place.Latitude;
  const double longitude = place.Longitude;
  if (!(std::abs(latitude) <= 90 && std::abs(longitude) <= 180) || !IsDate(date)) {
    return std::nullopt;
  }
  // As seen from the ground: the sun's parallax of 8.8 arcseconds puts it that much lower
  // than from the earth's centre, which takes seconds at the horizon and more where the sun
  // grazes that altitude.
  const double seen = event == SunEvent::Rise || event == SunEvent::Set ? -50.0 / 60 : -6;
  const double altitude = seen + 8.794 / 3600 * Cos(seen);
  const double side = event == SunEvent::Dawn || event == SunEvent::Rise ? -1 : 1;
  const int64_t day = DaysFromCivil(date);
  // Time is kept as the whole UTC day and the fraction since its midnight, so that the
  // fraction keeps its precision.
  const double day_from_j2000 = static_cast<double>(day - kJ2000Day) - 0.5;
  auto sun_at = [&](double fraction) { return SunAt(day_from_j2000 + fraction); };

  // The transit of the solar day, from local mean noon: the hour angle moves by 360° a day.
  double fraction = 0.5 - longitude / 360;
  for (int pass = 0; pass < 2; ++pass) {
    fraction -= Signed(sun_at(fraction).GreenwichHourAngle + longitude) / 360;
  }
  // The event where the hour angle meets the one at which the sun has the altitude, with the
  // sun taken at the event's own time: the declination moves by up to 0.4° a day.
  bool converged = false;
  for (int pass = 0; pass < kPasses && !converged; ++pass) {
    const SunPosition sun = sun_at(fraction);
    // Where the sun misses the altitude, on towards noon or midnight, where it comes closest.
    const double cos_h = std::clamp(CosHourAngle(altitude, latitude, sun.Declination), -1.0, 1.0);
    const double target = side * ArcCos(cos_h) / kDegree;
    const double hour_angle = sun.GreenwichHourAngle + longitude;
    // From the transit the step goes the whole way to the chosen side; after it, steps are
    // small and go the short way round.
    const double step = pass == 0 ? target - Signed(hour_angle) : Signed(target - hour_angle);
    fraction += step / 360;
    converged = std::abs(step) < 1e-5;
  }
  // Near a pole, where the sun barely rises or sets, the steps may not settle: the moment
  // they stopped at can be far off, so the event counts as one that does not happen.
  if (!converged || std::abs(CosHourAngle(altitude, latitude, sun_at(fraction).Declination)) > 1) {
    return std::nullopt;
  }
  return day * kDayMs + std::llround(fraction * static_cast<double>(kDayMs));
}

}  // namespace tapesto
