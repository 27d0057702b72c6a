// Which holidays the calendar marks, as the machine was set up for the run.
#pragma once
#include <cstdint>

enum class HolidayRules : uint8_t {
  law,    // the national holidays by the law of the year shown
  fixed,  // the fixed list of dates of 1991, for every year
};

HolidayRules machine_holiday_rules();
