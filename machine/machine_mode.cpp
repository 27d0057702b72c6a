/*
 * Holds the machine mode, which starts at and resets to one shared constant.
 */
#include "machine/machine_mode.h"

namespace {
constexpr MachineMode initial_mode = MachineMode::pc98;
}  // namespace

MachineMode machine_mode = initial_mode;

void machine_mode_reset() {
  machine_mode = initial_mode;
}
