// The PC-98 ROM BIOS (INT 18h): the keyboard and the CRT services the program calls. Each call is
// traced under the name the program knows it by. On an AT they do nothing and report nothing.
//
// The keyboard calls take input as the program polls: a sense of an empty buffer pumps one input
// event, a read pumps until a key arrives.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace platform::pc98_bios {

bool key_sense(Machine& machine);                   // function 01h
uint16_t key_read(Machine& machine);                // function 00h: scan << 8 | character
uint8_t shift_state(Machine& machine);              // function 02h: bit 0 SHIFT, bit 4 CTRL
void cursor_blink(Machine& machine, int steady);    // function 10h: 0 blinking, 1 steady
void cursor_display(Machine& machine, bool shown);  // functions 11h (on) and 12h (off)
// Function 1Ah: record bytes 2-33 are the 16 rows of 2 pattern bytes.
void define_character(Machine& machine, uint16_t jis_code, const uint8_t* record);

}  // namespace platform::pc98_bios
