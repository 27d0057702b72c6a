// VER, PATH, PROMPT and COMMAND /C: what the interpreter says about itself and the settings it
// keeps, and the way past its own commands to a host program of the same name.
#include "batch/command_line.h"
#include "batch/job.h"

namespace batch {

void Job::ver(std::string_view) {
  write_out("\nkoyomi-batch Version " + options_.version + "\n\n");
}

// PATH alone shows it; PATH ; clears it; PATH dirs sets it. It is the DOS search path for batch
// files, DOS paths kept as written; the host's PATH, which host programs are found by, stays.
void Job::path(std::string_view rest) {
  std::string_view text = trim_blanks(rest);
  if (!text.empty() && (text.front() == '=' || text.front() == ';') && text.size() > 1) {
    text = trim_blanks(text.substr(1));
  }
  if (text.empty()) {
    const std::string shown = dos_path_ ? *dos_path_ : environment_.get("PATH").value_or("");
    write_out(shown.empty() ? "No Path\n" : "PATH=" + shown + "\n");
  } else if (text == ";") {
    dos_path_ = "";
  } else {
    dos_path_ = std::string(text);
  }
}

// PROMPT text sets the prompt ($ codes and all); PROMPT alone brings back the default.
void Job::prompt_command(std::string_view rest) {
  const std::string_view text = rest.empty() ? rest : trim_blanks(rest.substr(1));
  if (!environment_.set("PROMPT", text)) say("Out of environment space");
}

// COMMAND /C text runs text on the host even where it names one of the interpreter's own
// commands; any other COMMAND line is a host program's.
void Job::command_command(std::string_view rest) {
  const std::string_view text = trim_blanks(rest);
  if (text.size() >= 2 && text[0] == '/' && (text[1] == 'c' || text[1] == 'C')) {
    const std::string_view command = trim_blanks(text.substr(2));
    if (!command.empty()) run_on_host(host_command(running_text(command)));
    return;
  }
  run_on_host(host_command(*running_));
}

}  // namespace batch
