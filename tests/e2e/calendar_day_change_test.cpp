// The calendar and the clock through whole runs whose clock moves: the first idle pass draws
// everything, later passes write only what changed, and a new day redraws the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_run.h"
#include "support/digit_pictures.h"
#include "support/test_support.h"

namespace {

using calendar_e2e::CalendarScratch;
using calendar_e2e::Dump;
using testing_support::sjis;

using testing_support::digit_pictures;

// Columns 57 to 76 of rows 14 to 18 as the dump shows them: on the PC-98 the text of the block
// digits ('#' "▒▒", '.' "　"); in AT mode the background digits of the boxes ('#' "66").
std::vector<std::string> digit_rows(int day, bool at) {
  std::vector<std::string> rows;
  for (int i = 0; i < 5; ++i) {
    // Index 0 is screen column 57, so a column is turned into an index by subtracting 57.
    std::string cells(20, ' ');  // one letter a column
    auto put = [&](int digit, int origin) {
      for (int j = 0; j < 3; ++j) {
        // Each dot of a picture is two columns wide, so a digit takes six: with origin 64 it fills
        // indexes 7 to 12, which are columns 64 to 69.
        cells[origin - 57 + 2 * j] = cells[origin - 57 + 2 * j + 1] = digit_pictures[digit][i][j];
      }
    };
    // Both layouts are centred in the 20 columns. One digit leaves seven blank on either side; two
    // digits, such as 28 with its 2 at 60 and its 8 at 68, leave three on either side and two
    // between them.
    if (day < 10) {
      put(day, 64);
    } else {
      put(day / 10, 60);
      put(day % 10, 68);
    }
    std::string row;
    for (size_t c = 0; c < cells.size(); ++c) {
      // In AT mode there is one colour digit for each column, and a picture's empty dots look the
      // same as the blank columns around it.
      if (at) {
        row += cells[c] == '#' ? '6' : '0';
      } else if (cells[c] == ' ') {
        row += ' ';
      } else {
        row += cells[c] == '#' ? "▒▒" : "　";
        // The text just added stands for both columns of a dot, so the second one is skipped. This
        // works because put writes its letters in equal pairs.
        ++c;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> shown_digit_rows(const Dump& dump, bool at) {
  std::vector<std::string> rows;
  for (int row = 14; row <= 18; ++row) {
    rows.push_back(at ? dump.bg_of(57, row, 20) : dump.columns(57, row, 20));
  }
  return rows;
}

struct DayChange {
  const char* what;
  const char* machine;
  const char* start;
  int day_before;
  int day_after;
  const char* title_after;  // columns 61 to 73 of row 4
  // Seven days of two columns with a space between them, Monday first: 1 May 1991, a Wednesday,
  // ends in the eighth column.
  const char* week_after;   // columns 57 to 76 of row 7
};

class DayChangeRun : public ::testing::TestWithParam<DayChange> {};

TEST_P(DayChangeRun, RedrawsThePanelForTheNewDay) {
  const DayChange& c = GetParam();
  const bool at = std::string(c.machine) == "at";
  CalendarScratch scratch;
  calendar_e2e::CalendarRun run =
      scratch.run(c.machine, c.start,
                  scratch.snap("before.txt") + " tick:1 " + scratch.snap("after.txt") + " esc");
  ASSERT_EQ(run.result.exit_code, 1) << run.result.stderr_text;
  Dump before = calendar_e2e::read_dump(scratch.dir().file("before.txt"));
  Dump after = calendar_e2e::read_dump(scratch.dir().file("after.txt"));
  ASSERT_GE(before.text.size(), 25u);
  ASSERT_GE(after.text.size(), 25u);
  // Checking the old day as well proves that the first picture was there to be replaced.
  EXPECT_EQ(shown_digit_rows(before, at), digit_rows(c.day_before, at));
  EXPECT_EQ(shown_digit_rows(after, at), digit_rows(c.day_after, at));
  EXPECT_EQ(after.columns(61, 4, 13), std::string(c.title_after));
  EXPECT_EQ(after.columns(57, 7, 20), c.week_after);
  // Six wide digits, two wide separators and two spaces make the 18 columns.
  EXPECT_EQ(after.columns(59, 20, 18), "００・００・００  ");
}

// Going from 9 to 10 and from 31 to 1 switches between the one-digit and two-digit layouts, so
// dots left over from the old day would show. The year 2000 is divisible by 400 and has a 29
// February.
const DayChange day_changes[] = {
    {"ninth_to_tenth", "pc98", "1991-05-09T23:59:59", 9, 10, "1991 年  5 月",
     "       1  2  3  4  5"},
    {"ninth_to_tenth_at", "at", "1991-05-09T23:59:59", 9, 10, "1991 年  5 月",
     "       1  2  3  4  5"},
    {"month_end", "pc98", "1991-01-31T23:59:59", 31, 1, "1991 年  2 月", "             1  2  3"},
    {"year_end", "at", "1991-12-31T23:59:59", 31, 1, "1992 年  1 月", "       1  2  3  4  5"},
    {"leap_day", "pc98", "2000-02-28T23:59:59", 28, 29, "2000 年  2 月", "    1  2  3  4  5  6"},
    {"leap_day_to_march", "at", "2000-02-29T23:59:59", 29, 1, "2000 年  3 月",
     "       1  2  3  4  5"},
};

INSTANTIATE_TEST_SUITE_P(Runs, DayChangeRun, ::testing::ValuesIn(day_changes),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DayChange, TodayMovesAndNoOldCellIsLeft) {
  CalendarScratch scratch;
  calendar_e2e::CalendarRun run =
      scratch.run("pc98", "2000-02-28T23:59:59", "tick:1 " + scratch.snap("after.txt") + " esc");
  ASSERT_EQ(run.result.exit_code, 1);
  Dump after = calendar_e2e::read_dump(scratch.dir().file("after.txt"));
  ASSERT_GE(after.text.size(), 25u);
  // February 2000 begins on a Tuesday, so row 7 holds 1 to 6 and the fifth week, in row 11, holds
  // 28 and 29.
  EXPECT_EQ(after.columns(57, 11, 20), "28 29               ");
  EXPECT_EQ(after.bg_of(57, 11, 5), "00077");  // the 29th, reverse; the 28th no more
  EXPECT_EQ(after.columns(57, 12, 20), std::string(20, ' '));
}

// The jump from 10 May to 10 June leaves the day number at 10, and the title is expected to stay
// at May; only the 11th brings June. The redraw thus hangs on the day of the month alone.
TEST(DayChange, AMonthChangeKeepingTheDayWaitsForTheNextDay) {
  CalendarScratch scratch;
  calendar_e2e::CalendarRun run =
      scratch.run("pc98", "1991-05-10T12:00:00",
                  "at:1991-06-10T12:00:00 " + scratch.snap("same_day.txt") +
                      " at:1991-06-11T12:00:00 " + scratch.snap("next_day.txt") + " esc");
  ASSERT_EQ(run.result.exit_code, 1);
  Dump same_day = calendar_e2e::read_dump(scratch.dir().file("same_day.txt"));
  Dump next_day = calendar_e2e::read_dump(scratch.dir().file("next_day.txt"));
  ASSERT_GE(same_day.text.size(), 25u);
  ASSERT_GE(next_day.text.size(), 25u);
  EXPECT_EQ(same_day.columns(61, 4, 13), "1991 年  5 月");
  EXPECT_EQ(next_day.columns(61, 4, 13), "1991 年  6 月");
  EXPECT_EQ(next_day.columns(57, 7, 20), "                1  2");
}

// The clock's bytes as they reach INT 29h, pass by pass, in PC-98 mode where the cursor moves
// are bytes too.
TEST(ClockTrace, FirstPassWritesAllThenOnlyWhatChanged) {
  CalendarScratch scratch;
  calendar_e2e::CalendarRun run =
      scratch.run("pc98", "1991-05-06T09:05:07", "tick:0 tick:1 tick:52 tick:3600 esc");
  ASSERT_EQ(run.result.exit_code, 1);
  std::vector<calendar_e2e::AroundCall> passes =
      calendar_e2e::console_around(run.trace, "dos_get_time(");
  ASSERT_GE(passes.size(), 5u) << run.trace;
  auto at = [](int column) { return "\x1b[20;" + std::to_string(column) + "H"; };
  // The two spaces after the hours and the minutes fall on columns 63 and 69, where the separators
  // stand, so a pass that writes separators has them after its fields.
  auto field = [&](int column, const char* digits) { return at(column) + sjis(digits) + "  "; };
  auto separators = [&](const char* s) { return at(63) + sjis(s) + at(69) + sjis(s); };
  // From 09:05:07 the ticks lead to 09:05:07, 09:05:08, 09:06:00 (8 + 52 seconds) and 10:06:00,
  // each differing from the last in other fields.
  const std::string expected[] = {
      field(59, "０９") + field(65, "０５") + field(71, "０７") + separators("："),
      "",  // tick:0 changes nothing
      field(71, "０８") + separators("・"),
      field(65, "０６") + field(71, "００") + separators("・"),
      field(59, "１０"),  // the second is as shown: nothing more
  };
  for (size_t pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass + 1));
    const std::string& before = passes[pass].before;
    // The colour sequence is seven bytes long; the min keeps substr within bounds when less was
    // written before the time was read.
    EXPECT_EQ(before.substr(before.size() - std::min<size_t>(before.size(), 7)), "\x1b[0;37m");
    EXPECT_EQ(passes[pass].after, expected[pass]);
  }
}

TEST(CalendarTrace, AtRedrawPaintsTheBottomLineOfTheDigits) {
  CalendarScratch scratch;
  calendar_e2e::CalendarRun run = scratch.run("at", "1991-05-09T23:59:59", "tick:1 esc");
  ASSERT_EQ(run.result.exit_code, 1);
  // The first match belongs to the initial drawing, so a second one must follow it to show that
  // the new day painted the line again.
  size_t first = run.trace.find("vga_box(472,288,584,288)");
  ASSERT_NE(first, std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("vga_box(472,288,584,288)", first + 1), std::string::npos);
}

}  // namespace
