#include "app/batch_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/config_file.h"
#include "app/definition_file.h"
#include "console/console.h"
#include "machine/dos_services.h"
#include "menu/menu_data.h"

namespace {

constexpr size_t header_key_bytes = 3;  // "#" and two digits
constexpr size_t drive_bytes = 2;       // "C:"

// Index of the first stored line that begins with the key, or def_line_count() when none does.
int find_entry(const char* key) {
  for (int i = 0; i < def_line_count(); ++i) {
    if (def_line_starts[i] && std::strncmp(def_lines[i], key, header_key_bytes) == 0) return i;
  }
  return def_line_count();
}

bool continued(int i) {
  return i + 1 < def_line_count() && !def_line_starts[i + 1];
}

// The entry's command lines after its header (and the rest of a long header line), up to the
// next line that begins with "#". Lines of at most one byte (an empty line's newline) are left
// out. A piece that continues a long line is written with it, whatever it holds.
bool write_entry_lines(DosFile* file, int header) {
  int i = header + 1;
  while (i < def_line_count() && !def_line_starts[i]) ++i;
  for (; i < def_line_count(); ++i) {
    const char* line = def_lines[i];
    size_t length = std::strlen(line);
    if (def_line_starts[i] && line[0] == '#') break;
    if (def_line_starts[i] && length <= 1 && !continued(i)) continue;
    if (length > 0 && !dos_write(file, line, length)) return false;
  }
  return true;
}

// The home drive, "cd" and the home directory when it names one, and the closing command line.
bool write_return_home(DosFile* file) {
  size_t home_length = std::strlen(cfg_home_dir);
  bool ok = dos_write(file, cfg_home_dir, std::min(home_length, drive_bytes));
  if (home_length > drive_bytes) ok = ok && dos_puts("\ncd ", file) && dos_puts(cfg_home_dir, file);
  return ok && dos_puts("\n", file) && dos_puts(cfg_after_line, file) && dos_puts("\n", file);
}

int report_failure() {
  con_puts("ERR make batchfile");
  dos_key_wait();
  return 0;
}

}  // namespace

int bat_write() {
  char key[8];
  std::snprintf(key, sizeof key, "#%02u", static_cast<unsigned>(current_slot));
  DosFile* file = dos_open(bat_path, "wt");
  if (file == nullptr) return report_failure();
  int header = find_entry(key);
  bool written = header == def_line_count() || write_entry_lines(file, header);
  written = written && write_return_home(file);
  bool closed = dos_close(file);
  if (written && closed) return 1;
  report_failure();
  dos_remove(bat_path);
  return 0;
}
