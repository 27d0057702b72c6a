// The calendar's tests run on the shared test machine, started at a date; in AT mode the VGA
// screen is opened first, as the program's set-up does.
#pragma once
#include <cassert>

#include "machine/screen_library/screen_library.h"
#include "support/test_machine.h"

namespace calendar_testing {

inline platform::CivilTime civil(int year, int month, int day, int hour = 12, int minute = 0,
                                 int second = 0) {
  return platform::CivilTime{year, month, day, hour, minute, second};
}

class CalendarMachine : public testing_support::TestMachine {
 public:
  CalendarMachine(platform::Family family, const platform::CivilTime& start,
                  platform::HolidayRules holidays = platform::HolidayRules::Law)
      : TestMachine(options(family, start, holidays)) {
    if (family == platform::Family::At) vga_open(18, 640, 480);
    trace_lines();
  }

  const platform::GraphicsPlane& plane() const {
    const platform::GraphicsPlane* plane = view().plane;
    assert(plane != nullptr);
    return *plane;
  }

 private:
  static platform::MachineOptions options(platform::Family family, const platform::CivilTime& start,
                                          platform::HolidayRules holidays) {
    platform::MachineOptions o;
    o.family = family;
    o.clock_start = start;
    o.holidays = holidays;
    return o;
  }
};

}  // namespace calendar_testing
