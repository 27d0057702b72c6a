// Any last-selection file: the highlight always starts on a slot of the menu.
#include <cstdlib>
#include <cstring>

#include "app/last_selection_file.h"
#include "program_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::FuzzMachine machine(platform::Family::At);
  const std::string path = fuzz_files::write_file("menu_lt.ini", data, size);
  std::strcpy(ini_path, path.c_str());
  slot_count = size % 2 == 0 ? 10 : 12;
  current_slot = 0;
  int result = 0;
  machine.run([&] { result = ini_read(); });
  if (result != 1 || current_slot < 1 || current_slot > slot_count) std::abort();
  return 0;
}
