// The clock on row 20 of the right-hand panel, in full-width digits:
//
//   columns 59-62 hour, 63-64 separator, 65-68 minute, 69-70 separator, 71-76 second
//
// Each field is written with two trailing blanks; the separators go over the blanks after the
// hour and the minute, and are rewritten with every new second, so a call that changes nothing
// writes only the attribute selection.
#include "calendar/clock.h"

#include <cassert>
#include <cstdio>

#include "console/console.h"
#include "machine/dos_services.h"

namespace {

// Values the system time never takes, so the first call writes every field.
struct ShownTime {
  int hour = 25;
  int minute = 61;
  int second = 61;
};
ShownTime shown;

constexpr int clock_row = 20;
constexpr int hour_column = 59;
constexpr int minute_column = 65;
constexpr int second_column = 71;
constexpr int first_separator_column = 63;
constexpr int second_separator_column = 69;

const char* const fullwidth_digits[10] = {
    "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53",
    "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58",
};
constexpr const char* odd_separator = "\x81\x46";   // "："
constexpr const char* even_separator = "\x81\x45";  // "・"

// Writes the field at its column when the value differs from the one shown; true if it did.
bool update_field(int& field, int value, int column) {
  if (value == field) return false;
  field = value;
  con_locate(column, clock_row);
  clock_put2(value);
  return true;
}

void put_separators(int second) {
  const char* separator = second % 2 == 1 ? odd_separator : even_separator;
  con_locate(first_separator_column, clock_row);
  con_puts(separator);
  con_locate(second_separator_column, clock_row);
  con_puts(separator);
}

}  // namespace

void clock_update() {
  con_attr(7);
  DosTime time = dos_get_time();
  update_field(shown.hour, time.hour, hour_column);
  update_field(shown.minute, time.minute, minute_column);
  if (update_field(shown.second, time.second, second_column)) put_separators(time.second);
}

void clock_put2(int value) {
  assert(value >= 0 && value <= 99);
  char text[8];
  std::snprintf(text, sizeof text, "%s%s  ", fullwidth_digits[value / 10],
                fullwidth_digits[value % 10]);
  con_puts(text);
}

void clock_reset() {
  shown = {};
}
