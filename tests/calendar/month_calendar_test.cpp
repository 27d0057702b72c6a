#include "calendar/month_calendar.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "calendar_machine.h"
#include "support/test_support.h"

namespace {

using calendar_testing::CalendarMachine;
using calendar_testing::civil;
using platform::Family;
using testing_support::screen_text;
using testing_support::sjis;

// Draws the calendar of `date` whatever day an earlier test left shown: the date check draws
// only when the day of the month differs from the one on the screen.
void show_date(CalendarMachine& machine, const platform::CivilTime& date) {
  platform::CivilTime other = date;
  other.day = date.day == 1 ? 2 : 1;
  machine.set_clock(other);
  cal_check_date();
  machine.set_clock(date);
  cal_check_date();
}

// Zeller's congruence, Monday = 0.
int weekday_of(int year, int month, int day) {
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  int k = year % 100, j = year / 100;
  return ((day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7 + 5) % 7;
}

int days_in(int year, int month) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

// The days off of Japan in the years these rules were the law, without the one-off holidays of
// 1989, 1990 and 1993: F a holiday on a fixed date, E an equinox day, B the day between two
// holidays, S a substitute holiday on the Monday after a Sunday holiday.
const std::map<int, std::string> real_holidays = {
    {1989,
     "1/1F 1/2S 1/15F 1/16S 2/11F 3/21E 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 11/3F "
     "11/23F 12/23F"},
    {1990,
     "1/1F 1/15F 2/11F 2/12S 3/21E 4/29F 4/30S 5/3F 5/4B 5/5F 9/15F 9/23E 9/24S 10/10F "
     "11/3F 11/23F 12/23F 12/24S"},
    {1991,
     "1/1F 1/15F 2/11F 3/21E 4/29F 5/3F 5/4B 5/5F 5/6S 9/15F 9/16S 9/23E 10/10F 11/3F "
     "11/4S 11/23F 12/23F"},
    {1992,
     "1/1F 1/15F 2/11F 3/20E 4/29F 5/3F 5/4S 5/5F 9/15F 9/23E 10/10F 11/3F 11/23F "
     "12/23F"},
    {1993,
     "1/1F 1/15F 2/11F 3/20E 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 10/11S 11/3F "
     "11/23F 12/23F"},
    {1994,
     "1/1F 1/15F 2/11F 3/21E 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 11/3F 11/23F "
     "12/23F"},
    {1995,
     "1/1F 1/2S 1/15F 1/16S 2/11F 3/21E 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 11/3F "
     "11/23F 12/23F"},
};

// The colour each kind of day off shows in.
std::map<std::pair<int, int>, int> holiday_colours(int year) {
  const std::map<char, int> colour_of_kind = {{'F', 2}, {'E', 6}, {'B', 3}, {'S', 3}};
  std::map<std::pair<int, int>, int> colours;
  std::istringstream entries(real_holidays.at(year));
  std::string entry;
  while (entries >> entry) {
    int month = std::stoi(entry);
    int day = std::stoi(entry.substr(entry.find('/') + 1));
    colours[{month, day}] = colour_of_kind.at(entry.back());
  }
  return colours;
}

int plain_colour(int weekday) {
  return weekday == 5 ? 5 : weekday == 6 ? 2 : 7;
}

std::string two_columns(int day) {
  return (day < 10 ? " " : "") + std::to_string(day);
}

// The fixed list of dates was right for these years but for the one-day holidays.
TEST(MonthGrid, RealCalendarAndHolidaysOf1989To1995) {
  CalendarMachine machine(Family::Pc98, civil(1991, 5, 6), platform::HolidayRules::Fixed);
  for (const auto& [year, list] : real_holidays) {
    std::map<std::pair<int, int>, int> holidays = holiday_colours(year);
    for (int month = 1; month <= 12; ++month) {
      cal_draw_month(year, month, 0, 57, 7);
      platform::DisplayView view = machine.view();
      int row = 7;
      for (int day = 1; day <= days_in(year, month); ++day) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" +
                     std::to_string(day));
        int weekday = weekday_of(year, month, day);
        int column = 57 + 3 * weekday;
        auto holiday = holidays.find({month, day});
        int colour = holiday != holidays.end() ? holiday->second : plain_colour(weekday);
        ASSERT_EQ(screen_text(view, column, row, 2), two_columns(day));
        EXPECT_EQ(view.at(column - 1, row - 1).fg, colour);
        EXPECT_EQ(view.at(column, row - 1).fg, colour);
        if (weekday == 6) ++row;
      }
    }
  }
}

