/*
 * Answers the program's keyboard and CRT calls from the PC-98 devices of the machine and traces
 * each one after its effect. The keyboard calls share one buffer filled by pump_input: key_sense
 * leaves a waiting key there for key_read to take.
 */
#include "platform/rom/pc98_bios.h"

#include <algorithm>

#include "platform/machine/machine_devices.h"
#include "text/sjis.h"

namespace platform::pc98_bios {

bool key_sense(Machine& machine) {
  Machine::Devices& d = machine.devices();
  bool waiting = false;
  if (d.pc98_keyboard) {
    // A key already waiting uses up no input, and an empty buffer is pumped once, so a polling
    // program gets its answer without blocking.
    if (!d.pc98_keyboard->buffer().key_waiting()) machine.pump_input();
    waiting = d.pc98_keyboard->buffer().key_waiting();
  }
  d.trace.call("pc98_key_sense", "", waiting ? "1" : "0");
  return waiting;
}

uint16_t key_read(Machine& machine) {
  Machine::Devices& d = machine.devices();
  uint16_t word = 0;
  if (d.pc98_keyboard) {
    while (!d.pc98_keyboard->buffer().key_waiting()) machine.pump_input();
    // The loop above ends only with a key waiting, so take has one to return.
    word = d.pc98_keyboard->buffer().take();
  }
  if (d.trace.enabled()) d.trace.call("pc98_key_read", "", trace_hex(word));
  return word;
}

uint8_t shift_state(Machine& machine) {
  Machine::Devices& d = machine.devices();
  const auto state = static_cast<uint8_t>(d.pc98_keyboard ? d.pc98_keyboard->shift_state() : 0);
  if (d.trace.enabled()) d.trace.call("pc98_shift_state", "", trace_hex(state, 2));
  return state;
}

void cursor_blink(Machine& machine, int steady) {
  Machine::Devices& d = machine.devices();
  // Any value but 0 stops the blinking.
  if (d.pc98_video) d.pc98_video->cursor_blinks = steady == 0;
  if (d.trace.enabled()) d.trace.call("pc98_cursor_blink", std::to_string(steady));
}

void cursor_display(Machine& machine, bool shown) {
  Machine::Devices& d = machine.devices();
  if (d.pc98_video) d.pc98_video->cursor_visible = shown;
  d.trace.call(shown ? "pc98_cursor_on" : "pc98_cursor_off", "");
}

void define_character(Machine& machine, uint16_t jis_code, const uint8_t* record) {
  Machine::Devices& d = machine.devices();
  if (d.pc98_video) {
    std::array<uint8_t, 32>& pattern = d.pc98_video->user_characters[text::jis_to_sjis(jis_code)];
    // The record must hold at least 34 bytes: byte 2 becomes pattern byte 0 and byte 33 becomes
    // pattern byte 31.
    std::copy(record + 2, record + 34, pattern.begin());
  }
  if (d.trace.enabled()) d.trace.call("pc98_define_character", trace_hex(jis_code));
}

}  // namespace platform::pc98_bios
