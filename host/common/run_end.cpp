/*
 * Reports a finished run's problems on `messages`, one line each, and then dumps the screen if a
 * path is set; none of this changes the exit code.
 */
#include "host/common/run_end.h"

#include "host/common/read_failure.h"

namespace host {

void write_screen(const ScreenWriter& screens, const platform::DisplayView& view,
                  const std::string& path, std::FILE* messages) {
  if (auto why = screens.write(view, path)) {
    std::fprintf(messages, "koyomi: cannot write the screen to %s: %s\n", path.c_str(),
                 why->c_str());
  }
}

int end_run(const platform::Machine& machine, int exit_code, bool cut_short,
            const std::string& screen_path, const ScreenWriter& screens, std::FILE* messages) {
  if (!cut_short && machine.interrupt_handler_installed()) {
    std::fputs("koyomi: the program ended with an interrupt handler installed\n", messages);
  }
  // Gives a line only when the exit code is that of a failed read and the program's message is
  // still on the screen, so other endings stay silent here.
  if (auto failure = read_failure_message(machine, exit_code)) {
    std::fprintf(messages, "koyomi: %s\n", failure->c_str());
  }
  for (const std::string& failure : write_failure_messages(machine)) {
    std::fprintf(messages, "koyomi: %s\n", failure.c_str());
  }
  // The dump comes last, and a failure in it adds its own line while the program's code is still
  // returned.
  if (!screen_path.empty()) write_screen(screens, machine.view(), screen_path, messages);
  return exit_code;
}

}  // namespace host
