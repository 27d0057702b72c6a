// Calendar date and time of day, the emulated clock's unit, with the day arithmetic it needs.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct CivilTime {
  int year = 1991;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const CivilTime&) const = default;
};

// a / b rounded towards minus infinity, for counts before the epoch.
constexpr int64_t floor_div(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t days_from_civil(int year, int month, int day);
CivilTime civil_from_seconds(int64_t seconds_since_1970);
int64_t seconds_from_civil(const CivilTime& t);
// 0 Sunday .. 6 Saturday, as DOS reports the weekday.
int dos_weekday(const CivilTime& t);
// "YYYY-MM-DDTHH:MM:SS", a real date and time of day; years 1 to 9999.
std::optional<CivilTime> parse_civil_time(std::string_view text);

}  // namespace platform
