/*
 * Checks the clock by the exact bytes it sends to the console, then by the screen those bytes
 * leave. The helpers build the expected bytes of one field each: a cursor move to row 20, the
 * digits and two blanks. The update test moves the machine's clock, calls clock_update and reads
 * the console at each step, so a step's expected bytes hold only what differs from the step
 * before.
 */
#include "calendar/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar_machine.h"
#include "support/test_support.h"

namespace {

using calendar_testing::CalendarMachine;
using calendar_testing::civil;
using testing_support::sjis;

const std::string attribute_7 = "\x1b[0;37m";

std::string at_column(int column) {
  return "\x1b[20;" + std::to_string(column) + "H";
}
std::string hour(const char* digits) {
  return at_column(59) + sjis(digits) + "  ";
}
std::string minute(const char* digits) {
  return at_column(65) + sjis(digits) + "  ";
}
std::string second(const char* digits) {
  return at_column(71) + sjis(digits) + "  ";
}
// Expected after the fields, because a field's two trailing blanks cover the separator's columns:
// the hour's digits take columns 59 to 62 and its blanks 63 and 64, where the first separator
// goes.
std::string separators(const char* separator) {
  return at_column(63) + sjis(separator) + at_column(69) + sjis(separator);
}

TEST(ClockPut2, TwoFullWidthDigitsAndTwoBlanks) {
  CalendarMachine machine(platform::Family::Pc98, civil(1991, 5, 6));
  struct Case {
    int value;
    const char* text;
  };
  const Case cases[] = {{0, "００"}, {9, "０９"}, {10, "１０"}, {59, "５９"}, {99, "９９"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    clock_put2(c.value);
    EXPECT_EQ(machine.console_bytes(), sjis(c.text) + "  ");
  }
}

// One machine through a sequence of times: each step's bytes depend on what the step before
// left on the screen.
TEST(ClockUpdate, WritesOnlyTheFieldsThatChanged) {
  CalendarMachine machine(platform::Family::Pc98, civil(1991, 5, 6, 1, 1, 1));
  clock_update();  // whatever an earlier test left shown, every field now differs from the next
  // Reads away the first update's bytes, which depend on what was shown before.
  machine.console_bytes();
  struct Step {
    const char* what;
    int h, m, s;
    std::string bytes;
  };
  // The order of the steps matters. The separators are expected just where the second changes, a
  // colon for an odd second and a dot for an even one; with the second as shown, a new hour or
  // minute comes alone.
  const Step steps[] = {
      {"every field changes", 9, 59, 59,
       attribute_7 + hour("０９") + minute("５９") + second("５９") + separators("：")},
      {"nothing changes", 9, 59, 59, attribute_7},
      {"10:00:00 in order hour, minute, second, separators", 10, 0, 0,
       attribute_7 + hour("１０") + minute("００") + second("００") + separators("・")},
      {"odd second", 10, 0, 1, attribute_7 + second("０１") + separators("：")},
      {"minute alone, second as shown", 10, 7, 1, attribute_7 + minute("０７")},
      {"hour alone, second as shown", 23, 7, 1, attribute_7 + hour("２３")},
      {"second 0 after 59", 23, 7, 0, attribute_7 + second("００") + separators("・")},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    machine.set_clock(civil(1991, 5, 6, step.h, step.m, step.s));
    clock_update();
    EXPECT_EQ(machine.console_bytes(), step.bytes);
  }
  platform::DisplayView view = machine.view();
  // Width 18 runs from the hour's first column, 59, to the second's last blank, 76. The last step
  // changes the second, so both separators are freshly written here.
  EXPECT_EQ(testing_support::screen_text(view, 59, 20, 18), sjis("２３・０７・００  "));
  for (int column = 59; column <= 76; ++column) EXPECT_EQ(view.at(column - 1, 19).fg, 7);
}

}  // namespace
