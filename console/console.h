// Console output: every byte of screen text goes out through DOS's fast console output, in both
// machine modes. Only cursor placement and colour selection differ between the modes.
#pragma once
#include <cstdint>

// Text attribute: bits 0-2 colour index (PC-98 order), 0x20 highlight, 0x40 emphasis.
constexpr uint8_t attr_highlight = 0x20;
constexpr uint8_t attr_emphasis = 0x40;

// The attributes the screen is drawn in.
constexpr uint8_t attr_frame = 5;        // menu frame and credit text
constexpr uint8_t attr_heading = 6;      // heading above the slot list, block digits
constexpr uint8_t attr_text = 7;         // slot list, clock, ordinary text
constexpr uint8_t attr_selected = 0x26;  // highlighted slot (PC-98), progress box
constexpr uint8_t attr_month_heading = 0x47;

void con_putc(uint8_t byte);
void con_puts(const char* text);
void con_repeat(const char* text, int count);
void con_spaces(int count);
// 1-based column and row.
void con_locate(int column, int row);
void con_attr(uint8_t attribute);
