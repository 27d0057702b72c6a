// An emulated machine for the program's in-process tests (console, menu and app): made current
// for the test's lifetime with machine_mode set to match, its clock standing still, input from a
// queue of events, and a trace in a scratch directory from which the service calls and the bytes
// that reached INT 29h are read back. Columns and rows are 1-based, as the program counts them.
#pragma once
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine_mode.h"
#include "platform/machine.h"
#include "platform/machine_devices.h"
#include "support/scripted_input.h"
#include "support/test_support.h"

namespace program_testing {

using platform::Family;
using platform::InputEvent;
using platform::KeyName;

using QueuedInput = testing_support::ScriptedInput;

inline InputEvent key(KeyName name, bool shift = false) {
  return testing_support::key_event(name, shift);
}

inline InputEvent typed(char character, bool shift = false, bool ctrl = false) {
  InputEvent event = key(KeyName::Character, shift);
  event.key.character = static_cast<uint8_t>(character);
  event.key.ctrl = ctrl;
  return event;
}

inline InputEvent mouse(int x, int y, int buttons) {
  return testing_support::mouse_event(x, y, buttons);
}

struct MachineSetting {
  Family family = Family::Pc98;
  int rows = 25;
  std::optional<size_t> heap_limit;
  std::optional<size_t> disk_free;
};

class TestMachine {
 public:
  explicit TestMachine(const MachineSetting& setting)
      : machine_(options(setting, scratch_.file("trace.txt")), input_) {
    platform::set_current_machine(&machine_);
    machine_mode = setting.family == Family::At ? MachineMode::at : MachineMode::pc98;
  }
  explicit TestMachine(Family family = Family::Pc98, int rows = 25)
      : TestMachine(setting_of(family, rows)) {}
  ~TestMachine() { platform::set_current_machine(nullptr); }
  static MachineSetting setting_of(Family family, int rows) {
    MachineSetting setting;
    setting.family = family;
    setting.rows = rows;
    return setting;
  }
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  void push(const InputEvent& event) { input_.push(event); }
  size_t pending_input() const { return input_.pending(); }
  platform::Machine& machine() { return machine_; }
  platform::DisplayView view() const { return machine_.view(); }
  const testing_support::ScratchDir& scratch() const { return scratch_; }

  // The trace lines written since the last call of this or console_bytes.
  std::vector<std::string> trace_lines() {
    machine_.devices().trace.end_run();
    std::string all = testing_support::read_file(scratch_.file("trace.txt"));
    std::istringstream fresh(all.substr(std::min(trace_read_, all.size())));
    trace_read_ = all.size();
    std::vector<std::string> lines;
    for (std::string line; std::getline(fresh, line);) lines.push_back(line);
    return lines;
  }

  // The bytes that reached INT 29h since the last call of this or trace_lines.
  std::string console_bytes() {
    std::string bytes;
    for (const std::string& line : trace_lines()) {
      if (line.rfind("int29 \"", 0) == 0 && line.size() >= 8) {
        bytes += unescape(line.substr(7, line.size() - 8));
      }
    }
    return bytes;
  }

 private:
  static platform::MachineOptions options(const MachineSetting& setting, const std::string& trace) {
    platform::MachineOptions o;
    o.family = setting.family;
    o.rows = setting.rows;
    o.clock_start = platform::CivilTime{1991, 5, 6, 10, 0, 0};
    o.clock_stands_still = true;
    o.trace_path = trace;
    o.heap_limit = setting.heap_limit;
    o.disk_free = setting.disk_free;
    return o;
  }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
  }

  static char unescaped(char c) {
    switch (c) {
      case 'e':
        return '\x1b';
      case 'r':
        return '\r';
      case 'n':
        return '\n';
      default:
        return c;  // \\ and \"
    }
  }

  // Undoes the trace's escapes: \e \r \n \\ \" and \xNN.
  static std::string unescape(const std::string& quoted) {
    std::string bytes;
    for (size_t i = 0; i < quoted.size(); ++i) {
      if (quoted[i] != '\\' || i + 1 == quoted.size()) {
        bytes += quoted[i];
      } else if (quoted[i + 1] == 'x' && i + 3 < quoted.size()) {
        bytes += static_cast<char>(hex_digit(quoted[i + 2]) * 16 + hex_digit(quoted[i + 3]));
        i += 3;
      } else {
        bytes += unescaped(quoted[++i]);
      }
    }
    return bytes;
  }

  testing_support::ScratchDir scratch_;
  QueuedInput input_;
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

}  // namespace program_testing
