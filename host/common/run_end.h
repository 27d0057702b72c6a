// How every host ends a run: what ended badly said in one line each, the screen dump written,
// the exit code handed back.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "platform/machine/display.h"
#include "platform/machine/machine.h"

namespace host {

// Writes a screen dump of a view to a path (a text dump or a picture, by the path's name).
class ScreenWriter {
 public:
  virtual ~ScreenWriter() = default;
  // Replaces the file at `path`; the reason when it cannot.
  virtual std::optional<std::string> write(const platform::DisplayView& view,
                                           const std::string& path) const = 0;
};

// Writes the dump of `view` to `path`; a line on `messages` when it cannot.
void write_screen(const ScreenWriter& screens, const platform::DisplayView& view,
                  const std::string& path, std::FILE* messages);

// Says on `messages` what the run left wrong: a mouse interrupt handler still installed (unless
// the run was `cut_short` and never reached the program's tear-down), which file could not be
// read and why. Then writes the screen to `screen_path` when it is set, and returns `exit_code`.
int end_run(const platform::Machine& machine, int exit_code, bool cut_short,
            const std::string& screen_path, const ScreenWriter& screens, std::FILE* messages);

}  // namespace host
