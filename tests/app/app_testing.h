// Shared by the app tests: an emulated machine with the program's file statics reset, its files
// in the machine's scratch directory, and readers of what the screen shows at a position.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/config_file.h"
#include "app/definition_file.h"
#include "console/console.h"
#include "console/test_machine.h"
#include "menu/menu_data.h"

namespace app_testing {

using program_testing::Family;
using program_testing::MachineSetting;
using program_testing::TestMachine;

// The screen text in the first `width` columns from (column, row).
inline std::string text_at(TestMachine& machine, int column, int row, int width) {
  return program_testing::screen_text(machine.view(), column, row, width);
}

inline void reset_program_files() {
  def_lines.clear();
  def_line_starts.clear();
  std::memset(slot_titles, 0, sizeof slot_titles);
  for (char* value : {cfg_title, cfg_home_dir, cfg_work_dir, cfg_after_line, cfg_def_path}) {
    value[0] = '\0';
  }
  ini_path[0] = bat_path[0] = '\0';
  slot_count = 10;
  current_slot = 1;
}

class FileTest : public testing::Test {
 protected:
  explicit FileTest(const MachineSetting& setting = {}) : machine(setting) {
    reset_program_files();
  }

  const testing_support::ScratchDir& dir() const { return machine.scratch(); }
  std::string path(const std::string& name) const { return dir().file(name); }
  // Puts the cursor where the next message will show.
  void message_position() { con_locate(10, 5); }
  std::string message(int width) { return text_at(machine, 10, 5, width); }

  TestMachine machine;
};

}  // namespace app_testing
