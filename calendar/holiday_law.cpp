// The marks are worked out over the days of the year, so that a substitute or a day between two
// holidays may fall in the next month, and copied into the month rows at the end.
#include "calendar/holiday_law.h"

#include <array>
#include <cstdint>

#include "calendar/equinox.h"

namespace {

struct CivilDate {
  int year;
  int month;
  int day;
};

constexpr int last_year = 9999;  // the rules hold on to the last year the calendar shows

enum class DayRule : uint8_t {
  date,              // `n` is the day of the month
  monday,            // the n-th Monday of the month
  vernal_equinox,    // the day the Sun reaches longitude 0
  autumnal_equinox,  // the day the Sun reaches longitude 180
};

struct HolidayRule {
  const char* name;
  int first_year;
  int last_year;
  int month;
  DayRule rule;
  int n;
};

// The named holidays with the years each rule held; 2020 and 2021 moved three of them for the
// Olympic Games (see the one-day list).
constexpr HolidayRule holiday_rules[] = {
    {"New Year's Day", 1948, last_year, 1, DayRule::date, 1},
    {"Coming of Age Day", 1948, 1999, 1, DayRule::date, 15},
    {"Coming of Age Day", 2000, last_year, 1, DayRule::monday, 2},
    {"National Foundation Day", 1967, last_year, 2, DayRule::date, 11},
    {"the Emperor's Birthday", 2020, last_year, 2, DayRule::date, 23},
    {"Vernal Equinox Day", 1948, last_year, 3, DayRule::vernal_equinox, 0},
    {"the Emperor's Birthday, Greenery Day, Showa Day", 1948, last_year, 4, DayRule::date, 29},
    {"Constitution Memorial Day", 1948, last_year, 5, DayRule::date, 3},
    {"Greenery Day", 2007, last_year, 5, DayRule::date, 4},
    {"Children's Day", 1948, last_year, 5, DayRule::date, 5},
    {"Marine Day", 1996, 2002, 7, DayRule::date, 20},
    {"Marine Day", 2003, 2019, 7, DayRule::monday, 3},
    {"Marine Day", 2022, last_year, 7, DayRule::monday, 3},
    {"Mountain Day", 2016, 2019, 8, DayRule::date, 11},
    {"Mountain Day", 2022, last_year, 8, DayRule::date, 11},
    {"Respect for the Aged Day", 1966, 2002, 9, DayRule::date, 15},
    {"Respect for the Aged Day", 2003, last_year, 9, DayRule::monday, 3},
    {"Autumnal Equinox Day", 1948, last_year, 9, DayRule::autumnal_equinox, 0},
    {"Sports Day", 1966, 1999, 10, DayRule::date, 10},
    {"Sports Day", 2000, 2019, 10, DayRule::monday, 2},
    {"Sports Day", 2022, last_year, 10, DayRule::monday, 2},
    {"Culture Day", 1948, last_year, 11, DayRule::date, 3},
    {"Labour Thanksgiving Day", 1948, last_year, 11, DayRule::date, 23},
    {"the Emperor's Birthday", 1989, 2018, 12, DayRule::date, 23},
};

// Holidays of one year alone: ceremonies of the imperial family, and the Olympic moves.
constexpr CivilDate one_day_holidays[] = {
    {1959, 4, 10}, {1989, 2, 24}, {1990, 11, 12}, {1993, 6, 9},  {2019, 5, 1},  {2019, 10, 22},
    {2020, 7, 23}, {2020, 7, 24}, {2020, 8, 10},  {2021, 7, 22}, {2021, 7, 23}, {2021, 8, 8},
};

// The law came into force on 20 July 1948; its holidays before that day were none.
constexpr CivilDate law_start = {1948, 7, 20};

// A holiday on a Sunday makes a later day a holiday: from 12 April 1973 the Monday after it
// (unless that is a holiday itself), from 2007 the first day after it that is no holiday.
enum class Substitute : uint8_t { none, next_day, first_free_day };
struct SubstituteRule {
  CivilDate from;
  Substitute kind;
};
constexpr SubstituteRule substitute_rules[] = {
    {{1948, 1, 1}, Substitute::none},
    {{1973, 4, 12}, Substitute::next_day},
    {{2007, 1, 1}, Substitute::first_free_day},
};

// A day between two national holidays is a holiday from 27 December 1985.
constexpr CivilDate between_days_start = {1985, 12, 27};

constexpr int sunday = 6;
constexpr int days_in_leap_year = 366;

// One year's marks, by day of the year from 0 (1 January).
struct YearDays {
  int year;
  int length;
  int new_year_weekday;
  std::array<uint8_t, days_in_leap_year> mark;

