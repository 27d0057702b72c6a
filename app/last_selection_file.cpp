#include "app/last_selection_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config_file.h"
#include "console/console.h"
#include "machine/dos_services.h"
#include "menu/menu_data.h"

namespace {

constexpr int chunk_bytes = 256;
constexpr size_t longest_token = 32;  // longer than any number that names a slot

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first token after the file's leading blanks, as the conversion would see it: up to the next
// blank or NUL, or the end of the file. Reading stops there, and at a token too long to name a
// slot, which gives none.
std::string read_first_token(DosFile* file) {
  std::string token;
  char chunk[chunk_bytes];
  size_t count;
  while ((count = dos_read_line(chunk, sizeof chunk, file)) > 0) {
    for (size_t i = 0; i < count; ++i) {
      const bool ends = is_blank(chunk[i]) || chunk[i] == '\0';
      if (token.empty() && is_blank(chunk[i])) continue;
      if (ends) return token;
      if (token.size() == longest_token) return {};
      token += chunk[i];
    }
  }
  return token;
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
