// Shared by the app tests: an emulated machine with the program's statics reset, its files
// in the machine's scratch directory, and readers of what the screen shows at a position.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/config_file.h"
#include "app/definition_file.h"
#include "app/program_state.h"
#include "console/console.h"
#include "menu/menu_data.h"
#include "support/test_machine.h"

namespace app_testing {

using platform::MachineOptions;
using testing_support::Family;
using testing_support::TestMachine;

// The screen text in the first `width` columns from (column, row).
inline std::string text_at(TestMachine& machine, int column, int row, int width) {
  return testing_support::screen_text(machine.view(), column, row, width);
}

// The program's statics as a run starts with them, before the test machine sets the mode.
struct FreshProgram {
  FreshProgram() { reset_program_state(); }
};

// Within a test: the program's statics afresh, on the machine of the test.
inline void reset_program_files() {
  const MachineMode mode = machine_mode;
  reset_program_state();
  machine_mode = mode;
}

class FileTest : public testing::Test {
 protected:
  explicit FileTest(const MachineOptions& options = {}) : machine(options) {}

  const testing_support::ScratchDir& dir() const { return machine.scratch(); }
  std::string path(const std::string& name) const { return dir().file(name); }
  // Puts the cursor where the next message will show.
  void message_position() { con_locate(10, 5); }
  std::string message(int width) { return text_at(machine, 10, 5, width); }

  FreshProgram fresh;
  TestMachine machine;
};

}  // namespace app_testing
