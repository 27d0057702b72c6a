// Running the program on a machine.
#pragma once
#include <functional>

#include "host/common/exit_codes.h"
#include "platform/machine/machine.h"

namespace host {

// The program a host runs on the current machine: returns only by throwing
// platform::ProgramExit or platform::InputExhausted.
using ProgramEntry = std::function<void()>;

// Runs the program on `machine` (made current for the run) and returns its exit code, or
// `exhausted_code` when it asked for input that never came.
int run_program(platform::Machine& machine, const ProgramEntry& program, int exhausted_code);

}  // namespace host
