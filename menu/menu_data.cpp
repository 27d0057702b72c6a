#include "menu/menu_data.h"

int16_t slot_count = 10;
int16_t current_slot = 1;
char slot_titles[max_slot_number + 1][slot_title_bytes + 1];
char cfg_title[cfg_value_bytes];
