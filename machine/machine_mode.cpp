#include "machine/machine_mode.h"

MachineMode machine_mode = MachineMode::pc98;
