// The headless host: runs the program on an emulated machine fed by the input script
// (KOYOMI_INPUT) and writes the screen dump when the run ends (KOYOMI_SCREEN) and wherever the
// script says snap:PATH.
//
// Order: the script is parsed before the machine is built, so a bad token writes nothing; then
// machine, run, final dump.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "host/common/host_settings.h"
#include "host/headless/script.h"
#include "host/pixel/screen_file.h"
#include "platform/machine/display.h"
#include "platform/machine/input.h"

namespace host {

// The script as the machine's input: its events in order, then nothing. A snap step is no event
// the program sees: it writes the screen of that moment, and the step after it follows at once.
class ScriptInput final : public platform::InputSource {
 public:
  using ViewSource = std::function<platform::DisplayView()>;

  ScriptInput(std::vector<ScriptStep> steps, std::FILE* messages, pixel::ScreenFiles files = {});
  // Where snaps take the screen from; set once the machine exists.
  void set_view_source(ViewSource view) { view_ = std::move(view); }

  std::optional<platform::InputEvent> next_event() override;
  // What writes the snaps, and the dump at the run's end.
  const pixel::ScreenFiles& screens() const { return files_; }
  // True once the script was asked for more than it holds.
  bool exhausted() const { return exhausted_; }

 private:
  void snap(const Snap& snap) const;

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool exhausted_ = false;
  ViewSource view_;
  std::FILE* messages_;
  pixel::ScreenFiles files_;
};

// Runs `program` on a machine built from `settings`; returns the exit code: the program's,
// kExitInputExhausted when the script ran out, or kExitBadSetting when the script does not parse
// or a picture is asked for and the font cannot be loaded.
// Messages (one line each) go to `messages`.
int run_headless_host(const HostSettings& settings, const ProgramEntry& program,
                      std::FILE* messages);

}  // namespace host
