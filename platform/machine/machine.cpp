// The machine's construction, its view and its input pump. Every event the program's polls take
// is traced; a key goes to the family's keyboard, a mouse event to the bus mouse (its interrupt
// runs at once), a clock event to the clock.
#include "platform/machine/machine.h"

#include <cassert>

#include "platform/devices/at_keyboard.h"
#include "platform/devices/pc98_keyboard.h"
#include "platform/machine/input_event_text.h"
#include "platform/machine/machine_devices.h"

namespace platform {
namespace {

// The Devices constructor sets up just one of the two keyboards, so a key is pressed once.
void apply_key(Machine::Devices& d, const KeyEvent& key) {
  if (d.pc98_keyboard) d.pc98_keyboard->press(key);
  if (d.at_keyboard) d.at_keyboard->press(key);
}

void apply(Machine::Devices& d, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      apply_key(d, event.key);
      break;
    case InputEvent::Kind::Mouse:
      // The AT family has no mouse device: the event is traced, then has no effect.
      if (d.mouse) d.mouse->report(event.x, event.y, event.buttons);
      break;
    case InputEvent::Kind::AdvanceClock:
      d.clock.advance(event.seconds);
      break;
    case InputEvent::Kind::SetClock:
      d.clock.set(event.time);
      break;
    case InputEvent::Kind::Idle:
      break;
  }
}

void release_modifiers(Machine::Devices& d) {
  if (d.pc98_keyboard) d.pc98_keyboard->buffer().release_modifiers();
  if (d.at_keyboard) d.at_keyboard->buffer().release_modifiers();
}

}  // namespace

// Order matters here: each console is built on its family's video, which must exist first.
// `console` points into an optional member of this same object, so the object must stay where it
// is; Machine keeps it on the heap. The input source is held by reference and must outlive the
// machine.
Machine::Devices::Devices(const MachineOptions& machine_options, InputSource& input_source)
    : options(machine_options),
      input(input_source),
      trace(machine_options.trace_path),
      clock(machine_options.clock_start, machine_options.clock_stands_still) {
  if (options.family == Family::Pc98) {
    pc98_video.emplace(options.rows);
    pc98_console.emplace(*pc98_video);
    pc98_keyboard.emplace(pc98_key_layout());
    mouse.emplace();
    console = &*pc98_console;
  } else {
    at_video.emplace(options.rows);
    dosv_display.emplace(*at_video);
    at_keyboard.emplace(at_key_layout());
    console = &*dosv_display;
  }
}

Machine::Machine(const MachineOptions& options, InputSource& input)
    : devices_(std::make_unique<Devices>(options, input)) {}

Machine::~Machine() {
  // Another machine may be the current one by now; its pointer must survive this destructor.
  if (detail::current_machine == this) detail::current_machine = nullptr;
}

Family Machine::family() const {
  return devices_->options.family;
}
const MachineOptions& Machine::options() const {
  return devices_->options;
}
ClockReading Machine::clock_reading() const {
  return devices_->clock.read();
}
const std::optional<FailedOpen>& Machine::last_failed_open() const {
  return devices_->failed_open;
}

const std::vector<FailedOpen>& Machine::failed_writes() const {
  return devices_->failed_writes;
}

DisplayView Machine::view() const {
  const Devices& d = *devices_;
  // The mouse needs no check, since the constructor creates it along with pc98_video. The returned
  // view points at the plane and user characters inside the devices, so it must not be used after
  // the machine is gone.
  if (d.pc98_video) return view_of(*d.pc98_video, d.mouse->cursor);
  return view_of(*d.at_video);
}

bool Machine::interrupt_handler_installed() const {
  return devices_->mouse && devices_->mouse->handler_installed();
}

// Takes exactly one event per call. Modifiers are released after next_event returns, which may
// block, and before the new event is applied, so a key's own modifiers are set after the release.
// When the source has ended, the end is traced before InputExhausted leaves the program's run.
void Machine::pump_input() {
  Devices& d = *devices_;
  std::optional<InputEvent> event = d.input.next_event();
  release_modifiers(d);
  if (!event) {
    d.trace.line("event end");
    throw InputExhausted{};
  }
  // Tested first so that no event text is built when tracing is off.
  if (d.trace.enabled()) d.trace.line("event " + input_event_text(*event));
  apply(d, *event);
}

}  // namespace platform
