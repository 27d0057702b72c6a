// The right-hand panel of a whole run: May 1991 on Monday the 6th, a substitute holiday, at
// 10:00:00, in both machine modes, with the holidays by law (the default) and the fixed list,
// which agree on that month.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_run.h"

namespace {

using calendar_e2e::CalendarScratch;
using calendar_e2e::Dump;

// Columns 57 to 76 of rows 4 to 13.
const std::vector<std::string> may_1991 = {
    "    1991 年  5 月   ", "                    ", "月 火 水 木 金 土 日", "       1  2  3  4  5",
    " 6  7  8  9 10 11 12", "13 14 15 16 17 18 19", "20 21 22 23 24 25 26", "27 28 29 30 31      ",
    "                    ", "                    ",
};
// Colour of each day of May 1991: 3 and 5 May holidays, 4 May between them, the 6th a
// substitute, Saturdays cyan, Sundays red.
const std::string may_1991_colours = "7723237777527777752777775277777";
constexpr int may_1991_first_weekday = 2;  // Wednesday

// The fg digits of rows 7 to 11 that the days' colours give; other columns keep the blanking's 7.
std::vector<std::string> grid_colours(int today, char today_fg) {
  std::vector<std::string> rows(5, std::string(20, '7'));
  for (int day = 1; day <= 31; ++day) {
    int cell = day - 1 + may_1991_first_weekday;
    char colour = day == today ? today_fg : may_1991_colours[day - 1];
    rows[cell / 7][3 * (cell % 7)] = rows[cell / 7][3 * (cell % 7) + 1] = colour;
  }
  return rows;
}

// The block 6 at columns 64 to 69: '#' on, '.' off.
const char* const digit_six[5] = {"###", "#..", "###", "#.#", "###"};

struct ModeCase {
  const char* machine;
  const char* holidays;  // KOYOMI_HOLIDAYS, or empty for the default
  char title_fg;         // emphasis: underline in PC-98 mode, bold (a dim shade) in AT mode
  char today_fg;         // highlight: reverse in PC-98 mode, bold in AT mode
  char today_bg;
};

class WholeMonth : public ::testing::TestWithParam<ModeCase> {
 protected:
  Dump run_to_dump() {
    calendar_e2e::CalendarRun run =
        scratch_.run(GetParam().machine, "1991-05-06T10:00:00", scratch_.snap("s.txt") + " esc",
                     GetParam().holidays);
    EXPECT_EQ(run.result.exit_code, 1) << run.result.stderr_text;
    return calendar_e2e::read_dump(scratch_.dir().file("s.txt"));
  }
  CalendarScratch scratch_;
};

TEST_P(WholeMonth, TitleWeekdaysAndDays) {
  Dump dump = run_to_dump();
  ASSERT_GE(dump.text.size(), 25u);
  for (int row = 4; row <= 13; ++row) {
    EXPECT_EQ(dump.columns(57, row, 20), may_1991[row - 4]) << "row " << row;
  }
  EXPECT_EQ(dump.columns(56, 6, 1), " ");
  EXPECT_EQ(dump.fg_of(61, 4, 13), std::string(13, GetParam().title_fg));
}

TEST_P(WholeMonth, ColoursAndToday) {
  Dump dump = run_to_dump();
  ASSERT_GE(dump.fg.size(), 25u);
  std::vector<std::string> colours = grid_colours(6, GetParam().today_fg);
  for (int row = 7; row <= 11; ++row) {
    EXPECT_EQ(dump.fg_of(57, row, 20), colours[row - 7]) << "row " << row;
  }
  EXPECT_EQ(dump.bg_of(57, 8, 2), std::string(2, GetParam().today_bg));
  EXPECT_EQ(dump.bg_of(60, 8, 17), std::string(17, '0'));
}

TEST_P(WholeMonth, ClockOnRow20) {
  Dump dump = run_to_dump();
  ASSERT_GE(dump.text.size(), 25u);
  EXPECT_EQ(dump.columns(59, 20, 18), "１０・００・００  ");
  EXPECT_EQ(dump.fg_of(59, 20, 18), std::string(18, '7'));
}

TEST_P(WholeMonth, BlockDigitsOfTheDay) {
  Dump dump = run_to_dump();
  ASSERT_GE(dump.text.size(), 25u);
  const bool at = std::string(GetParam().machine) == "at";
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("row " + std::to_string(14 + i));
    std::string text = "       ", shown = std::string(7, '0');
    for (int j = 0; j < 3; ++j) {
      bool on = digit_six[i][j] == '#';
      text += at ? "  " : on ? "▒▒" : "　";
      shown += on ? "66" : "00";
    }
    text += "       ";
    shown += std::string(7, '0');
    EXPECT_EQ(dump.columns(57, 14 + i, 20), text);
    // On the PC-98 the digits are yellow text; in AT mode yellow boxes behind blank cells.
    if (at) {
      EXPECT_EQ(dump.bg_of(57, 14 + i, 20), shown);
    } else {
      EXPECT_EQ(dump.fg_of(64, 14 + i, 6), "666666");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeMonth,
                         ::testing::Values(ModeCase{"pc98", "", '7', '0', '3'},
                                           ModeCase{"at", "", 'F', 'B', '0'},
                                           ModeCase{"pc98", "fixed", '7', '0', '3'},
                                           ModeCase{"at", "fixed", 'F', 'B', '0'}),
                         [](const auto& info) {
                           const std::string holidays = info.param.holidays;
                           return std::string(info.param.machine) +
                                  (holidays.empty() ? "" : "_" + holidays);
                         });

}  // namespace
