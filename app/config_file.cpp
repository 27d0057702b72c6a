#include "app/config_file.h"

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "machine/dos_services.h"

namespace {
constexpr const char* default_cfg_path = "menu_at.cfg";
}  // namespace

std::string cfg_path = default_cfg_path;
char cfg_home_dir[cfg_value_bytes];
char cfg_work_dir[cfg_value_bytes];
char cfg_after_line[cfg_value_bytes];
char cfg_def_path[cfg_value_bytes];
char ini_path[work_path_bytes];
char bat_path[work_path_bytes];

namespace {

constexpr int line_bytes = 256;  // one read takes at most 255 bytes
static_assert(line_bytes == cfg_value_bytes);
constexpr int work_dir_line = 3;
constexpr const char* read_error = "ERR cfg read";

// The values in file order.
char* const cfg_values[] = {cfg_title, cfg_home_dir, cfg_work_dir, cfg_after_line, cfg_def_path};
constexpr int cfg_line_count = sizeof cfg_values / sizeof cfg_values[0];

void derive_work_paths() {
  std::snprintf(ini_path, sizeof ini_path, "%s\\menu_lt.ini", cfg_work_dir);
  std::snprintf(bat_path, sizeof bat_path, "%s\\menuwork.bat", cfg_work_dir);
}

// Reads one whole line into `line` and returns its length. 0 at the end of the file, for a line
// that does not fit one read (one that fills the buffer without its newline while more of the
// file follows), and for a value that holds a NUL byte: a C string would cut it there.
size_t read_whole_line(char (&line)[line_bytes], DosFile* file) {
  const size_t count = dos_read_line(line, line_bytes, file);
  if (count == 0) return 0;
  if (std::memchr(line, '\0', count - 1) != nullptr) return 0;
  const bool filled = count == line_bytes - 1 && line[count - 1] != '\n';
  char rest[2];
  if (filled && dos_read_line(rest, sizeof rest, file) != 0) return 0;
  return count;
}

bool read_values(DosFile* file) {
  char line[line_bytes];
  for (int n = 1; n <= cfg_line_count; ++n) {
    const size_t length = read_whole_line(line, file);
    if (length == 0) return false;
    char* value = cfg_values[n - 1];
    std::memcpy(value, line, cfg_value_bytes);
    value[length - 1] = '\0';  // the last byte goes, whatever it is
    if (n == work_dir_line) derive_work_paths();
  }
  return true;
}

}  // namespace

int cfg_read() {
  DosFile* file = dos_open(cfg_path.c_str(), "rt");
  if (file == nullptr) {
    con_puts(read_error);
    return 0;
  }
  bool complete = read_values(file);
  bool closed = dos_close(file);
  if (!complete || !closed) {
    con_puts(read_error);
    return 0;
  }
  return 1;
}

void cfg_reset() {
  cfg_path = default_cfg_path;
  for (char* value : cfg_values) value[0] = '\0';
  ini_path[0] = '\0';
  bat_path[0] = '\0';
}
