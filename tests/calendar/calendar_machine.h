// An emulated machine for the calendar's tests: made current for the test's lifetime, its clock
// standing still until the test sets it, with a trace from which the bytes that reached INT 29h
// can be read back.
#pragma once
#include <deque>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "support/scripted_input.h"
#include "support/test_support.h"

namespace calendar_testing {

using QueuedInput = testing_support::ScriptedInput;

platform::CivilTime civil(int year, int month, int day, int hour = 12, int minute = 0,
                          int second = 0);

class CalendarMachine {
 public:
  // In AT mode the VGA screen is opened, as the program's set-up does.
  CalendarMachine(platform::Family family, const platform::CivilTime& start);
  ~CalendarMachine();
  CalendarMachine(const CalendarMachine&) = delete;
  CalendarMachine& operator=(const CalendarMachine&) = delete;

  void set_clock(const platform::CivilTime& time);
  platform::DisplayView view() const { return machine_.view(); }
  const platform::GraphicsPlane& plane() const;

  // The bytes written through INT 29h since the last call (or since the machine was built).
  std::string console_bytes();
  // The trace lines written since the last call of this or console_bytes.
  std::string trace_lines();

 private:
  testing_support::ScratchDir scratch_;
  QueuedInput input_;
  platform::Machine machine_;
  size_t trace_read_ = 0;
};

// The Shift_JIS bytes that text columns `column` .. `column + width - 1` of a row show (1-based),
// a two-column character once; cells with no character read as blanks.
std::string screen_text(const platform::DisplayView& view, int column, int row, int width);

}  // namespace calendar_testing
