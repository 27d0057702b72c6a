// An emulated machine for the in-process tests of machine/ and the program: made current for
// the test's lifetime with machine_mode set to match, its clock standing still, input from a
// queue of events, and a trace in a scratch directory from which the service calls and the bytes
// that reached INT 29h are read back. Columns and rows of the screen helpers are 1-based, as the
// program counts them.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine_mode.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_devices.h"
#include "support/scripted_input.h"
#include "support/test_support.h"

namespace testing_support {

using platform::Family;

class TestMachine {
 public:
  // The clock starts at 1991-05-06 10:00 unless `options` say otherwise.
  explicit TestMachine(const platform::MachineOptions& options,
                       std::vector<platform::InputEvent> events = {})
      : input_(std::move(events)),
        machine_(test_options(options, scratch_.file("trace.txt")), input_) {
    platform::set_current_machine(&machine_);
    machine_mode = options.family == Family::At ? MachineMode::at : MachineMode::pc98;
  }
  explicit TestMachine(Family family = Family::Pc98, int rows = 25,
                       std::vector<platform::InputEvent> events = {})
      : TestMachine(options_of(family, rows), std::move(events)) {}
  ~TestMachine() { platform::set_current_machine(nullptr); }
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  void push(const platform::InputEvent& event) { input_.push(event); }
  size_t pending_input() const { return input_.pending(); }
  int input_taken() const { return input_.taken(); }
  // Sets the clock now, as a clock event from the host would.
  void set_clock(const platform::CivilTime& time) {
    push(set_clock_event(time));
    machine_.pump_input();
  }

  platform::Machine& machine() { return machine_; }
  platform::Machine::Devices& devices() { return machine_.devices(); }
  platform::DisplayView view() const { return machine_.view(); }
  const ScratchDir& scratch() const { return scratch_; }

  // Every trace line so far, without the console run still open.
  std::vector<std::string> trace() const { return lines_of(scratch_.read("trace.txt")); }
  std::string last_trace() const {
    const std::vector<std::string> lines = trace();
    return lines.empty() ? "" : lines.back();
  }
  // The trace lines written since the last call of this or console_bytes, the console run
  // still open included.
  std::vector<std::string> trace_lines() {
    machine_.devices().trace.end_run();
    const std::string all = scratch_.read("trace.txt");
    const std::string fresh = all.substr(std::min(trace_read_, all.size()));
    trace_read_ = all.size();
    return lines_of(fresh);
  }
  // The bytes that reached INT 29h since the last call of this or trace_lines.
  std::string console_bytes() {
    const std::string prefix = "int29 \"";
    std::string bytes;
    for (const std::string& line : trace_lines()) {
      if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size()) {
        bytes += unescape_trace(line.substr(prefix.size(), line.size() - prefix.size() - 1));
      }
    }
    return bytes;
  }

 private:
  static platform::MachineOptions options_of(Family family, int rows) {
    platform::MachineOptions options;
    options.family = family;
    options.rows = rows;
    return options;
  }
  static platform::MachineOptions test_options(platform::MachineOptions options,
                                               const std::string& trace) {
    if (!options.clock_start) options.clock_start = platform::CivilTime{1991, 5, 6, 10, 0, 0};
    options.clock_stands_still = true;
    options.trace_path = trace;
    return options;
  }
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ScratchDir scratch_;
  ScriptedInput input_;
  platform::Machine machine_;
  size_t trace_read_ = 0;
};

// The Shift_JIS bytes that columns column .. column + width - 1 of a row show, a two-column
// character once (by its left half).
inline std::string screen_text(const platform::DisplayView& view, int column, int row, int width) {
  std::string text;
  for (int c = column; c < column + width; ++c) {
    const platform::DisplayCell& cell = view.at(c - 1, row - 1);
    if (cell.part == platform::CellPart::Right) continue;
    if (cell.part == platform::CellPart::Left) text += static_cast<char>(cell.code >> 8);
    text += static_cast<char>(cell.code & 0xFF);
  }
  return text;
}

inline const platform::DisplayCell& cell_at(const platform::DisplayView& view, int column,
                                            int row) {
  return view.at(column - 1, row - 1);
}

}  // namespace testing_support
