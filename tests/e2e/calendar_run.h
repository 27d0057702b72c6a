// Runs of the launcher for the calendar's end-to-end tests, and the screen dumps they leave: a
// small menu in a scratch directory, the machine mode, a standing clock and an input script.
#pragma once
#include <string>
#include <vector>

#include "support/test_support.h"

namespace calendar_e2e {

// A screen dump read back: the text of each row and the colour numbers of each cell.
struct Dump {
  std::vector<std::string> text;  // UTF-8, as a terminal shows the row
  std::vector<std::string> fg;    // one hex digit per column
  std::vector<std::string> bg;

  // Text of 1-based columns `column` .. `column + width - 1` of a 1-based row.
  std::string columns(int column, int row, int width) const;
  std::string fg_of(int column, int row, int width) const;
  std::string bg_of(int column, int row, int width) const;
};

Dump read_dump(const std::string& path);

struct CalendarRun {
  testing_support::RunResult result;
  std::string trace;
};

class CalendarScratch {
 public:
  CalendarScratch();
  const testing_support::ScratchDir& dir() const { return dir_; }
  std::string snap(const std::string& name) const { return "snap:" + dir_.file(name); }
  // machine: "pc98" or "at"; clock: "YYYY-MM-DDTHH:MM:SS"; holidays: KOYOMI_HOLIDAYS, none
  // when empty.
  CalendarRun run(const std::string& machine, const std::string& clock, const std::string& script,
                  const std::string& holidays = "") const;

 private:
  testing_support::ScratchDir dir_;
};

// For each call in the trace whose line begins with `call_prefix`: the console bytes of the run
// right before it, and those of the runs that follow it up to the next line of another kind.
struct AroundCall {
  std::string before;
  std::string after;
};
std::vector<AroundCall> console_around(const std::string& trace, const std::string& call_prefix);

}  // namespace calendar_e2e
