// The devices of one emulated machine, for the service layer and tests. A PC-98 has its video
// with the PC-98 console, the PC-98 keyboard and the bus mouse; an AT has its video with the
// DOS/V display driver and the AT keyboard. Both have the clock, the DOS heap and disk, and the
// trace. `console` is the driver INT 29h writes to.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/dosv_display.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/at_video.h"
#include "platform/devices/bus_mouse.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/pc98_video.h"
#include "platform/machine/machine.h"
#include "platform/machine/service_state.h"
#include "platform/machine/trace.h"

namespace platform {

struct Machine::Devices {
  Devices(const MachineOptions& options, InputSource& input);

  MachineOptions options;
  InputSource& input;
  Trace trace;
  Clock clock;
  std::unique_ptr<ServiceState> dos_state;  // DOS's memory, disk and files (platform/dos)

  // PC-98.
  std::optional<Pc98Video> pc98_video;
  std::optional<Pc98Console> pc98_console;
  std::optional<Keyboard> pc98_keyboard;
  std::optional<BusMouse> mouse;
  void* lio_work_area = nullptr;  // from the DOS heap between lio_start and lio_end

  // AT.
  std::optional<AtVideo> at_video;
  std::optional<DosvDisplay> dosv_display;
  std::optional<Keyboard> at_keyboard;

  ConsoleDriver* console = nullptr;
  // What the program's libraries keep between calls (the screen library's mouse values and VGA
  // pen), made on first use by machine/ and gone with the machine, so each run starts afresh.
  std::unique_ptr<LibraryMemory> library_memory;
  bool interrupts_enabled = true;

  // Why the latest file open failed; none once an open succeeds.
  std::optional<FailedOpen> failed_open;
  // Every file that could not be written, in order: its create or its close failed.
  std::vector<FailedOpen> failed_writes;
};

}  // namespace platform
