/*
 * Holds the menu's shared state in globals; the counters start from the same constants that
 * menu_data_reset restores, and the reset zeroes both text buffers.
 */
#include "menu/menu_data.h"

#include <cstring>

namespace {
constexpr int16_t initial_slot_count = 10;
constexpr int16_t initial_slot = 1;
}  // namespace

int16_t slot_count = initial_slot_count;
int16_t current_slot = initial_slot;
char slot_titles[max_slot_number + 1][slot_title_bytes + 1];
char cfg_title[cfg_value_bytes];

void menu_data_reset() {
  slot_count = initial_slot_count;
  current_slot = initial_slot;
  std::memset(slot_titles, 0, sizeof slot_titles);
  std::memset(cfg_title, 0, sizeof cfg_title);
}
