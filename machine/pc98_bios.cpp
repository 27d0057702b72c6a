/*
 * Passes keyboard, cursor and character-definition calls to the current machine's BIOS, keeping no
 * state here.
 */
#include "machine/pc98_bios.h"

#include "platform/rom/pc98_bios.h"

bool pc98_key_sense() {
  return platform::pc98_bios::key_sense(platform::current_machine());
}
// The scan code is the high byte: 0x1C0D splits into scan code 0x1C and character 0x0D.
uint16_t pc98_key_read() {
  return platform::pc98_bios::key_read(platform::current_machine());
}
uint8_t pc98_shift_state() {
  return platform::pc98_bios::shift_state(platform::current_machine());
}

void pc98_cursor_blink(int steady) {
  platform::pc98_bios::cursor_blink(platform::current_machine(), steady);
}
void pc98_cursor_on() {
  platform::pc98_bios::cursor_display(platform::current_machine(), true);
}
void pc98_cursor_off() {
  platform::pc98_bios::cursor_display(platform::current_machine(), false);
}

// Only a pointer is passed on, with no length, so the record must hold all 34 bytes.
void pc98_define_character(uint16_t jis_code, const uint8_t* record) {
  platform::pc98_bios::define_character(platform::current_machine(), jis_code, record);
}
