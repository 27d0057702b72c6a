// The data the menu shows and the selection moves, filled by the file readers at start-up.
#pragma once
#include <cstdint>

constexpr int max_slot_number = 20;   // slot numbers a definition file may use
constexpr int slot_title_bytes = 47;  // longest title
constexpr int cfg_value_bytes = 256;  // a configuration line of up to 255 bytes, NUL included

extern int16_t slot_count;    // 10, or 12 on a screen of more than 28 rows
extern int16_t current_slot;  // 1..slot_count
// Title of each slot number 1..20 (index 0 unused); empty: the slot cannot be chosen.
extern char slot_titles[max_slot_number + 1][slot_title_bytes + 1];
extern char cfg_title[cfg_value_bytes];  // the heading above the slot list

// Back to the values before any file was read: ten slots, the first current, no titles.
void menu_data_reset();
