// The PC-98 mouse cursor's hand shape: the index finger points up, hot spot at its tip.
#pragma once
#include <cstdint>

// Words 0-15 the outline, 16-31 the fill; bit 15 is the leftmost pixel of a row.
extern const uint16_t hand_cursor_pattern[32];

void con_hand_cursor();
