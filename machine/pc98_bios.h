// The PC-98 ROM BIOS services the program calls by name: keyboard and CRT (INT 18h).
#pragma once
#include <cstdint>

bool pc98_key_sense();               // function 01h: a key is waiting (it stays in the buffer)
uint16_t pc98_key_read();            // function 00h: scan code << 8 | character code
uint8_t pc98_shift_state();          // function 02h: bit 0 set while SHIFT is down
void pc98_cursor_blink(int steady);  // function 10h: 0 blinking, 1 steady
void pc98_cursor_on();               // function 11h
void pc98_cursor_off();              // function 12h
// Function 1Ah: defines a user character from a 34-byte record (two zero bytes, then 16 rows of
// two pattern bytes). jis_code is the JIS code (0x7621 for Shift_JIS 0xEB9F).
void pc98_define_character(uint16_t jis_code, const uint8_t* record);
