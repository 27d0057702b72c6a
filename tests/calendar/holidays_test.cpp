/*
 * Checks the calendar rules in layers, from year kinds and month lengths up to the colour a day
 * shows in. Weekdays are compared with a separate formula and also chained through month and year
 * lengths, so two different calculations have to agree. The equinox days are checked on their own
 * and then as marks in the holiday table. The colour test hands over weekdays and marks directly,
 * without building a table. Weekdays run from Monday = 0 to Sunday = 6.
 */
#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/month_calendar.h"

namespace {

// Zeller's congruence, Monday = 0: an independent way to the weekday of any Gregorian date.
int zeller_weekday(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. 1 January 1991 becomes month 13 of 1990: 1 + 36 + 90 + 22 + 4 +
  // 95 = 248, h = 3, and the result is 1, a Tuesday.
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  int k = year % 100;
  int j = year / 100;
  // The term 5 * j equals -2 * j modulo 7 but keeps the sum from going negative, where % would
  // give a negative remainder.
  int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  return (h + 5) % 7;
}

TEST(LeapYear, FollowsTheGregorianRule) {
  struct Case {
    int year;
    // 1 is a leap year of 366 days, 2 a common year of 365.
    int kind;
  };
  const Case cases[] = {{1900, 2}, {1991, 2}, {1992, 1}, {1996, 1}, {1999, 2}, {2000, 1},
                        {2004, 1}, {2100, 2}, {2200, 2}, {2400, 1}, {1, 2},    {4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(cal_year_kind(c.year), c.kind);
  }
}

TEST(MonthLength, FebruaryFollowsTheYear) {
  EXPECT_EQ(cal_month_length(2000, 2), 29);
  EXPECT_EQ(cal_month_length(2100, 2), 28);
  EXPECT_EQ(cal_month_length(1991, 2), 28);
  EXPECT_EQ(cal_month_length(1992, 2), 29);
}

TEST(Weekday, FirstOfEveryMonthFrom1901To2099MatchesZeller) {
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
      ASSERT_EQ(cal_first_weekday(year, month), zeller_weekday(year, month, 1));
      // The month's length must lead to the weekday of the next month's first.
      int next_year = month == 12 ? year + 1 : year;
      int next_month = month == 12 ? 1 : month + 1;
      // January 1991 starts on weekday 1 and has 31 days: (1 + 31) % 7 = 4, so 1 February must be
      // a Friday. December is checked against January of the next year.
      ASSERT_EQ((cal_first_weekday(year, month) + cal_month_length(year, month)) % 7,
                zeller_weekday(next_year, next_month, 1));
    }
  }
}

TEST(Weekday, NewYearAgreesWithTheYearLengthsFromYear1To9999) {
  // The day count must stay exact far beyond 16 bits: each new year follows from the last one.
  EXPECT_EQ(cal_new_year_weekday(1), 0);
  // The loop ends at 9998 because its body looks one year ahead. It only proves that neighbouring
  // years agree, so the fixed weekday of year 1 and the formula's value for 9999 pin down the two
  // ends of the chain.
  for (int year = 1; year < 9999; ++year) {
    int length = cal_year_kind(year) == 1 ? 366 : 365;
    ASSERT_EQ(cal_new_year_weekday(year + 1), (cal_new_year_weekday(year) + length) % 7) << year;
  }
  EXPECT_EQ(cal_new_year_weekday(9999), zeller_weekday(9999, 1, 1));
}

TEST(Weekday, KnownNewYears) {
  EXPECT_EQ(cal_new_year_weekday(1991), 1);  // Tuesday
  EXPECT_EQ(cal_new_year_weekday(2000), 5);  // Saturday
  EXPECT_EQ(cal_new_year_weekday(1989), 6);  // Sunday
}

TEST(Equinox, DaysOf1980To2099StayInTheirRanges) {
  for (int year = 1980; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    EquinoxDays days = cal_equinox_days(year);
    EXPECT_GE(days.vernal, 19);
    EXPECT_LE(days.vernal, 21);
    EXPECT_GE(days.autumnal, 22);
    EXPECT_LE(days.autumnal, 23);
  }
}

