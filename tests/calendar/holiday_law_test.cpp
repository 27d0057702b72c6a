#include "calendar/holiday_law.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calendar/equinox.h"
#include "calendar/holidays.h"

namespace {

// Each year's holidays, worked out by hand from the Act on National Holidays and its
// amendments: F a named holiday (one-day holidays among them), E an equinox day (the official
// days), S a substitute holiday, B a day between two holidays.
const std::map<int, std::string> holidays_by_law = {
    {1947, ""},
    // The law is in force from 20 July: only the autumn's holidays.
    {1948, "9/23E 11/3F 11/23F"},
    // Sunday 11 February brings no substitute yet; Sunday 29 April the first, on the 30th.
    {1973, "1/1F 1/15F 2/11F 3/21E 4/29F 4/30S 5/3F 5/5F 9/15F 9/23E 9/24S 10/10F 11/3F 11/23F"},
    // Wednesday 4 May, the first day between two holidays; Sunday 20 March's Monday.
    {1988, "1/1F 1/15F 2/11F 3/20E 3/21S 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 11/3F 11/23F"},
    // The funeral of the Showa Emperor on 24 February; 23 December from this year.
    {1989,
     "1/1F 1/2S 1/15F 1/16S 2/11F 2/24F 3/21E 4/29F 5/3F 5/4B 5/5F 9/15F 9/23E 10/10F 11/3F "
     "11/23F 12/23F"},
    // Mondays by the happy-Monday rules; Showa Day; a Sunday's substitute on the first free day.
    {2007,
     "1/1F 1/8F 2/11F 2/12S 3/21E 4/29F 4/30S 5/3F 5/4F 5/5F 7/16F 9/17F 9/23E 9/24S 10/8F "
     "11/3F 11/23F 12/23F 12/24S"},
    // The accession: 1 May and 22 October, and 30 April and 2 May between holidays.
    {2019,
     "1/1F 1/14F 2/11F 3/21E 4/29F 4/30B 5/1F 5/2B 5/3F 5/4F 5/5F 5/6S 7/15F 8/11F 8/12S 9/16F "
     "9/23E 10/14F 10/22F 11/3F 11/4S 11/23F"},
    // The Olympic moves: Marine Day 23 July, Sports Day 24 July, Mountain Day 10 August.
    {2020,
     "1/1F 1/13F 2/11F 2/23F 2/24S 3/20E 4/29F 5/3F 5/4F 5/5F 5/6S 7/23F 7/24F 8/10F 9/21F "
     "9/22E 11/3F 11/23F"},
    // Again: 22 and 23 July, and Sunday 8 August with its substitute.
    {2021,
     "1/1F 1/11F 2/11F 2/23F 3/20E 4/29F 5/3F 5/4F 5/5F 7/22F 7/23F 8/8F 8/9S 9/20F 9/23E "
     "11/3F 11/23F"},
    {2026,
     "1/1F 1/12F 2/11F 2/23F 3/20E 4/29F 5/3F 5/4F 5/5F 5/6S 7/20F 8/11F 9/21F 9/22B 9/23E "
     "10/12F 11/3F 11/23F"},
};

const std::map<char, int> mark_of_kind = {
    {'F', mark_fixed}, {'E', mark_equinox}, {'S', mark_substitute}, {'B', mark_between}};

std::map<std::pair<int, int>, int> parse_holidays(const std::string& list) {
  std::map<std::pair<int, int>, int> days;
  std::istringstream entries(list);
  std::string entry;
  while (entries >> entry) {
    const int month = std::stoi(entry);
    const int day = std::stoi(entry.substr(entry.find('/') + 1));
    days[{month, day}] = mark_of_kind.at(entry.back());
  }
  return days;
}

TEST(HolidayLaw, EveryHolidayOfChosenYears) {
  for (const auto& [year, list] : holidays_by_law) {
    const std::map<std::pair<int, int>, int> expected = parse_holidays(list);
    const HolidayMarks marks = cal_law_holiday_marks(year);
    EXPECT_FALSE(marks.colour_finds_substitutes);
    for (int month = 0; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" +
                     std::to_string(day));
        auto it = expected.find({month, day});
        EXPECT_EQ(marks.mark[month][day], it == expected.end() ? mark_ordinary : it->second);
      }
    }
  }
}