TEST(MonthGrid, FirstWeekStartsUnderTheWeekdayOfTheFirst) {
  struct Case {
    int year, month, column;
  };
  const Case cases[] = {{1991, 1, 60}, {2000, 1, 72}, {2000, 2, 60}, {1989, 1, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
    cal_draw_month(c.year, c.month, 0, 57, 7);
    platform::DisplayView view = machine.view();
    EXPECT_EQ(screen_text(view, 57, 7, 20).find(" 1"), static_cast<size_t>(c.column - 57));
  }
}

TEST(MonthGrid, FebruaryLengthAndLastRow) {
  struct Case {
    int year, last_day, last_row, last_column;
  };
  // 29 February 2000 is a Tuesday in the fifth week; February 2100 ends on Sunday 28.
  const Case cases[] = {{2000, 29, 11, 60}, {2100, 28, 10, 75}, {1991, 28, 11, 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
    cal_draw_month(c.year, 2, 0, 57, 7);
    platform::DisplayView view = machine.view();
    EXPECT_EQ(screen_text(view, c.last_column, c.last_row, 2), std::to_string(c.last_day));
    std::string after =
        screen_text(view, c.last_column + 3, c.last_row, 20 - (c.last_column + 3 - 57));
    EXPECT_EQ(after.find_first_not_of(' '), std::string::npos) << after;
  }
}

TEST(MonthGrid, MayOf1991AndAMaySundayFourth) {
  using platform::HolidayRules;
  struct Case {
    int year;
    HolidayRules rules;
    const char* colours;  // colour of each day from the 1st
  };
  const Case cases[] = {
      {1991, HolidayRules::Fixed, "7723237777527777752777775277777"},
      {1991, HolidayRules::Law, "7723237777527777752777775277777"},
      // 4 May 1997 is a Sunday between holidays; the 5th is a holiday, not a substitute.
      {1997, HolidayRules::Fixed, "7723277775277777527777752777775"},
      // By the law a Sunday between two holidays is a plain Sunday.
      {1997, HolidayRules::Law, "7722277775277777527777752777775"},
      // 2009: Sunday 3 May puts its substitute on Wednesday the 6th, after the 4th and 5th;
      // the fixed list has the 4th between and the Monday as a substitute.
      {2009, HolidayRules::Fixed, "7523277752777775277777527777752"},
      {2009, HolidayRules::Law, "7522237752777775277777527777752"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.rules == HolidayRules::Law ? " law" : " fixed"));
    CalendarMachine machine(Family::Pc98, civil(1991, 5, 6), c.rules);
    cal_draw_month(c.year, 5, 0, 57, 7);
    platform::DisplayView view = machine.view();
    int row = 7;
    for (int day = 1; day <= 31; ++day) {
      int weekday = weekday_of(c.year, 5, day);
      EXPECT_EQ(view.at(57 + 3 * weekday - 1, row - 1).fg, c.colours[day - 1] - '0') << day;
      if (weekday == 6) ++row;
    }
  }
}

TEST(MonthGrid, TodayIsHighlightedInItsOwnColour) {
  struct Case {
    int day, colour;
  };
  // May 1991: Friday 3 fixed, Saturday 4 between, Sunday 5, Monday 6 substitute, Saturday 11,
  // Tuesday 21.
  const Case cases[] = {{3, 2}, {4, 3}, {5, 2}, {6, 3}, {11, 5}, {21, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
    cal_draw_month(1991, 5, c.day, 57, 7);
    platform::DisplayView view = machine.view();
    int weekday = weekday_of(1991, 5, c.day);
    int row = 7 + (c.day + weekday_of(1991, 5, 1) - 1) / 7;
    const platform::DisplayCell& cell = view.at(57 + 3 * weekday, row - 1);
    EXPECT_EQ(cell.bg, c.colour);  // reverse video
    EXPECT_NE(cell.fg, c.colour);
    EXPECT_EQ(view.at(57 + 3 * 2 - 1, 6).bg, 0);  // Wednesday the 1st, not today
  }
}

TEST(DateCheck, TitleWeekdaysAndGrid) {
  CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
  show_date(machine, civil(1991, 1, 9));
  platform::DisplayView view = machine.view();
  EXPECT_EQ(screen_text(view, 57, 4, 20), sjis("    1991 年  1 月   "));
  for (int column = 61; column <= 73; ++column) {
    EXPECT_TRUE(view.at(column - 1, 3).underline) << column;
    EXPECT_EQ(view.at(column - 1, 3).fg, 7) << column;
  }
  EXPECT_EQ(screen_text(view, 56, 6, 21), sjis(" 月 火 水 木 金 土 日"));
  EXPECT_EQ(screen_text(view, 57, 7, 20), "    1  2  3  4  5  6");
  EXPECT_EQ(screen_text(view, 57, 8, 20), " 7  8  9 10 11 12 13");
  EXPECT_EQ(screen_text(view, 57, 11, 20), "28 29 30 31         ");
  EXPECT_EQ(screen_text(view, 57, 12, 20), std::string(20, ' '));
  EXPECT_EQ(view.at(62, 7).bg, 7);  // the 9th, highlighted
}

TEST(DateCheck, WritesNothingWhileTheDayStaysAndIgnoresAMonthChangeAlone) {
  CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
  show_date(machine, civil(1991, 5, 10, 23, 59, 59));
  machine.console_bytes();
  cal_check_date();
  EXPECT_EQ(machine.console_bytes(), "");
  machine.set_clock(civil(1991, 6, 10));
  cal_check_date();
  EXPECT_EQ(machine.console_bytes(), "");
  EXPECT_EQ(screen_text(machine.view(), 61, 4, 12), sjis("1991 年  5 月"));
  machine.set_clock(civil(1991, 6, 11));
  cal_check_date();
  EXPECT_EQ(screen_text(machine.view(), 61, 4, 12), sjis("1991 年  6 月"));
}

TEST(DateCheck, BlanksThePanelBeforeTheRedraw) {
  CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
  show_date(machine, civil(1991, 9, 30));  // six week rows
  ASSERT_NE(screen_text(machine.view(), 57, 12, 20), std::string(20, ' '));
  machine.set_clock(civil(1991, 10, 1));
  cal_check_date();
  std::string blanks = "\x1b[0;37m";
  for (int row = 4; row <= 18; ++row) {
    blanks += "\x1b[" + std::to_string(row) + ";57H" + std::string(20, ' ');
  }
  EXPECT_EQ(machine.console_bytes().substr(0, blanks.size()), blanks);
  platform::DisplayView view = machine.view();
  EXPECT_EQ(screen_text(view, 57, 12, 20), std::string(20, ' '));
  EXPECT_EQ(screen_text(view, 57, 4, 20), sjis("    1991 年 10 月   "));
}

TEST(DateCheck, NoCellOfTheSingleDigitSurvivesTheTenth) {
  CalendarMachine machine(Family::Pc98, civil(1991, 5, 6));
  show_date(machine, civil(1991, 5, 9));  // the 9 covers columns 64 to 69
  machine.set_clock(civil(1991, 5, 10));
  cal_check_date();
  platform::DisplayView view = machine.view();
  for (int row = 14; row <= 18; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen_text(view, 66, row, 2), "  ");
    EXPECT_EQ(screen_text(view, 57, row, 3), "   ");
    EXPECT_EQ(screen_text(view, 74, row, 3), "   ");
  }
}

TEST(DateCheckAt, BlanksRemoveTheBoxesDownToTheirBottomLine) {
  CalendarMachine machine(Family::At, civil(1991, 5, 6));
  show_date(machine, civil(1991, 5, 9));
  const platform::GraphicsPlane& plane = machine.plane();
  ASSERT_EQ(plane.paper(528, 288), 6);  // bottom of the 9's middle column
  machine.set_clock(civil(1991, 5, 10));
  cal_check_date();
  int left = 0;
  for (int y = 208; y <= 288; ++y) {
    for (int x = 521; x <= 535; ++x) left += plane.paper(x, y) != 0;
  }
  EXPECT_EQ(left, 0) << "pixels of the 9 between the new digits";
  for (int x = 472; x <= 584; ++x) {
    bool in_box = (x >= 504 && x <= 520) || x >= 536;  // bottom rows of the 1 and the 0
    SCOPED_TRACE(x);
    EXPECT_EQ(plane.ink(x, 288), in_box ? 6 : 0);
    EXPECT_EQ(plane.paper(x, 288), in_box ? 6 : 0);
  }
}

}  // namespace