TEST(Equinox, KnownYears) {
  struct Case {
    int year, vernal, autumnal;
  };
  const Case cases[] = {{1991, 21, 23}, {1992, 20, 23}, {2000, 20, 23}, {2020, 20, 22},
                        {1989, 21, 23}, {1994, 21, 23}, {1949, 21, 23}, {1950, 21, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EquinoxDays days = cal_equinox_days(c.year);
    EXPECT_EQ(days.vernal, c.vernal);
    EXPECT_EQ(days.autumnal, c.autumnal);
  }
}

TEST(Equinox, TruncatesTowardZeroFarFromThePresent) {
  // Before 1950 no leap day steps the days back and the drift alone moves them: for year 1,
  // 21.32569444 - 1948 x 0.242194 = -450.468 and 23.75416666 - 471.794 = -448.040.
  struct Case {
    int year, vernal, autumnal;
  };
  // Rounding down would give -451 and -449 for year 1, so only truncation passes. The 1900 case
  // stays positive: 49 years of drift take off 11.868, leaving 9.458 and 11.887.
  const Case cases[] = {{1, -450, -448}, {1900, 9, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EquinoxDays days = cal_equinox_days(c.year);
    EXPECT_EQ(days.vernal, c.vernal);
    EXPECT_EQ(days.autumnal, c.autumnal);
  }
}

int marked_days(const HolidayMarks& marks, int month) {
  int count = 0;
  // Slot 0 and the slots past the month's end are scanned too, so a mark written to a day that
  // does not exist is still counted.
  for (int day = 0; day < 32; ++day) count += marks.mark[month][day] != mark_ordinary;
  return count;
}

TEST(HolidayMarks, FixedDatesBetweenDayAndEquinoxesOf1991) {
  HolidayMarks marks = cal_holiday_marks(1991, HolidayRules::fixed);
  struct Mark {
    int month, day, mark;
  };
  // The Monday substitutes are absent: 6 May 1991 follows a Sunday holiday but has no mark under
  // the fixed rules. Its colour comes from the mark of the day before, which cal_day_colour takes
  // as an argument.
  const Mark expected[] = {
      {1, 1, 1}, {1, 15, 1}, {2, 11, 1}, {3, 21, 3},  {4, 29, 1}, {5, 3, 1},   {5, 4, 2},
      {5, 5, 1}, {9, 15, 1}, {9, 23, 3}, {10, 10, 1}, {11, 3, 1}, {11, 23, 1}, {12, 23, 1},
  };
  int total = 0;
  for (const Mark& m : expected) {
    SCOPED_TRACE(std::to_string(m.month) + "/" + std::to_string(m.day));
    EXPECT_EQ(marks.mark[m.month][m.day], m.mark);
  }
  for (int month = 0; month < 13; ++month) total += marked_days(marks, month);
  // The loop above finds missing or wrong marks; the total finds extra ones.
  EXPECT_EQ(total, 14);
  EXPECT_EQ(marked_days(marks, 0), 0);
  for (int month = 0; month < 13; ++month) EXPECT_EQ(marks.mark[month][0], mark_ordinary);
}

TEST(HolidayMarks, EquinoxOutsideTheMonthMarksNothing) {
  // 1857 truncates its vernal day to 0 and 1847 its autumnal day; earlier years go negative.
  for (int year : {1, 1800, 1847, 1857}) {
    SCOPED_TRACE(year);
    EquinoxDays days = cal_equinox_days(year);
    bool vernal_outside = days.vernal < 1 || days.vernal > 31;
    bool autumnal_outside = days.autumnal < 1 || days.autumnal > 31;
    ASSERT_TRUE(vernal_outside || autumnal_outside);
    HolidayMarks marks = cal_holiday_marks(year, HolidayRules::fixed);
    // March has no fixed holiday, so its count is the equinox alone. In 1857 the vernal day is 0
    // and March must stay empty, while the autumnal day is 1 and September has two marks.
    EXPECT_EQ(marked_days(marks, 3), vernal_outside ? 0 : 1);
    EXPECT_EQ(marked_days(marks, 9), autumnal_outside ? 1 : 2);  // 15 September, the equinox
  }
  EXPECT_EQ(cal_equinox_days(1857).vernal, 0);
  EXPECT_EQ(cal_equinox_days(1847).autumnal, 0);
}

TEST(HolidayMarks, TableIsRebuiltForEachYear) {
  HolidayMarks y1991 = cal_holiday_marks(1991, HolidayRules::fixed);
  HolidayMarks y1992 = cal_holiday_marks(1992, HolidayRules::fixed);
  // The 1991 table is read after the 1992 one was made, so this also shows that the second call
  // left the first result alone.
  EXPECT_EQ(y1991.mark[3][21], mark_equinox);
  EXPECT_EQ(y1992.mark[3][21], mark_ordinary);
  EXPECT_EQ(y1992.mark[3][20], mark_equinox);
}

TEST(DayColour, RulesInTheirOrder) {
  constexpr int mon = 0, fri = 4, sat = 5, sun = 6;
  struct Case {
    const char* what;
    int weekday, mark, mark_before, colour;
  };
  // Marks are 0 ordinary, 1 fixed holiday, 2 day between holidays, 3 equinox and 4 substitute;
  // mark_before is the mark of the previous day. The cases that overlap fix the precedence: on a
  // Monday after a marked Sunday, a fixed holiday keeps colour 2, but an equinox gives way to the
  // substitute's 3.
  const Case cases[] = {
      {"weekday", fri, 0, 0, 7},
      {"saturday", sat, 0, 0, 5},
      {"sunday", sun, 0, 0, 2},
      {"fixed holiday on a weekday", fri, 1, 0, 2},
      {"fixed holiday on a saturday", sat, 1, 0, 2},
      {"day between holidays on a saturday", sat, 2, 1, 3},
      {"4 May on a sunday", sun, 2, 1, 3},
      {"equinox on a sunday", sun, 3, 0, 6},
      {"monday after a sunday holiday", mon, 0, 1, 3},
      {"monday after a sunday equinox", mon, 0, 3, 3},
      {"monday after a sunday 4 May is a plain holiday", mon, 1, 2, 2},
      {"monday 4 May after a sunday 3 May", mon, 2, 1, 3},
      {"equinox on a monday after a sunday holiday", mon, 3, 1, 3},
      {"monday after an ordinary sunday", mon, 0, 0, 7},
      {"tuesday after a holiday is no substitute", 1, 0, 1, 7},
      // The law's marks hold their substitutes, and the day before is passed as ordinary.
      {"marked substitute on a wednesday", 2, 4, 0, 3},
      {"marked substitute on a monday", mon, 4, 0, 3},
      {"named holiday on a monday after a sunday holiday", mon, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cal_day_colour(c.weekday, c.mark, c.mark_before), c.colour);
  }
}

}  // namespace