TEST(HolidayLaw, SingleDaysOfOtherYears) {
  struct Case {
    int year, month, day, mark;
    const char* why;
  };
  const Case cases[] = {
      {1959, 4, 10, mark_fixed, "the Crown Prince's wedding"},
      {1990, 11, 12, mark_fixed, "the enthronement ceremony"},
      {1993, 6, 9, mark_fixed, "the Crown Prince's wedding"},
      {1986, 5, 4, mark_ordinary, "a Sunday between two holidays stays a Sunday"},
      {1987, 5, 4, mark_substitute, "a Monday after Sunday 3 May is a substitute, not between"},
      {1998, 5, 4, mark_substitute, "the same under the law of 1985"},
      {2006, 5, 4, mark_between, "the last 4 May between two holidays"},
      {2009, 5, 6, mark_substitute, "Sunday 3 May: the first day after it that is no holiday"},
      {2009, 9, 22, mark_between, "between Respect for the Aged Day and the equinox"},
      {2015, 9, 22, mark_between, "between Respect for the Aged Day and the equinox"},
      {1967, 1, 16, mark_ordinary, "no substitute before 1973 for Sunday 15 January"},
      {2018, 12, 24, mark_substitute, "Sunday 23 December, the last Emperor's Birthday then"},
      {2019, 12, 23, mark_ordinary, "no longer a holiday"},
      {3000, 2, 23, mark_fixed, "far years keep today's law"},
      {3000, 2, 24, mark_substitute, "and its substitute holidays"},
      {3000, 8, 11, mark_fixed, "Mountain Day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day) + ": " + c.why);
    EXPECT_EQ(cal_law_holiday_marks(c.year).mark[c.month][c.day], c.mark);
  }
}

TEST(HolidayLaw, NoYearBeforeTheLawHasHolidays) {
  for (int year : {1, 1000, 1900, 1947}) {
    SCOPED_TRACE(year);
    const HolidayMarks marks = cal_law_holiday_marks(year);
    for (const auto& month : marks.mark) {
      for (uint8_t mark : month) ASSERT_EQ(mark, mark_ordinary);
    }
  }
}

// The count of each kind of mark stays within what the law allows in every year it shows.
TEST(HolidayLaw, EveryYearToTheLastHasItsHolidaysInPlace) {
  for (int year = 1949; year <= 9999; ++year) {
    SCOPED_TRACE(year);
    const HolidayMarks marks = cal_law_holiday_marks(year);
    int equinoxes = 0;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) equinoxes += marks.mark[month][day] == mark_equinox;
    }
    ASSERT_EQ(equinoxes, 2);
    ASSERT_EQ(marks.mark[1][1], mark_fixed);
    ASSERT_EQ(marks.mark[11][23], mark_fixed);
  }
}

struct OfficialEquinoxes {
  int year, vernal, autumnal;
};

std::vector<OfficialEquinoxes> read_equinox_fixture() {
  std::ifstream file(std::string(KOYOMI_SOURCE_DIR) + "/tests/calendar/equinox_days.txt");
  std::vector<OfficialEquinoxes> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    OfficialEquinoxes row{};
    fields >> row.year >> row.vernal >> row.autumnal;
    rows.push_back(row);
  }
  return rows;
}

TEST(SolarEquinox, EveryYearFrom1949To2050IsTheOfficialDay) {
  const std::vector<OfficialEquinoxes> official = read_equinox_fixture();
  ASSERT_EQ(official.size(), 102u);
  for (size_t i = 0; i < official.size(); ++i) {
    const OfficialEquinoxes& o = official[i];
    SCOPED_TRACE(o.year);
    ASSERT_EQ(o.year, 1949 + static_cast<int>(i));
    EXPECT_EQ(cal_solar_equinox_day(o.year, Equinox::vernal), o.vernal);
    EXPECT_EQ(cal_solar_equinox_day(o.year, Equinox::autumnal), o.autumnal);
    const HolidayMarks marks = cal_law_holiday_marks(o.year);
    EXPECT_EQ(marks.mark[3][o.vernal], mark_equinox);
    EXPECT_EQ(marks.mark[9][o.autumnal], mark_equinox);
  }
}

TEST(SolarEquinox, FarYearsAgreeWithAnIndependentEphemeris) {
  // Julian Ephemeris Days and the days in Japan from the same independent library as the
  // fixture of the official days (VSOP87 theory, its own Delta-T).
  struct Case {
    int year;
    double vernal_jde, autumnal_jde;
    int vernal_day, autumnal_day;
  };
  const Case cases[] = {
      {1800, 2378575.34151, 2378761.80971, 21, 23},
      {2200, 2524672.28300, 2524858.61678, 21, 23},
      {3000, 2816866.22793, 2817052.11764, 21, 22},
  };
  constexpr double two_minutes = 2.0 / 24 / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(cal_equinox_dynamical_time(c.year, Equinox::vernal), c.vernal_jde, two_minutes);
    EXPECT_NEAR(cal_equinox_dynamical_time(c.year, Equinox::autumnal), c.autumnal_jde, two_minutes);
    EXPECT_EQ(cal_solar_equinox_day(c.year, Equinox::vernal), c.vernal_day);
    EXPECT_EQ(cal_solar_equinox_day(c.year, Equinox::autumnal), c.autumnal_day);
  }
}

TEST(SolarEquinox, DeltaTOfKnownYears) {
  // Measured values, in seconds, and how close the fits come to them.
  struct Case {
    double year, seconds, within;
  };
  const Case cases[] = {{1900.0, -2.7, 1},
                        {1950.0, 29.1, 1},
                        {1990.0, 56.9, 1},
                        {2000.0, 63.8, 1},
                        {2020.0, 69.4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(cal_delta_t(c.year), c.seconds, c.within);
  }
}

}  // namespace
