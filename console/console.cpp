#include "console/console.h"

#include <cstdio>

#include "machine/dos.h"
#include "machine/machine_mode.h"
#include "machine/screen_library.h"

namespace {

// The colour piece of an SGR sequence for each colour index. PC-98 mode names the colour shown;
// AT mode names the IBM colour number equal to the index, which the VGA palette shows as that
// colour. Index 0 shows white: no attribute selects black text.
struct ModePieces {
  const char* highlight;
  const char* emphasis;
  const char* colours[8];
};

constexpr ModePieces pc98_pieces = {
    "7;", "4;", {"37m", "34m", "31m", "35m", "32m", "36m", "33m", "37m"}};
constexpr ModePieces at_pieces = {
    "1;", "1;", {"37m", "34m", "32m", "36m", "31m", "35m", "33m", "37m"}};

const ModePieces& pieces() {
  return machine_mode == MachineMode::pc98 ? pc98_pieces : at_pieces;
}

}  // namespace

void con_putc(uint8_t byte) {
  dos_fast_putc(byte);
}

void con_puts(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) con_putc(static_cast<uint8_t>(*p));
}

void con_repeat(const char* text, int count) {
  for (int i = 0; i < count; ++i) con_puts(text);
}

void con_spaces(int count) {
  for (int i = 0; i < count; ++i) con_putc(' ');
}

void con_locate(int column, int row) {
  if (machine_mode == MachineMode::at) {
    at_set_cursor(column - 1, row - 1);
    return;
  }
  char sequence[32];  // CUP - ECMA-48 8.3.21; fits any two ints
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
  con_puts(sequence);
}

void con_attr(uint8_t attribute) {
  const ModePieces& p = pieces();
  con_puts("\x1b[");
  if (attribute & attr_highlight) {
    con_puts(p.highlight);
  } else if (attribute & attr_emphasis) {
    con_puts(p.emphasis);
  } else {
    con_puts("0;");
  }
  con_puts(p.colours[attribute & 7]);
}
