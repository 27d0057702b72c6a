// The calendar rules behind the month grid: leap years, month lengths, the weekday of the first
// of a month, the holiday marks of a year (fixed dates and the two computed equinox days) and
// the colour of a day. All are pure functions over fixed tables; the drawing in
// month_calendar.cpp calls them on every redraw.
//
// Weekdays are numbered 0 Monday .. 6 Sunday; months 1..12; days 1..31.
#pragma once
#include <cstdint>

enum HolidayMark : uint8_t {
  mark_ordinary = 0,
  mark_fixed = 1,    // a public holiday on a fixed date
  mark_between = 2,  // the day between two holidays, 4 May
  mark_equinox = 3,  // the vernal or autumnal equinox day
};

// Marks indexed by month 0..12 and day 0..31; row 0 and day 0 are never marked, so the day
// before the 1st of a month reads as ordinary.
struct HolidayMarks {
  uint8_t mark[13][32];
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
EquinoxDays cal_equinox_days(int year);
HolidayMarks cal_holiday_marks(int year);
// Colour number 0..7 of a day, before today's highlight: weekday, then its mark, then the
// substitute holiday on a Monday after a Sunday marked fixed or equinox.
int cal_day_colour(int weekday, int mark, int mark_of_day_before);
