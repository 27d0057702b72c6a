/*
 * Forwards interrupt-flag changes and byte reads by segment and offset to the current machine,
 * looked up afresh on each call.
 */
#include "machine/cpu_services.h"

#include "platform/rom/cpu_services.h"

void disable_interrupts() {
  platform::cpu::disable_interrupts(platform::current_machine());
}
void enable_interrupts() {
  platform::cpu::enable_interrupts(platform::current_machine());
}

uint8_t peek_byte(uint16_t segment, uint16_t offset) {
  return platform::cpu::peek_byte(platform::current_machine(), segment, offset);
}
