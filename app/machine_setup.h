// The screen set-up and tear-down of each machine mode. The set-up also settles machine_mode and
// slot_count; the tear-down undoes it, so that no mouse handler stays installed and an AT machine
// is back in its text mode.
#pragma once
#include <cstdint>

// The user-defined block character: two zero bytes, then 16 rows of a one-pixel checkerboard.
extern const uint8_t block_character_record[34];
constexpr uint16_t block_character_jis = 0x7621;  // Shift_JIS 0xEB9F

void detect_machine_mode();
void set_up_screen();
void tear_down_screen();
// For the runs that end before the menu: tears the screen down, leaving what it shows, and exits.
[[noreturn]] void end_run_early(int exit_code);
// Back to no set-up done.
void setup_reset();
