// Shared by the fuzzers of the program's file readers: one emulated machine per input, with drive
// C: on a scratch directory of this process, a keyboard that answers every key wait with ESC a
// few times, and the program's file statics reset. The input's bytes become one file.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/config_file.h"
#include "app/definition_file.h"
#include "menu/menu_data.h"
#include "platform/machine/input.h"
#include "platform/machine/machine.h"

namespace fuzz_files {

class EscapeKeys final : public platform::InputSource {
 public:
  std::optional<platform::InputEvent> next_event() override {
    if (left_ == 0) return std::nullopt;
    --left_;
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::Key;
    event.key.name = platform::KeyName::Esc;
    return event;
  }

 private:
  int left_ = 4;
};

// The scratch directory, made once and removed when the process ends.
inline const std::string& scratch() {
  static const std::string path = [] {
    char pattern[] = "/tmp/koyomi-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return path;
}

inline std::string write_file(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratch() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

inline void reset_program_files() {
  def_lines.clear();
  def_line_starts.clear();
  std::memset(slot_titles, 0, sizeof slot_titles);
  for (char* value : {cfg_title, cfg_home_dir, cfg_work_dir, cfg_after_line, cfg_def_path}) {
    value[0] = '\0';
  }
  ini_path[0] = bat_path[0] = '\0';
  slot_count = 10;
  current_slot = 1;
}

// One machine of the family, current for the length of the object.
class FuzzMachine {
 public:
  explicit FuzzMachine(platform::Family family) {
    platform::MachineOptions options;
    options.family = family;
    options.clock_start = platform::CivilTime{1991, 5, 6, 10, 0, 0};
    options.clock_stands_still = true;
    options.drives.roots['C' - 'A'] = scratch();
    machine_.emplace(options, keys_);
    platform::set_current_machine(&*machine_);
    reset_program_files();
  }
  ~FuzzMachine() { platform::set_current_machine(nullptr); }
  FuzzMachine(const FuzzMachine&) = delete;
  FuzzMachine& operator=(const FuzzMachine&) = delete;

  // Runs a part of the program; its early end (the DOS exit, input used up) is an end like any.
  template <typename Part>
  void run(Part part) {
    try {
      part();
    } catch (const platform::ProgramExit&) {
    } catch (const platform::InputExhausted&) {
    }
  }

 private:
  EscapeKeys keys_;
  std::optional<platform::Machine> machine_;
};

}  // namespace fuzz_files
