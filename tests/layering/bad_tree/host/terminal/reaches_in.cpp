// A host that reaches into the machine and into the program.
#include "platform/machine/machine_devices.h"
#include "menu/select_slot.h"
#include "host/common/program_run.h"
#include "platform/machine/machine.h"
#include <curses.h>