  bool national_holiday(int d) const {
    return d >= 0 && d < length && (mark[d] == mark_fixed || mark[d] == mark_equinox);
  }
  int weekday(int d) const { return (new_year_weekday + d) % 7; }
};

int day_of_year(int year, int month, int day) {
  int d = day - 1;
  for (int m = 1; m < month; ++m) d += cal_month_length(year, m);
  return d;
}

// The first day of the month with the weekday, then n - 1 weeks on.
int nth_monday(int year, int month, int n) {
  constexpr int monday = 0;
  const int first = (monday - cal_first_weekday(year, month) + 7) % 7 + 1;
  return first + 7 * (n - 1);
}

// The day of the month of a rule in a year; 0 for none.
int rule_day(const HolidayRule& rule, int year) {
  switch (rule.rule) {
    case DayRule::date:
      return rule.n;
    case DayRule::monday:
      return nth_monday(year, rule.month, rule.n);
    case DayRule::vernal_equinox:
      return cal_solar_equinox_day(year, Equinox::vernal);
    case DayRule::autumnal_equinox:
      return cal_solar_equinox_day(year, Equinox::autumnal);
  }
  return 0;
}

HolidayMark rule_mark(const HolidayRule& rule) {
  const bool equinox =
      rule.rule == DayRule::vernal_equinox || rule.rule == DayRule::autumnal_equinox;
  return equinox ? mark_equinox : mark_fixed;
}

void mark_named_holidays(YearDays& days) {
  for (const HolidayRule& rule : holiday_rules) {
    if (days.year < rule.first_year || days.year > rule.last_year) continue;
    const int day = rule_day(rule, days.year);
    if (day > 0) days.mark[day_of_year(days.year, rule.month, day)] = rule_mark(rule);
  }
  for (const CivilDate& date : one_day_holidays) {
    if (date.year == days.year)
      days.mark[day_of_year(date.year, date.month, date.day)] = mark_fixed;
  }
}

// How many days of the year come before `date`: all of them in an earlier year, none in a later.
int days_before(const YearDays& days, const CivilDate& date) {
  if (days.year != date.year) return days.year < date.year ? days.length : 0;
  return day_of_year(date.year, date.month, date.day);
}

Substitute substitute_rule_on(const YearDays& days, int d) {
  Substitute kind = Substitute::none;
  for (const SubstituteRule& rule : substitute_rules) {
    if (d >= days_before(days, rule.from)) kind = rule.kind;
  }
  return kind;
}

void mark_substitute_holidays(YearDays& days) {
  for (int d = 0; d < days.length; ++d) {
    if (days.weekday(d) != sunday || !days.national_holiday(d)) continue;
    int substitute = d + 1;
    switch (substitute_rule_on(days, d)) {
      case Substitute::none:
        continue;
      case Substitute::next_day:
        if (days.national_holiday(substitute)) continue;
        break;
      case Substitute::first_free_day:
        while (days.national_holiday(substitute)) ++substitute;
        break;
    }
    if (substitute < days.length) days.mark[substitute] = mark_substitute;
  }
}

void mark_days_between(YearDays& days) {
  for (int d = days_before(days, between_days_start); d < days.length; ++d) {
    if (days.mark[d] != mark_ordinary || days.weekday(d) == sunday) continue;
    if (days.national_holiday(d - 1) && days.national_holiday(d + 1)) days.mark[d] = mark_between;
  }
}

void clear_days_before_the_law(YearDays& days) {
  const int before = days_before(days, law_start);
  for (int d = 0; d < before; ++d) days.mark[d] = mark_ordinary;
}

HolidayMarks month_rows(const YearDays& days) {
  HolidayMarks marks{};
  int d = 0;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= cal_month_length(days.year, month); ++day) {
      marks.mark[month][day] = days.mark[d++];
    }
  }
  return marks;
}

}  // namespace

HolidayMarks cal_law_holiday_marks(int year) {
  YearDays days{year, cal_year_kind(year) == 1 ? 366 : 365, cal_new_year_weekday(year), {}};
  if (year >= law_start.year) {
    mark_named_holidays(days);
    clear_days_before_the_law(days);
    mark_substitute_holidays(days);
    mark_days_between(days);
  }
  return month_rows(days);
}
