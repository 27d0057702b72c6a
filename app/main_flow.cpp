// The run: machine detection and screen set-up, the configuration, last-selection and definition
// files, the menu, and on a choice the progress box and the work batch file; then the
// last-selection file, the tear-down and the exit code (0: run menuwork.bat, 1: do not).
#include "app/batch_file.h"
#include "app/config_file.h"
#include "app/definition_file.h"
#include "app/koyomi_main.h"
#include "app/last_selection_file.h"
#include "app/machine_setup.h"
#include "app/program_state.h"
#include "console/console.h"
#include "machine/dos_services.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"
#include "menu/frame.h"
#include "menu/progress_box.h"
#include "menu/select_slot.h"

namespace {

constexpr int exit_chosen = 0;
constexpr int exit_not_run = 1;  // cancelled, a file could not be read, or no batch file

void read_files() {
  if (!cfg_read() || !ini_read() || !def_read()) end_run_early(exit_not_run);
}

void clear_screen() {
  if (machine_mode == MachineMode::pc98) {
    con_puts("\x1b[2J");
  } else {
    at_text_clear();
  }
}

}  // namespace

void koyomi_main(int argc, char** argv) {
  reset_program_state();
  detect_machine_mode();
  set_up_screen();
  cfg_path = argc > 1 ? argv[1] : "menu_at.cfg";
  read_files();
  draw_frame();
  bool chosen = select_slot() == 1;
  bool batch_written = false;
  if (chosen) {
    show_progress_box();
    batch_written = bat_write() == 1;
  }
  ini_write();
  con_attr(attr_text);
  con_locate(1, 1);
  tear_down_screen();
  if (!chosen) clear_screen();
  dos_exit(chosen && batch_written ? exit_chosen : exit_not_run);
}
