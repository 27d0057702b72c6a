#include "app/last_selection_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config_file.h"
#include "console/console.h"
#include "machine/dos.h"
#include "menu/menu_data.h"

namespace {

constexpr int chunk_bytes = 256;
constexpr const char* blanks = " \t\n\v\f\r";  // what the conversion skips

// The file's leading blanks and the first token after them, as far as the file holds it.
std::string read_first_token(DosFile* file) {
  std::string text;
  char chunk[chunk_bytes];
  while (dos_gets(chunk, sizeof chunk, file) != nullptr) {
    text += chunk;
    size_t start = text.find_first_not_of(blanks);
    if (start != std::string::npos && text.find_first_of(blanks, start) != std::string::npos) break;
  }
  return text;
}

// The number as the "%i" conversion reads it (decimal, 0 octal, 0x hexadecimal), or slot 1 when
// it is none or names no slot of this menu.
int16_t slot_from_text(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  long value = std::strtol(start, &end, 0);
  if (end == start || value < 1 || value > slot_count) return 1;
  return static_cast<int16_t>(value);
}

}  // namespace

int ini_read() {
  DosFile* file = dos_open(ini_path, "rt");
  if (file == nullptr) {
    current_slot = 1;
    return 1;
  }
  std::string text = read_first_token(file);
  if (!dos_close(file)) {
    con_puts("ERR ini read");
    return 0;
  }
  current_slot = slot_from_text(text);
  return 1;
}

int ini_write() {
  DosFile* file = dos_open(ini_path, "wt");
  if (file == nullptr) {
    con_puts("ERR ini write");
    dos_key_wait();
    return 0;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%i\n", current_slot);
  bool written = dos_puts(number, file);
  if (!dos_close(file) || !written) {
    con_puts("ERR ini write");
    return 0;
  }
  return 1;
}
