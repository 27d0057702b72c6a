/*
 * Answers the AT's video and keyboard calls from the state of the machine's devices. The helpers
 * give null when the machine has no such device, and the functions test for that before they touch
 * it. key_check() and key_read() also drive the input: with no key waiting they pump events, so
 * either may end in InputExhausted.
 */
#include "platform/rom/at_bios.h"

#include "platform/machine/machine_devices.h"

namespace platform::at_bios {
namespace {

AtVideo* video(Machine& machine) {
  std::optional<AtVideo>& v = machine.devices().at_video;
  return v ? &*v : nullptr;
}
const AtVideo* video(const Machine& machine) {
  const std::optional<AtVideo>& v = machine.devices().at_video;
  return v ? &*v : nullptr;
}
Keyboard* keyboard(Machine& machine) {
  std::optional<Keyboard>& k = machine.devices().at_keyboard;
  return k ? &*k : nullptr;
}

}  // namespace

void set_mode(Machine& machine, uint8_t mode) {
  if (AtVideo* v = video(machine)) v->set_mode(mode);
}

uint8_t video_mode(const Machine& machine) {
  const AtVideo* v = video(machine);
  return v ? v->mode : 0;
}

void set_cursor_position(Machine& machine, int column, int row) {
  if (AtVideo* v = video(machine)) {
    v->cursor_column = column;
    v->cursor_row = row;
  }
}

uint16_t cursor_shape(const Machine& machine) {
  const AtVideo* v = video(machine);
  return v ? v->cursor_shape : 0;
}

void set_cursor_shape(Machine& machine, uint16_t shape) {
  if (AtVideo* v = video(machine)) v->cursor_shape = shape;
}

void set_text_rows(Machine& machine, int rows) {
  // Stored as the number of the last row: 25 rows become 24, which bios_data_byte() then reports
  // for 0040:0084.
  if (AtVideo* v = video(machine)) v->bios_rows_minus_one = static_cast<uint8_t>(rows - 1);
}

int text_columns(const Machine& machine) {
  const AtVideo* v = video(machine);
  return v ? v->columns : 0;
}

bool key_check(Machine& machine) {
  Keyboard* k = keyboard(machine);
  if (k == nullptr) return false;
  if (!k->buffer().key_waiting()) machine.pump_input();
  // Asked again because the event just pumped need not have been a key.
  return k->buffer().key_waiting();
}

// The loop ends with a key in the buffer, or by the exception from pump_input() once the input
// runs out.
uint16_t key_read(Machine& machine) {
  Keyboard* k = keyboard(machine);
  if (k == nullptr) return 0;
  while (!k->buffer().key_waiting()) machine.pump_input();
  return k->buffer().take();
}

uint16_t shift_flags(const Machine& machine) {
  // Read from the device directly, since keyboard() does not accept a const Machine.
  const std::optional<Keyboard>& k = machine.devices().at_keyboard;
  return k ? k->shift_state() : 0;
}

}  // namespace platform::at_bios
