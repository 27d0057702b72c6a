/*
 * Works out on which day of March or September an equinox falls in Japan. A polynomial in the year
 * gives a first instant, a sum of cosines taken at that instant corrects it, and the Delta-T fit
 * for that part of the year turns the result into universal time. The day number of that moment in
 * Japan is then compared with that of the first of the month. The tables are constant, so calls
 * share no state and can come in any order.
 */
#include "calendar/equinox.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double j2000 = 2451545.0;  // 1 January 2000, 12:00 dynamical time
constexpr double days_per_century = 36525.0;
constexpr double seconds_per_day = 86400.0;
constexpr double japan_offset_days = 9.0 / 24.0;

// The mean equinox, as a polynomial in millennia from 2000.
struct MeanEquinox {
  int month;
  int month_length;
  double coefficient[5];
};
constexpr MeanEquinox mean_equinoxes[] = {
    {3, 31, {2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057}},
    {9, 30, {2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078}},
};

// Periodic terms of the correction: amplitude (1e-5 day), phase and rate (degrees, per century).
struct PeriodicTerm {
  double amplitude;
  double phase;
  double rate;
};
// The largest amplitude, 485, is worth 0.00485 day, or about 7 minutes.
constexpr PeriodicTerm periodic_terms[] = {
    {485, 324.96, 1934.136},  {203, 337.23, 32964.467}, {199, 342.08, 20.186},
    {182, 27.85, 445267.112}, {156, 73.14, 45036.886},  {136, 171.52, 22518.443},
    {77, 222.54, 65928.934},  {74, 296.72, 3034.906},   {70, 243.58, 9037.513},
    {58, 119.81, 33718.147},  {52, 297.17, 150.678},    {50, 21.02, 2281.226},
    {45, 247.54, 29929.562},  {44, 325.15, 31555.956},  {29, 60.93, 4443.417},
    {18, 155.12, 67555.328},  {17, 288.79, 4562.452},   {16, 198.04, 62894.029},
    {14, 199.76, 31436.921},  {12, 95.39, 14577.848},   {12, 287.11, 31931.756},
    {12, 320.81, 34777.259},  {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
};

// Delta-T fits: from `from_year` on (to the next row), a polynomial in u = (y - origin) / scale.
struct DeltaTFit {
  double from_year;
  double origin;
  double scale;
  double coefficient[8];
};
// Rows must stay in ascending order of `from_year`, since cal_delta_t keeps the last one that
// matches. Coefficients a row leaves out are zero and add nothing.
constexpr DeltaTFit delta_t_fits[] = {
    {-1e9, 1820, 100, {-20, 0, 32}},
    {-500, 0, 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521}},
    {500, 1000, 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073}},
    {1600, 1600, 1, {120, -0.9808, -0.01532, 1.0 / 7129}},
    {1700, 1700, 1, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000}},
    {1800,
     1800,
     1,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1860, 1860, 1, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174}},
    {1900, 1900, 1, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}},
    {1920, 1920, 1, {21.20, 0.84493, -0.076100, 0.0020936}},
    {1941, 1950, 1, {29.07, 0.407, -1.0 / 233, 1.0 / 2547}},
    {1961, 1975, 1, {45.45, 1.067, -1.0 / 260, -1.0 / 718}},
    {1986, 2000, 1, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005, 2000, 1, {62.92, 0.32217, 0.005589}},
    // -20 + 32 u^2 - 0.5628 (2150 - y), written in u = (y - 1820) / 100.
    {2050, 1820, 100, {-20 - 0.5628 * 330, 0.5628 * 100, 32}},
    {2150, 1820, 100, {-20, 0, 32}},
};

template <size_t N>
double polynomial(const double (&coefficient)[N], double x) {
  double sum = 0;
  // Horner's scheme, from the highest power down to the constant in coefficient[0]. The test comes
  // before the decrement because `i` is unsigned and could never fall below zero.
  for (size_t i = N; i-- > 0;) sum = sum * x + coefficient[i];
  return sum;
}

double radians(double degrees) {
  return degrees * pi / 180.0;
}

const MeanEquinox& mean_equinox(Equinox which) {
  return mean_equinoxes[which == Equinox::vernal ? 0 : 1];
}

// The periodic correction in days, for the mean equinox at `jde0`.
double periodic_correction(double jde0) {
  const double t = (jde0 - j2000) / days_per_century;
  const double w = radians(35999.373 * t - 2.47);
  // Stays between about 0.967 and 1.034, so the division below never meets zero.
  const double speed = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
  double sum = 0;
  for (const PeriodicTerm& term : periodic_terms) {
    sum += term.amplitude * std::cos(radians(term.phase + term.rate * t));
  }
  return 0.00001 * sum / speed;
}

// Julian Day Number of a proleptic Gregorian date.
int64_t julian_day_number(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year.
  const int64_t a = (14 - month) / 12;
  const int64_t y = int64_t{year} + 4800 - a;
  const int64_t m = month + 12 * a - 3;
  // The term (153 * m + 2) / 5 is the number of days from 1 March to the start of month m: 31 for
  // April, 184 for September. 1 March 2000 gives 2451605.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

}  // namespace

double cal_equinox_dynamical_time(int year, Equinox which) {
  const double jde0 = polynomial(mean_equinox(which).coefficient, (year - 2000) / 1000.0);
  return jde0 + periodic_correction(jde0);
}

double cal_delta_t(double decimal_year) {
  const DeltaTFit* fit = &delta_t_fits[0];
  for (const DeltaTFit& candidate : delta_t_fits) {
    if (decimal_year >= candidate.from_year) fit = &candidate;
  }
  return polynomial(fit->coefficient, (decimal_year - fit->origin) / fit->scale);
}

int cal_solar_equinox_day(int year, Equinox which) {
  const MeanEquinox& mean = mean_equinox(which);
  const int month = mean.month;
  const double jde = cal_equinox_dynamical_time(year, which);
  // Delta-T is taken at the middle of the month, 2000.208 for March 2000, where it is about 64
  // seconds.
  const double universal = jde - cal_delta_t(year + (month - 0.5) / 12) / seconds_per_day;
  // A Julian Day begins at noon: the civil day in Japan is the whole part of JD + 0.5 + 9 h.
  const auto day_number = static_cast<int64_t>(std::floor(universal + 0.5 + japan_offset_days));
  // The vernal equinox of 2000 falls near JD 2451623.816; with 0.875 added, the whole part is
  // 2451624, and 2451624 - 2451605 + 1 gives 20 March.
  const int64_t day = day_number - julian_day_number(year, month, 1) + 1;
  return day >= 1 && day <= mean.month_length ? static_cast<int>(day) : 0;
}
