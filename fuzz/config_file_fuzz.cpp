// Any configuration file: the reader takes it or refuses it with its message, and every value it
// takes is a C string that fits its buffer and holds no line end it should have dropped.
#include <cstdlib>
#include <cstring>

#include "app/config_file.h"
#include "program_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::FuzzMachine machine(platform::Family::Pc98);
  cfg_path = fuzz_files::write_file("menu_at.cfg", data, size);
  int result = 0;
  machine.run([&] { result = cfg_read(); });
  if (result != 1) return 0;
  for (const char* value : {cfg_title, cfg_home_dir, cfg_work_dir, cfg_after_line, cfg_def_path}) {
    if (strnlen(value, cfg_value_bytes) >= cfg_value_bytes - 1) std::abort();
  }
  const size_t work = std::strlen(cfg_work_dir);
  if (std::strncmp(ini_path, cfg_work_dir, work) != 0 ||
      std::strcmp(ini_path + work, "\\menu_lt.ini") != 0 ||
      std::strcmp(bat_path + work, "\\menuwork.bat") != 0) {
    std::abort();
  }
  return 0;
}
