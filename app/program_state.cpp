/*
 * Runs each module's own reset; koyomi_main calls it before setting cfg_path, which cfg_reset
 * would otherwise put back to its default.
 */
#include "app/program_state.h"

#include "app/config_file.h"
#include "app/definition_file.h"
#include "app/machine_setup.h"
#include "calendar/clock.h"
#include "calendar/month_calendar.h"
#include "machine/machine_mode.h"
#include "menu/menu_data.h"

void reset_program_state() {
  machine_mode_reset();
  setup_reset();
  cfg_reset();
  menu_data_reset();
  def_reset();
  clock_reset();
  cal_reset();
}
