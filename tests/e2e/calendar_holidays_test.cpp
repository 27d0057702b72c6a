// The calendar of a whole run in 2026, on the 1st of January and of September, with the
// holidays by law (the default, and named) and with the fixed list of 1991: the colours of the
// days in the screen dump, worked out from the calendar of that year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_run.h"

namespace {

using calendar_e2e::CalendarScratch;
using calendar_e2e::Dump;

struct MonthCase {
  const char* name;
  const char* machine;
  const char* holidays;  // KOYOMI_HOLIDAYS, or empty for the default
  const char* clock;     // the 1st of the month
  int first_weekday;     // Monday 0
  const char* colours;   // each day's colour from the 1st
};

// January 2026 begins on a Thursday: New Year's Day red; by law Monday the 12th (Coming of Age
// Day, the second Monday), in the fixed list Thursday the 15th.
const char* const january_law = "2752777775227777527777752777775";
const char* const january_fixed = "2752777775277727527777752777775";
// September 2026 begins on a Tuesday: by law Respect for the Aged Day on Monday the 21st, the
// 22nd between it and the equinox day on the 23rd; in the fixed list the 15th and the 23rd.
const char* const september_law = "777752777775277777522367752777";
const char* const september_fixed = "777752777775272777527767752777";

const MonthCase cases[] = {
    {"january_default", "pc98", "", "2026-01-01T09:00:00", 3, january_law},
    {"january_law", "pc98", "law", "2026-01-01T09:00:00", 3, january_law},
    {"january_fixed", "pc98", "fixed", "2026-01-01T09:00:00", 3, january_fixed},
    {"january_at", "at", "", "2026-01-01T09:00:00", 3, january_law},
    {"september_default", "pc98", "", "2026-09-01T09:00:00", 1, september_law},
    {"september_fixed", "pc98", "fixed", "2026-09-01T09:00:00", 1, september_fixed},
    {"september_at", "at", "", "2026-09-01T09:00:00", 1, september_law},
    {"september_at_fixed", "at", "fixed", "2026-09-01T09:00:00", 1, september_fixed},
};

// The fg and bg digits of rows 7 to 12, columns 57 to 76. Today (the 1st) is reverse video on
// the PC-98 and its colour's bright shade in AT mode.
struct GridColours {
  std::vector<std::string> fg = std::vector<std::string>(6, std::string(20, '7'));
  std::vector<std::string> bg = std::vector<std::string>(6, std::string(20, '0'));
};

GridColours expected_grid(const MonthCase& c) {
  GridColours grid;
  const bool at = std::string(c.machine) == "at";
  const std::string days = c.colours;
  for (size_t i = 0; i < days.size(); ++i) {
    const size_t cell = i + c.first_weekday;
    const size_t row = cell / 7, column = 3 * (cell % 7);
    char fg = days[i], bg = '0';
    if (i == 0) {
      fg = at ? "0123456789ABCDEF"[days[i] - '0' + 8] : '0';
      bg = at ? '0' : days[i];
    }
    grid.fg[row][column] = grid.fg[row][column + 1] = fg;
    grid.bg[row][column] = grid.bg[row][column + 1] = bg;
  }
  return grid;
}

class HolidaysOf2026 : public ::testing::TestWithParam<MonthCase> {};

TEST_P(HolidaysOf2026, DayColoursInTheDump) {
  const MonthCase& c = GetParam();
  CalendarScratch scratch;
  const calendar_e2e::CalendarRun run =
      scratch.run(c.machine, c.clock, scratch.snap("s.txt") + " esc", c.holidays);
  ASSERT_EQ(run.result.exit_code, 1) << run.result.stderr_text;
  const Dump dump = calendar_e2e::read_dump(scratch.dir().file("s.txt"));
  ASSERT_GE(dump.fg.size(), 25u);
  const GridColours grid = expected_grid(c);
  for (int row = 7; row <= 12; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(dump.fg_of(57, row, 20), grid.fg[row - 7]);
    EXPECT_EQ(dump.bg_of(57, row, 20), grid.bg[row - 7]);
  }
  EXPECT_EQ(dump.columns(61, 4, 13),
            std::string("2026 年 ") + (c.clock[6] == '1' ? " 1" : " 9") + " 月");
}

INSTANTIATE_TEST_SUITE_P(Months, HolidaysOf2026, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HolidaySetting, ABadValueEndsTheRunWithOneLine) {
  CalendarScratch scratch;
  const calendar_e2e::CalendarRun run =
      scratch.run("pc98", "2026-01-01T09:00:00", scratch.snap("s.txt") + " esc", "1991");
  EXPECT_EQ(run.result.exit_code, 2);
  EXPECT_EQ(run.result.stderr_text, "koyomi: KOYOMI_HOLIDAYS must be law or fixed: 1991\n");
  EXPECT_FALSE(scratch.dir().exists("s.txt"));
}

}  // namespace
