// Runs one program on a machine: the run ends by the DOS exit service or by input that never
// comes, both of which unwind out of the program as exceptions.
#include "host/common/program_run.h"

#include "platform/machine/input.h"

namespace host {
namespace {

// Keeps `machine` current for one run, whichever way the run ends.
class CurrentMachine {
 public:
  explicit CurrentMachine(platform::Machine& machine) { platform::set_current_machine(&machine); }
  ~CurrentMachine() { platform::set_current_machine(nullptr); }
  CurrentMachine(const CurrentMachine&) = delete;
  CurrentMachine& operator=(const CurrentMachine&) = delete;
};

}  // namespace

int run_program(platform::Machine& machine, const ProgramEntry& program, int exhausted_code) {
  CurrentMachine current(machine);
  try {
    program();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const platform::InputExhausted&) {
    return exhausted_code;
  }
  return 0;  // a program that returns ends as C's main does
}

}  // namespace host
