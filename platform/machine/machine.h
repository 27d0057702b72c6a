// One emulated computer of either family, wired from its devices: the display, the keyboard, the
// bus mouse (PC-98), the clock, DOS with its files and heap, and the trace of every service call.
//
// A host builds a Machine from options and an input source, makes it current, runs the program
// (which reaches the machine through machine/ only), and shows `view()`. The program's run ends
// by throwing ProgramExit (the DOS exit service) or InputExhausted (no more input).
//
// A host sees the machine through the public members below and nothing else: the view of the
// screen, the clock's reading, the last failed file open and whether an interrupt handler was
// left installed. `devices()` is for the service layer (machine/) and tests only.
#pragma once
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/civil_time.h"
#include "platform/devices/clock.h"
#include "platform/machine/display.h"
#include "platform/machine/input.h"
#include "text/drive_map.h"
#include "text/text_encoding.h"

namespace platform {

constexpr size_t kDefaultHeapBytes = 512 * 1024;

// Which holidays the calendar marks: those of the law of the year shown, or the fixed list of
// dates (and the drift formula of the equinoxes) that the machine of 1991 had for every year.
enum class HolidayRules { Law, Fixed };

// The host's hold on what would end the process while the program has a file open for writing:
// called with true when the first such file is made and with false when the last is closed or
// given up, so that an end the host holds back comes only with every file whole.
using WritingHold = std::function<void(bool holding)>;

struct MachineOptions {
  Family family = Family::Pc98;
  int rows = 25;                         // text rows the BIOS reports after the set-up, 20-31
  std::optional<CivilTime> clock_start;  // without it the host's local time runs
  bool clock_stands_still = false;       // with clock_start: only clock events move it
  text::DriveMap drives;
  std::string trace_path;  // empty: no trace
  // DOS memory for the program's allocations: what a 640 KB machine leaves a program once DOS,
  // its drivers and the program itself are loaded. Unset: no limit.
  std::optional<size_t> heap_limit = kDefaultHeapBytes;
  std::optional<size_t> disk_free;  // bytes that writes may add before the disk is full
  text::TextReading text;           // how files written on the host are read
  HolidayRules holidays = HolidayRules::Law;
  WritingHold writing_hold;  // unset: nothing is held
};

// Why a DOS file open failed, for a host that names the file after a failed read.
struct FailedOpen {
  std::string dos_path;
  std::string host_path;  // empty when the path resolved to none (missing, or no drive)
  int error = 0;          // errno
  std::string detail{};   // what made the file unreadable when errno alone does not say it
};

class Machine {
 public:
  // Throws std::runtime_error when the trace file cannot be opened.
  Machine(const MachineOptions& options, InputSource& input);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Family family() const;
  const MachineOptions& options() const;

  // What the screen shows now.
  DisplayView view() const;
  // The clock as the machine would report it now, to the hundredth: a host wakes at its next
  // second to let the program's clock tick.
  ClockReading clock_reading() const;
  CivilTime now() const { return clock_reading().time; }
  // The latest file open that failed, while no open has succeeded since.
  const std::optional<FailedOpen>& last_failed_open() const;
  // The files that could not be written (created, or put in place on close), in order.
  const std::vector<FailedOpen>& failed_writes() const;
  // True while the program has an interrupt handler installed (the mouse's, between mouse_open
  // and mouse_close): a host checks that none is left when the run ends.
  bool interrupt_handler_installed() const;

  // Takes one event from the input source and applies it. Throws InputExhausted when there is
  // none. The keyboard services call this when no key is waiting.
  void pump_input();

  // The internals, for the service layer and tests. Inline: every console byte goes through.
  struct Devices;
  Devices& devices() { return *devices_; }
  const Devices& devices() const { return *devices_; }

 private:
  std::unique_ptr<Devices> devices_;
};

// The machine the program's machine/ layer talks to. Inline: every call of the program's into
// DOS, the BIOS or the screen library starts here, every console byte among them.
namespace detail {
inline Machine* current_machine = nullptr;
}
inline Machine& current_machine() {
  assert(detail::current_machine != nullptr);
  return *detail::current_machine;
}
inline void set_current_machine(Machine* machine) {
  detail::current_machine = machine;
}

}  // namespace platform
