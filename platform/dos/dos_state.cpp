/*
 * Builds the run's DOS state on first use and returns that same object afterwards.
 */
#include "platform/dos/dos_state.h"

#include "platform/machine/machine_devices.h"

namespace platform {

DosState::DosState(const MachineOptions& options)
    : heap(options.heap_limit), disk(options.disk_free, options.writing_hold) {}

DosState& dos_state(Machine& machine) {
  std::unique_ptr<ServiceState>& state = machine.devices().dos_state;
  if (!state) state = std::make_unique<DosState>(machine.devices().options);
  // Valid only while nothing but a DosState is stored here.
  return static_cast<DosState&>(*state);
}

}  // namespace platform
