/*
 * Answers the calendar's questions about a year by arithmetic on the year number and a few
 * constant tables. cal_holiday_marks either builds the marks here, from the fixed dates and the
 * drift formula, or hands the year to the law's rules, which in turn use the month lengths and
 * weekdays from here. cal_day_colour then turns a weekday and a mark into a colour.
 */
#include "calendar/holidays.h"

#include <cassert>
#include <cstdint>

#include "calendar/holiday_law.h"

namespace {

constexpr int common_month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct FixedHoliday {
  int month;
  int day;
  HolidayMark mark;
};

constexpr FixedHoliday fixed_holidays[] = {
    {1, 1, mark_fixed},   {1, 15, mark_fixed},  {2, 11, mark_fixed},  {4, 29, mark_fixed},
    {5, 3, mark_fixed},   {5, 4, mark_between}, {5, 5, mark_fixed},   {9, 15, mark_fixed},
    {10, 10, mark_fixed}, {11, 3, mark_fixed},  {11, 23, mark_fixed}, {12, 23, mark_fixed},
};

// The equinox days drift by a quarter day a year and step back a day in each leap year.
constexpr int equinox_base_year = 1949;
constexpr double equinox_drift = 0.242194;
constexpr double vernal_base = 21.32569444;
constexpr double autumnal_base = 23.75416666;

constexpr int monday = 0;

// Colour by weekday, Monday first: white, Saturday cyan, Sunday red.
constexpr int weekday_colours[7] = {7, 7, 7, 7, 7, 5, 2};
// Colour by mark; an ordinary day keeps its weekday's colour.
constexpr int no_colour = -1;
// Indexed by the value of HolidayMark, so a new mark needs an entry here and a wider assert in
// cal_day_colour.
constexpr int mark_colours[5] = {no_colour, 2, 3, 6, 3};
constexpr int substitute_colour = 3;

// A later mark on the same day replaces the earlier one.
void mark_day(HolidayMarks& marks, int month, int day, HolidayMark mark) {
  // An equinox computed for a year far from the present can fall outside the month.
  if (day < 1 || day > 31) return;
  marks.mark[month][day] = mark;
}

}  // namespace

int cal_year_kind(int year) {
  bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
  return leap ? 1 : 2;
}

int cal_month_length(int year, int month) {
  assert(month >= 1 && month <= 12);
  if (month == 2) return cal_year_kind(year) == 1 ? 29 : 28;
  return common_month_lengths[month - 1];
}

int cal_new_year_weekday(int year) {
  assert(year >= 1);
  int64_t d = year - 1;
  // Each common year moves the weekday on by one and each leap year by two. For 2000, d is 1999
  // and the sum 730119, which leaves 5, a Saturday.
  int64_t days = 365 * d + d / 4 - d / 100 + d / 400;
  return static_cast<int>(days % 7);
}

int cal_first_weekday(int year, int month) {
  assert(month >= 1 && month <= 12);
  int weekday = cal_new_year_weekday(year);
  for (int m = 1; m < month; ++m) weekday = (weekday + cal_month_length(year, m)) % 7;
  return weekday;
}

EquinoxDays cal_equinox_days(int year) {
  double x = (year - equinox_base_year) * equinox_drift;
  double vernal = vernal_base + x;
  double autumnal = autumnal_base + x;
  // Takes off one day for each leap year after 1949. For 1991 the drift is 10.17 days and ten leap
  // years have passed, so 21.33 becomes 21.50 and the cut to a whole number gives 21 March.
  for (int y = equinox_base_year + 1; y <= year; ++y) {
    if (cal_year_kind(y) == 1) {
      vernal -= 1;
      autumnal -= 1;
    }
  }
  return {static_cast<int>(vernal), static_cast<int>(autumnal)};
}

namespace {

HolidayMarks fixed_list_marks(int year) {
  // Zeroed marks read as mark_ordinary, including day 0, which the drawing reads as the day before
  // the 1st.
  HolidayMarks marks{};
  marks.colour_finds_substitutes = true;
  for (const FixedHoliday& h : fixed_holidays) mark_day(marks, h.month, h.day, h.mark);
  EquinoxDays equinox = cal_equinox_days(year);
  mark_day(marks, 3, equinox.vernal, mark_equinox);
  mark_day(marks, 9, equinox.autumnal, mark_equinox);
  return marks;
}

}  // namespace

HolidayMarks cal_holiday_marks(int year, HolidayRules rules) {
  return rules == HolidayRules::fixed ? fixed_list_marks(year) : cal_law_holiday_marks(year);
}

int cal_day_colour(int weekday, int mark, int mark_of_day_before) {
  assert(weekday >= 0 && weekday < 7);
  assert(mark >= mark_ordinary && mark <= mark_substitute);
  int colour = weekday_colours[weekday];
  if (mark_colours[mark] != no_colour) colour = mark_colours[mark];
  bool sunday_holiday = mark_of_day_before == mark_fixed || mark_of_day_before == mark_equinox;
  // Comes last, so it overrides the Monday's own colour: on 6 May 1991, after Sunday 5 May, white
  // becomes 3. A mark_between on the day before does not count.
  if (weekday == monday && sunday_holiday) colour = substitute_colour;
  return colour;
}
