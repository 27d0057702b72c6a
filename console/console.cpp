#include "console/console.h"

#include "machine/dos_services.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"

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

// A number in decimal, as %d prints it: the cursor is moved a few hundred times per screen.
void con_decimal(int value) {
  char digits[12];
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) con_putc('-');
  while (count > 0) con_putc(static_cast<uint8_t>(digits[--count]));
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
  con_puts("\x1b[");  // CUP - ECMA-48 8.3.21
  con_decimal(row);
  con_putc(';');
  con_decimal(column);
  con_putc('H');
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
