// What a room above the machine keeps for one run beside the devices: made on first use by the
// room that owns it, held by the machine and gone with it, so each run starts afresh. The
// machine knows of it only that it is to be destroyed.
#pragma once

namespace platform {

struct ServiceState {
  virtual ~ServiceState() = default;
};

// What the program's libraries keep between calls (machine/ makes it).
struct LibraryMemory : ServiceState {};

}  // namespace platform
