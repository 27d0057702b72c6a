// What DOS keeps for one run: its memory for the program's allocations, the disk's free space
// and the open files. Made on the first call that needs it, from the machine's options.
#pragma once
#include <array>
#include <memory>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_heap.h"
#include "platform/machine/machine.h"
#include "platform/machine/service_state.h"

namespace platform {

namespace dos {
constexpr int kMaxOpenFiles = 20;
}

struct DosState : ServiceState {
  explicit DosState(const MachineOptions& options);

  DosHeap heap;
  DiskSpace disk;
  std::array<std::unique_ptr<DosTextFile>, dos::kMaxOpenFiles> files;
};

DosState& dos_state(Machine& machine);

}  // namespace platform
