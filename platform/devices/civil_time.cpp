// Proleptic Gregorian day counting in 400-year eras of 146097 days, each era starting on 1 March
// so that the leap day falls at the end of a year; this keeps the arithmetic free of tables.
#include "platform/devices/civil_time.h"

#include <charconv>

namespace platform {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysPerEra = 146097;

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Reads `digits` decimal digits at text[at]; -1 when any is not a digit.
int read_number(std::string_view text, size_t at, size_t digits) {
  int value = 0;
  const char* first = text.data() + at;
  // from_chars stops at the first non-digit, so "1x" ends early and fails the end test. It does
  // take a minus sign, so "-5" needs the sign test to be refused.
  auto [end, error] = std::from_chars(first, first + digits, value);
  return error == std::errc() && end == first + digits && *first != '+' && *first != '-' ? value
                                                                                         : -1;
}

}  // namespace

int64_t days_from_civil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last. 1970-01-01 becomes year 1969, era 4, year 369 of it, day 306: 4 * 146097 + 135080 =
  // 719468, which the final subtraction brings to 0.
  const int64_t y = month <= 2 ? int64_t{year} - 1 : year;
  const int64_t era = floor_div(y, 400);
  const int64_t year_of_era = y - era * 400;
  const int64_t month_from_march = month > 2 ? month - 3 : month + 9;
  // The fraction gives the days before a month counted from March: 0, 31, 61, 92 and so on.
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPerEra + day_of_era - 719468;
}

CivilTime civil_from_seconds(int64_t seconds_since_1970) {
  // Rounding down keeps second_of_day in 0 to 86399: -1 is day -1 at 23:59:59.
  const int64_t days = floor_div(seconds_since_1970, kSecondsPerDay);
  const int64_t second_of_day = seconds_since_1970 - days * kSecondsPerDay;
  const int64_t z = days + 719468;
  const int64_t era = floor_div(z, kDaysPerEra);
  const int64_t day_of_era = z - era * kDaysPerEra;
  // The divisions take out the leap days passed so far, leaving years of 365 days. The last term
  // matters only on an era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, not 400.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Inverts the days-before-month fraction: day 30 gives month 0, day 31 gives month 1.
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  t.month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
  t.hour = static_cast<int>(second_of_day / 3600);
  t.minute = static_cast<int>(second_of_day / 60 % 60);
  t.second = static_cast<int>(second_of_day % 60);
  return t;
}

int64_t seconds_from_civil(const CivilTime& t) {
  return days_from_civil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
         t.second;
}

int dos_weekday(const CivilTime& t) {
  // 1970-01-01 was a Thursday (4).
  const int64_t days = days_from_civil(t.year, t.month, t.day) + 4;
  // A remainder that is never negative: five days before the epoch gives -1, which becomes 6, a
  // Saturday.
  return static_cast<int>(days - floor_div(days, 7) * 7);
}

std::optional<CivilTime> parse_civil_time(std::string_view text) {
  // The length is tested first, so the fixed positions read here and below exist.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  CivilTime t{read_number(text, 0, 4),  read_number(text, 5, 2),  read_number(text, 8, 2),
              read_number(text, 11, 2), read_number(text, 14, 2), read_number(text, 17, 2)};
  // A field that failed to parse is -1 and falls below its lower bound. The month is checked
  // before days_in_month uses it.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > days_in_month(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

}  // namespace platform
