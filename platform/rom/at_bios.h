// The PC/AT video BIOS (INT 10h) and keyboard BIOS (INT 16h) functions that the library's AT
// operations are built on. They are not traced: the library traces its own operations.
// On a PC-98 they do nothing and report zero.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace platform::at_bios {

void set_mode(Machine& machine, uint8_t mode);                    // INT 10h 00h
uint8_t video_mode(const Machine& machine);                       // INT 10h 0Fh
void set_cursor_position(Machine& machine, int column, int row);  // INT 10h 02h, page 0
uint16_t cursor_shape(const Machine& machine);                    // INT 10h 03h
void set_cursor_shape(Machine& machine, uint16_t shape);          // INT 10h 01h
// The text rows the BIOS data area reports, as a font load for that many rows sets them.
void set_text_rows(Machine& machine, int rows);  // INT 10h 11h
int text_columns(const Machine& machine);

// A key is waiting; with an empty buffer one input event is pumped first.
bool key_check(Machine& machine);              // INT 16h 11h
uint16_t key_read(Machine& machine);           // INT 16h 10h: pumps until a key
uint16_t shift_flags(const Machine& machine);  // INT 16h 12h

}  // namespace platform::at_bios
