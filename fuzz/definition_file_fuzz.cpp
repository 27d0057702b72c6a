// Any menu definition file, through the whole run that uses it: the reader stores it (or ends
// with its memory message), the menu draws its titles, and the batch file of every slot is
// written, always ending in the return home and the closing command line.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/batch_file.h"
#include "app/definition_file.h"
#include "app/machine_setup.h"
#include "menu/frame.h"
#include "menu/select_slot.h"
#include "program_files.h"

namespace {

std::string read_back(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::Family family = size % 2 == 0 ? platform::Family::Pc98 : platform::Family::At;
  fuzz_files::FuzzMachine machine(family);
  const std::string definition = fuzz_files::write_file("menu.def", data, size);
  const std::string batch = fuzz_files::scratch() + "/menuwork.bat";
  std::strcpy(cfg_def_path, definition.c_str());
  std::strcpy(bat_path, batch.c_str());
  std::strcpy(cfg_home_dir, "C:\\MENU");
  std::strcpy(cfg_after_line, "menu");
  bool read = false;
  machine.run([&] {
    detect_machine_mode();
    set_up_screen();
    read = def_read() == 1;
    draw_frame();
    select_slot();
    tear_down_screen();
  });
  if (!read) return 0;
  static const std::string tail = "C:\r\ncd C:\\MENU\r\nmenu\r\n";
  for (int slot = 1; slot <= 12; slot += 3) {
    current_slot = static_cast<int16_t>(slot);
    int written = 0;
    machine.run([&] { written = bat_write(); });
    const std::string bytes = read_back(batch);
    if (written != 1 || bytes.size() < tail.size() ||
        bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0) {
      std::abort();
    }
  }
  return 0;
}
