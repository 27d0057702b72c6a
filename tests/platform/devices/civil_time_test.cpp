/*
 * These tests check the conversions between calendar dates, day counts and seconds from
 * 1970-01-01, together with the weekday and the parser for date strings. Fixed cases cover the
 * epoch, leap days and the ends of the range from year 1 to 9999. A sweep over 400 years then
 * compares every day with the standard library's calendar. Times before the epoch are negative,
 * and the conversions must round down for them rather than toward zero.
 */
#include "platform/devices/civil_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {
namespace {

TEST(CivilTime, DaysCountFromTheEpochBothWays) {
  struct Case {
    int year, month, day;
    int64_t days;
  };
  // The two dates in 2000 are neighbours, 11016 and 11017, which holds only if 2000 has a leap
  // day.
  const Case cases[] = {
      {1970, 1, 1, 0},      {1969, 12, 31, -1}, {2000, 3, 1, 11017},     {2000, 2, 29, 11016},
      {1900, 3, 1, -25508}, {1, 1, 1, -719162}, {9999, 12, 31, 2932896},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(days_from_civil(c.year, c.month, c.day), c.days);
    const CivilTime t = civil_from_seconds(c.days * 86400);
    EXPECT_EQ(t, (CivilTime{c.year, c.month, c.day, 0, 0, 0}));
  }
}

TEST(CivilTime, SecondsRoundTripAcrossLeapDaysAndTheEpoch) {
  // The step is one second short of an hour, so the minutes and seconds change from step to step,
  // and the range crosses midnight on both sides of the epoch.
  for (int64_t s = -3 * 86400 - 1; s < 3 * 86400; s += 3599) {
    EXPECT_EQ(seconds_from_civil(civil_from_seconds(s)), s);
  }
  const CivilTime leap_end{2024, 2, 29, 23, 59, 59};
  EXPECT_EQ(civil_from_seconds(seconds_from_civil(leap_end) + 1), (CivilTime{2024, 3, 1, 0, 0, 0}));
  const CivilTime before_epoch{1969, 12, 31, 23, 59, 59};
  // Dividing -1 by 86400 toward zero would give day 0; the right day is -1 with 86399 seconds, or
  // 23:59:59.
  EXPECT_EQ(civil_from_seconds(-1), before_epoch);
}

// Every day of one whole 400-year cycle of the Gregorian calendar, from 2000-03-01 (the day
// after a leap day that ends a cycle), against the standard library's calendar: the day count,
// the date from seconds, and the weekday.
TEST(CivilTime, AWholeGregorianCycleAgreesWithTheStandardLibrary) {
  using namespace std::chrono;
  // 400 years of 365 days plus 97 leap days: 146000 + 97.
  constexpr int kCycleDays = 146097;
  const sys_days first = year{2000} / March / 1;
  int mismatches = 0;
  // Stopping at five mismatches keeps a broken conversion from printing a failure for every day.
  for (int n = 0; n < kCycleDays && mismatches < 5; ++n) {
    const sys_days day = first + days{n};
    const year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    // The library's month converts only explicitly, and only to unsigned, hence the two casts.
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int64_t count = day.time_since_epoch().count();
    // Noon is 43200 seconds into the day, so the check covers the time of day along with the date.
    const CivilTime noon{y, m, d, 12, 0, 0};
    const bool agrees = days_from_civil(y, m, d) == count &&
                        civil_from_seconds(count * 86400 + 43200) == noon &&
                        dos_weekday(noon) == static_cast<int>(weekday{day}.c_encoding());
    if (!agrees) {
      ++mismatches;
      ADD_FAILURE() << y << "-" << m << "-" << d;
    }
  }
  // Confirms that the loop's length really is one whole cycle, ending where the next one begins.
  EXPECT_EQ(first + days{kCycleDays}, sys_days{year{2400} / March / 1});
}

TEST(CivilTime, WeekdayCountsFromSunday) {
  struct Case {
    CivilTime t;
    int weekday;
  };
  // Sunday is 0 and Saturday 6; 5 and 6 May 1991 show the step from 0 to 1.
  const Case cases[] = {
      {{1970, 1, 1}, 4}, {{1969, 12, 31}, 3}, {{1991, 5, 5}, 0},
      {{1991, 5, 6}, 1}, {{2000, 1, 1}, 6},   {{2024, 2, 29}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t.year * 10000 + c.t.month * 100 + c.t.day);
    EXPECT_EQ(dos_weekday(c.t), c.weekday);
  }
}

TEST(CivilTime, ParsesOnlyRealDatesInTheFixedForm) {
  EXPECT_EQ(parse_civil_time("1991-05-06T10:00:00"), (CivilTime{1991, 5, 6, 10, 0, 0}));
  EXPECT_EQ(parse_civil_time("2024-02-29T23:59:59"), (CivilTime{2024, 2, 29, 23, 59, 59}));
  EXPECT_EQ(parse_civil_time("0001-01-01T00:00:00"), (CivilTime{1, 1, 1, 0, 0, 0}));
  // The first strings have the wrong shape, the middle ones a field out of range, and the last
  // ones a character that is not a digit. 1900 has no leap day because it divides by 100 but not
  // by 400. The strings with a sign have the right length of 19, so a length check alone would let
  // them through, as would a number parser that accepts signs.
  const char* bad[] = {
      "",
      "1991-05-06",
      "1991-05-06 10:00:00",
      "1991-05-06T10:00",
      "1991-05-06T10:00:00Z",
      "1991/05/06T10:00:00",
      "0000-01-01T00:00:00",
      "1991-13-01T00:00:00",
      "1991-00-01T00:00:00",
      "1991-02-29T00:00:00",
      "1900-02-29T00:00:00",
      "1991-04-31T00:00:00",
      "1991-05-00T00:00:00",
      "1991-05-06T24:00:00",
      "1991-05-06T10:60:00",
      "1991-05-06T10:00:60",
      "1991-05-06T1a:00:00",
      "-991-05-06T10:00:00",
      "1991-+5-06T10:00:00",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_civil_time(text));
  }
}

}  // namespace
}  // namespace platform
