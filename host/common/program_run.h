// Running the program on a machine, and the exit codes of the stand-in itself beside the
// program's own 0 and 1.
#pragma once
#include <cstdio>
#include <functional>

#include "platform/machine.h"

namespace host {

constexpr int kExitBadSetting = 2;      // a setting is wrong: nothing ran, nothing was written
constexpr int kExitInputExhausted = 3;  // the program asked for input that never came

// The program a host runs on the current machine: returns only by throwing
// platform::ProgramExit or platform::InputExhausted.
using ProgramEntry = std::function<void()>;

// Runs the program on `machine` (made current for the run) and returns its exit code, or
// `exhausted_code` when it asked for input that never came.
int run_program(platform::Machine& machine, const ProgramEntry& program, int exhausted_code);

// What every host says on `messages` once a run has ended: a mouse interrupt handler left
// installed (unless the run was `cut_short`, and never reached the program's tear-down), and
// which file could not be read, and why.
void report_run_end(const platform::Machine& machine, int exit_code, bool cut_short,
                    std::FILE* messages);

}  // namespace host
