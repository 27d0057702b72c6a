// The cost of a year's holiday marks, the work the month grid does on each redraw: the marks
// of years spread over 1 to 9999, under each rules, timed over many calls.
#include <chrono>
#include <cstdio>

#include "calendar/holidays.h"

namespace {

constexpr int calls = 200000;

// Microseconds a call, and a checksum of what the calls marked, so that none is left out.
double microseconds_a_year(HolidayRules rules, long& checksum) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    const int year = 1 + static_cast<int>((i * 7919L) % 9999);
    const HolidayMarks marks = cal_holiday_marks(year, rules);
    checksum += marks.mark[3][20] + marks.mark[9][23] + marks.mark[5][6];
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

}  // namespace

int main() {
  long checksum = 0;
  const double law = microseconds_a_year(HolidayRules::law, checksum);
  const double fixed = microseconds_a_year(HolidayRules::fixed, checksum);
  std::printf("a year's holiday marks, years 1 to 9999, %d calls each (checksum %ld)\n", calls,
              checksum);
  std::printf("  law    %.2f us\n  fixed  %.2f us\n", law, fixed);
}
