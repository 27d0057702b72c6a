// The month calendar of the right-hand panel (text columns 57 to 76):
//
//   row 4        title "YYYY 年 MM 月", attribute 0x47, from column 61
//   row 6        weekday names Monday first, weekday p at column 57 + 3p
//   rows 7-12    the days, one row a week, in the colours of holidays.cpp
//   rows 14-18   the day in block digits (day_digits.cpp)
//
// cal_check_date runs on every idle pass of the selection loop and redraws only when the day of
// the month differs from the one on the screen; a change of month alone waits for the next day.
#include "calendar/month_calendar.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>

#include "calendar/day_digits.h"
#include "calendar/holidays.h"
#include "console/console.h"
#include "machine/dos_services.h"
#include "machine/holiday_setting.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"

namespace {

int shown_day = 0;  // 0: nothing drawn yet

constexpr int panel_column = 57;
constexpr int panel_width = 20;
constexpr int panel_top = 4;
constexpr int panel_bottom = 18;
constexpr int first_week_row = 7;

constexpr uint8_t plain_attribute = 7;
constexpr uint8_t title_attribute = 0x47;

// Monday to Sunday in Shift_JIS: 月 火 水 木 金 土 日.
const char* const weekday_names[7] = {
    "\x8c\x8e", "\x89\xce", "\x90\x85", "\x96\xd8", "\x8b\xe0", "\x93\x79", "\x93\xfa",
};

// The bottom boxes of the block digits reach pixel line 288, the top line of text row 19, which
// the blanks of rows 4 to 18 leave alone.
void erase_digit_bottom_line() {
  vga_pen(vga_op_paint, 0);
  vga_box(472, 288, 584, 288);
}

void blank_panel() {
  con_attr(plain_attribute);
  for (int row = panel_top; row <= panel_bottom; ++row) {
    con_locate(panel_column, row);
    con_spaces(panel_width);
  }
  if (machine_mode == MachineMode::at) erase_digit_bottom_line();
}

void draw_title(const DosDate& date) {
  char title[40];
  // "%u 年 %2u 月", in its 13 cells: the clock gives years of at most four digits.
  const unsigned year = static_cast<unsigned>(std::clamp(date.year, 1, 9999));
  std::snprintf(title, sizeof title, "%u \x94\x4e %2u \x8c\x8e", year,
                static_cast<unsigned>(date.month));
  con_attr(title_attribute);
  con_locate(61, 4);
  con_puts(title);
}

void draw_weekday_names() {
  con_attr(plain_attribute);
  con_locate(panel_column - 1, 6);
  for (const char* name : weekday_names) {
    con_puts(" ");
    con_puts(name);
  }
}

}  // namespace

void cal_check_date() {
  DosDate date = dos_get_date();
  if (date.day == shown_day) return;
  blank_panel();
  cal_draw();
  shown_day = date.day;
}

void cal_draw() {
  DosDate date = dos_get_date();
  draw_title(date);
  draw_weekday_names();
  cal_draw_month(date.year, date.month, date.day, panel_column, first_week_row);
  day_digits_draw(date.day);
}

void cal_draw_month(int year, int month, int today, int monday_column, int first_row) {
  assert(month >= 1 && month <= 12);
  const HolidayMarks holiday_marks = cal_holiday_marks(year, machine_holiday_rules());
  const uint8_t(&marks)[32] = holiday_marks.mark[month];
  int weekday = cal_first_weekday(year, month);
  int row = first_row;
  const int length = cal_month_length(year, month);
  for (int day = 1; day <= length; ++day) {
    const int before =
        holiday_marks.colour_finds_substitutes ? int{marks[day - 1]} : int{mark_ordinary};
    int colour = cal_day_colour(weekday, marks[day], before);
    con_locate(monday_column + 3 * weekday, row);
    con_attr(static_cast<uint8_t>(colour | (day == today ? attr_highlight : 0)));
    char number[12];  // "%2u" of any unsigned
    std::snprintf(number, sizeof number, "%2u", static_cast<unsigned>(day));
    con_puts(number);
    if (++weekday > 6) {
      weekday = 0;
      ++row;
    }
  }
}

void cal_reset() {
  shown_day = 0;
}
