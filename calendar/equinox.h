// The equinox days from the Sun: the instants at which the Sun's apparent longitude reaches 0 and
// 180 degrees, by the mean-equinox polynomials of the years 1000 to 3000 and their periodic
// terms (good to about a minute there), taken from dynamical time to universal time with the
// polynomial fits of Delta-T, and to the day in Japan Standard Time (UTC+9).
#pragma once

enum class Equinox { vernal, autumnal };

// Julian Ephemeris Day (dynamical time) of the year's equinox.
double cal_equinox_dynamical_time(int year, Equinox which);
// Dynamical time minus universal time, in seconds, at a year and a fraction.
double cal_delta_t(double decimal_year);
// Day of the month (March or September) of the equinox in Japan Standard Time; 0 when the
// polynomials, far from the present, carry it out of its month.
int cal_solar_equinox_day(int year, Equinox which);
