#include "app/definition_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config_file.h"
#include "app/machine_setup.h"
#include "app/text_line.h"
#include "console/console.h"
#include "machine/dos_services.h"
#include "menu/menu_data.h"

std::vector<char*> def_lines;
std::vector<bool> def_line_starts;

namespace {

constexpr int line_bytes = 255;  // one read takes at most 254 bytes
constexpr int message_bytes = 256;
constexpr int memory_over_exit_code = 1;

[[noreturn]] void memory_over() {
  char message[message_bytes];
  std::snprintf(message, sizeof message, "memory over deffile line %d\n", def_line_count());
  con_puts(message);
  dos_key_wait();
  end_run_early(memory_over_exit_code);
}

void store_line(const char* line, bool starts_line) {
  size_t size = std::strlen(line) + 1;
  char* copy = static_cast<char*>(dos_alloc(size));
  if (copy == nullptr) memory_over();
  std::memcpy(copy, line, size);
  def_lines.push_back(copy);
  def_line_starts.push_back(starts_line);
}

// One read of at most 254 bytes, without the NUL bytes it held: a NUL cannot be part of a C string
// and would cut the line's end off. False at the end of the file; `ends_line` tells whether the
// piece ends with its line's newline.
bool read_piece(char (&line)[line_bytes], DosFile* file, bool& ends_line) {
  const size_t count = dos_read_line(line, line_bytes, file);
  if (count == 0) return false;
  char* end = std::remove(line, line + count, '\0');
  *end = '\0';
  ends_line = end != line && end[-1] == '\n';
  return true;
}

// The pieces after the first of a line longer than one read, up to its end.
void skip_rest_of_line(char (&line)[line_bytes], DosFile* file, bool& ends_line) {
  while (!ends_line && read_piece(line, file, ends_line)) {
  }
}

// The slot a header line names: "#" and two bytes read as a decimal number after a blank (so
// leading blanks and a sign are taken), 0 when the line is no header.
int header_slot(const char* line) {
  if (line[0] != '#') return 0;
  char number[4] = {' ', line[1], line[1] != '\0' ? line[2] : '\0', '\0'};
  long slot = std::strtol(number, nullptr, 10);
  return slot >= 1 && slot <= max_slot_number ? static_cast<int>(slot) : 0;
}

// The title line after a header: without its last byte and its first byte, cut to 47 bytes.
void store_title(int slot, char* line) {
  remove_last_byte(line);
  const char* rest = line[0] != '\0' ? line + 1 : line;
  size_t length = std::min(std::strlen(rest), static_cast<size_t>(slot_title_bytes));
  char* title = slot_titles[slot];
  std::memcpy(title, rest, length);
  title[length] = '\0';
}

}  // namespace

int def_read() {
  DosFile* file = dos_open(cfg_def_path, "rt");
  if (file == nullptr) {
    con_puts("ERR def read");
    dos_key_wait();
    return 0;
  }
  char line[line_bytes];
  bool ends_line = true;
  bool starts_line = true;
  while (read_piece(line, file, ends_line)) {
    store_line(line, starts_line);
    starts_line = ends_line;
    int slot = def_line_starts.back() ? header_slot(line) : 0;
    if (slot == 0) continue;
    // The rest of a long header line is kept with it; the title is the line after it, and
    // what a long title line holds beyond one read is no part of the menu.
    while (!ends_line && read_piece(line, file, ends_line)) store_line(line, false);
    if (!read_piece(line, file, ends_line)) break;
    store_title(slot, line);
    skip_rest_of_line(line, file, ends_line);
    starts_line = true;
  }
  dos_close(file);
  return 1;
}

void def_reset() {
  def_lines.clear();
  def_line_starts.clear();
}
