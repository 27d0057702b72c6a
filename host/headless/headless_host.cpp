/*
 * Runs the program on scripted input. The script is parsed and the screen files opened before the
 * machine exists, so a bad setting ends the run before the program starts. ScriptInput then hands
 * over one event per poll and writes the snaps it meets on the way, so each snap shows the screen
 * as it stood when the program asked for its next event.
 */
#include "host/headless/headless_host.h"

#include <cassert>
#include <cstdio>

#include "host/common/program_run.h"
#include "host/common/run_end.h"
#include "platform/machine/machine.h"

namespace host {
namespace {

// Looks at the snaps and the final dump alike, so that ScreenFiles::open() can be told before the
// run whether a picture will be written.
bool asks_for_pictures(const std::vector<ScriptStep>& steps, const std::string& screen_path) {
  for (const ScriptStep& step : steps) {
    const auto* snap = std::get_if<Snap>(&step);
    if (snap != nullptr && pixel::is_picture_path(snap->path)) return true;
  }
  return pixel::is_picture_path(screen_path);
}

}  // namespace

ScriptInput::ScriptInput(std::vector<ScriptStep> steps, std::FILE* messages,
                         pixel::ScreenFiles files)
    : steps_(std::move(steps)), messages_(messages), files_(std::move(files)) {}

std::optional<platform::InputEvent> ScriptInput::next_event() {
  for (; next_ < steps_.size(); ++next_) {
    if (const auto* snap_step = std::get_if<Snap>(&steps_[next_])) {
      snap(*snap_step);
      continue;
    }
    // The index moves on here because returning skips the loop's own increment; without it the
    // same event would come again at the next poll.
    return std::get<platform::InputEvent>(steps_[next_++]);
  }
  // Reached only after any snaps behind the last event are written; end_run() later gets this flag
  // as `cut_short`.
  exhausted_ = true;
  return std::nullopt;
}

void ScriptInput::snap(const Snap& snap) const {
  assert(view_ && "a snap needs the machine's screen");
  write_screen(files_, view_(), snap.path, messages_);
}

int run_headless_host(const HostSettings& settings, const ProgramEntry& program,
                      std::FILE* messages) {
  auto parsed = parse_script(settings.input_script);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(messages, "koyomi: %s\n", problem->c_str());
    return kExitBadSetting;
  }
  auto& steps = std::get<std::vector<ScriptStep>>(parsed);
  auto files =
      pixel::ScreenFiles::open(settings.font_path, asks_for_pictures(steps, settings.screen_path));
  if (const auto* problem = std::get_if<std::string>(&files)) {
    std::fprintf(messages, "koyomi: %s\n", problem->c_str());
    return kExitBadSetting;
  }
  // The steps are moved away only now, after asks_for_pictures() has read them.
  ScriptInput input(std::move(steps), messages, std::move(std::get<pixel::ScreenFiles>(files)));
  platform::MachineOptions options = settings.machine;
  // A given start stands still, so that a script's screens do not depend on when it runs.
  options.clock_stands_still = options.clock_start.has_value();
  platform::Machine machine(options, input);
  // The machine is built on the input, so the input can learn of the machine's screen only
  // afterwards; it must do so before run_program(), since a script may begin with a snap.
  input.set_view_source([&machine] { return machine.view(); });

  const int code = run_program(machine, program, kExitInputExhausted);
  return end_run(machine, code, input.exhausted(), settings.screen_path, input.screens(), messages);
}

}  // namespace host
