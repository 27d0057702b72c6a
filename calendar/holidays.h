// The calendar rules behind the month grid: leap years, month lengths, the weekday of the first
// of a month, the holiday marks of a year and the colour of a day. The marks are those of the
// law of the year (holiday_law.cpp) or the fixed list of dates of 1991 with its drift formula of
// the equinoxes, the same for every year. All are pure functions over fixed tables; the drawing
// in month_calendar.cpp calls them on every redraw.
//
// Weekdays are numbered 0 Monday .. 6 Sunday; months 1..12; days 1..31.
#pragma once
#include <cstdint>

#include "machine/holiday_setting.h"

enum HolidayMark : uint8_t {
  mark_ordinary = 0,
  mark_fixed = 1,       // a named public holiday (on a fixed date in the fixed list)
  mark_between = 2,     // the day between two holidays (4 May in the fixed list)
  mark_equinox = 3,     // the vernal or autumnal equinox day
  mark_substitute = 4,  // a substitute holiday for one on a Sunday (marked by the law only)
};

// Marks indexed by month 0..12 and day 0..31; row 0 and day 0 are never marked, so the day
// before the 1st of a month reads as ordinary.
struct HolidayMarks {
  uint8_t mark[13][32];
  // The fixed list marks no substitute holiday: the colour finds it, as the Monday after a
  // Sunday holiday within the month.
  bool colour_finds_substitutes;
};

struct EquinoxDays {
  int vernal;    // day of March
  int autumnal;  // day of September
};

// 1 for a leap year, 2 for a common year.
int cal_year_kind(int year);
int cal_month_length(int year, int month);
// Weekday of 1 January, from the day count since 1 January of year 1 (a Monday).
int cal_new_year_weekday(int year);
int cal_first_weekday(int year, int month);
// The fixed list's equinox days, by its drift formula.
EquinoxDays cal_equinox_days(int year);
HolidayMarks cal_holiday_marks(int year, HolidayRules rules);
// Colour number 0..7 of a day, before today's highlight: weekday, then its mark, then the
// substitute holiday on a Monday after a Sunday marked fixed or equinox (pass mark_ordinary
// for the day before where the marks hold the substitutes).
int cal_day_colour(int weekday, int mark, int mark_of_day_before);
