/*
 * Starts a simulated machine at a chosen time and reads back what the code under test wrote to it.
 * The constructor makes the machine the current one, sets the mode to match its family and, for
 * At, opens the VGA screen. Console output comes from the machine's trace file, and a read takes
 * only what was added since the last one, so the order of calls decides what a test sees. Pixels
 * and text cells come from the machine's view instead.
 */
#include "calendar_machine.h"

#include <algorithm>
#include <cassert>
#include <sstream>

#include "machine/dos.h"
#include "machine/machine_mode.h"
#include "machine/masters.h"

namespace calendar_testing {

namespace {

platform::MachineOptions options_for(platform::Family family, const platform::CivilTime& start,
                                     const std::string& trace_path) {
  platform::MachineOptions options;
  options.family = family;
  options.clock_start = start;
  // Standing still, the clock gives the same output however long the test takes to run.
  options.clock_stands_still = true;
  options.trace_path = trace_path;
  return options;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The bytes of one trace line `int29 "..."`, its escapes undone.
std::string unescape_run(const std::string& quoted) {
  std::string bytes;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      bytes += quoted[i];
      continue;
    }
    char c = quoted[++i];
    if (c == 'e')
      bytes += '\x1b';
    else if (c == 'r')
      bytes += '\r';
    else if (c == 'n')
      bytes += '\n';
    else if (c == 'x') {
      // The digits 1b give 1 * 16 + 11 = 27. The index stops on the second digit, and the loop's
      // own step moves past it.
      bytes += static_cast<char>(hex_digit(quoted[i + 1]) * 16 + hex_digit(quoted[i + 2]));
      i += 2;
    } else
      bytes += c;
  }
  return bytes;
}

}  // namespace

platform::CivilTime civil(int year, int month, int day, int hour, int minute, int second) {
  return platform::CivilTime{year, month, day, hour, minute, second};
}

CalendarMachine::CalendarMachine(platform::Family family, const platform::CivilTime& start)
    : machine_(options_for(family, start, scratch_.file("trace.txt")), input_) {
  platform::set_current_machine(&machine_);
  machine_mode = family == platform::Family::At ? MachineMode::at : MachineMode::pc98;
  if (family == platform::Family::At) vga_open(18, 640, 480);
  // Drops the set-up's trace, so that a test's first read starts with its own output.
  trace_lines();
}

CalendarMachine::~CalendarMachine() {
  platform::set_current_machine(nullptr);
}

// Drops the trace not yet read as well: console output from before the change has to be read
// before this call.
void CalendarMachine::set_clock(const platform::CivilTime& time) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::SetClock;
  event.time = time;
  input_.push(event);
  machine_.pump_input();
  trace_lines();
}

const platform::GraphicsPlane& CalendarMachine::plane() const {
  const platform::GraphicsPlane* plane = machine_.view().plane;
  assert(plane != nullptr);
  return *plane;
}

std::string CalendarMachine::trace_lines() {
  std::string all = testing_support::read_file(scratch_.file("trace.txt"));
  // Without the min, substr would throw if the file were shorter than the offset.
  std::string fresh = all.substr(std::min(trace_read_, all.size()));
  trace_read_ = all.size();
  return fresh;
}

std::string CalendarMachine::console_bytes() {
  dos_get_time();  // a service call ends the console run the trace holds back
  std::istringstream lines(trace_lines());
  std::string line, bytes;
  const std::string prefix = "int29 \"";
  while (std::getline(lines, line)) {
    // One character beyond the prefix is the closing quote, which the length below leaves out: a
    // 10-character line holding ab gives 10 - 7 - 1 = 2.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1) continue;
    bytes += unescape_run(line.substr(prefix.size(), line.size() - prefix.size() - 1));
  }
  return bytes;
}

std::string screen_text(const platform::DisplayView& view, int column, int row, int width) {
  std::string text;
  // Columns and rows count from 1 here but from 0 in the view. A full-width character gives both
  // its bytes at its left cell, so its right cell is skipped.
  for (int c = column - 1; c < column - 1 + width; ++c) {
    const platform::DisplayCell& cell = view.at(c, row - 1);
    if (cell.part == platform::CellPart::Right) continue;
    if (cell.part == platform::CellPart::Left) text += static_cast<char>(cell.code >> 8);
    text += static_cast<char>(cell.code & 0xFF);
  }
  return text;
}

}  // namespace calendar_testing
