// A machine of one family made current for a test, with its trace in a scratch directory.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine_mode.h"
#include "platform/machine.h"
#include "platform/machine_devices.h"
#include "support/scripted_input.h"
#include "support/test_support.h"

namespace machine_test {

class EmulatedMachine {
 public:
  explicit EmulatedMachine(platform::Family family, int rows = 25,
                           std::vector<platform::InputEvent> events = {},
                           platform::MachineOptions options = {})
      : input(std::move(events)) {
    // The arguments family and rows replace whatever the options say.
    options.family = family;
    options.rows = rows;
    // A fixed, standing clock gives the same dates and trace in every run; a test may still pass
    // its own start.
    if (!options.clock_start) options.clock_start = platform::CivilTime{1991, 5, 6, 10, 0, 0};
    options.clock_stands_still = true;
    options.trace_path = dir.file("trace.txt");
    machine = std::make_unique<platform::Machine>(options, input);
    platform::set_current_machine(machine.get());
    // The mode variable is global, so it has to be set to match the family of the new machine.
    machine_mode = family == platform::Family::Pc98 ? MachineMode::pc98 : MachineMode::at;
  }
  // This body runs before the members are destroyed, so the machine is still alive when it stops
  // being the current one.
  ~EmulatedMachine() { platform::set_current_machine(nullptr); }

  platform::Machine::Devices& devices() { return machine->devices(); }
  // The trace lines so far.
  std::vector<std::string> trace() const {
    std::vector<std::string> lines;
    std::istringstream text(dir.read("trace.txt"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::string last_trace() const {
    std::vector<std::string> lines = trace();
    return lines.empty() ? "" : lines.back();
  }

  // The machine is built from the directory and the input, so it is declared last: made after them
  // and destroyed before them.
  testing_support::ScratchDir dir;
  testing_support::ScriptedInput input;
  std::unique_ptr<platform::Machine> machine;
};

}  // namespace machine_test
