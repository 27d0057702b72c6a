// The commands the job runs itself, as DOS's command interpreter has them built in: the table
// of their names, and the commands that steer the batch file.
#include <unistd.h>

#include <cstdlib>

#include "batch/command_line.h"
#include "batch/job.h"

namespace batch {
namespace {

constexpr size_t kLabelLength = 8;  // DOS compares a label's first eight characters

std::string label_key(std::string_view label) {
  std::string key(label.substr(0, kLabelLength));
  for (char& c : key) c = text::ascii_lower(c);
  return key;
}

constexpr std::string_view kDriveVariable = "KOYOMI_DRIVE_";

}  // namespace

Job::Handler Job::internal_command(std::string_view name) {
  struct InternalCommand {
    std::string_view name;
    Handler handler;
  };
  static constexpr InternalCommand kCommands[] = {
      {"echo", &Job::echo},
      {"rem", &Job::rem},
      {"goto", &Job::go_to},
      {"if", &Job::if_command},
      {"call", &Job::call},
      {"set", &Job::set},
      {"shift", &Job::shift},
      {"cls", &Job::cls},
      {"pause", &Job::pause},
      {"exit", &Job::exit},
      {"cd", &Job::cd},
      {"chdir", &Job::cd},
      {"for", &Job::for_command},
      {"type", &Job::type},
      {"copy", &Job::copy},
      {"del", &Job::del},
      {"erase", &Job::del},
      {"ren", &Job::ren},
      {"rename", &Job::ren},
      {"md", &Job::md},
      {"mkdir", &Job::md},
      {"rd", &Job::rd},
      {"rmdir", &Job::rd},
      {"dir", &Job::dir},
      {"ver", &Job::ver},
      {"path", &Job::path},
      {"prompt", &Job::prompt_command},
      {"command", &Job::command_command},
  };
  for (const InternalCommand& command : kCommands) {
    if (equal_ignoring_case(command.name, name)) return command.handler;
  }
  return nullptr;
}

// ECHO: on, off, the state ("ECHO is on"), or the text after the one delimiter ("echo." gives
// an empty line).
void Job::echo(std::string_view rest) {
  const std::string_view text = trim_blanks(rest);
  if (text.empty() && (rest.empty() || rest.front() == ' ' || rest.front() == '\t')) {
    write_out(echo_ ? "ECHO is on\n" : "ECHO is off\n");
  } else if (equal_ignoring_case(text, "on") || equal_ignoring_case(text, "off")) {
    echo_ = equal_ignoring_case(text, "on");
  } else {
    write_out(std::string(rest.substr(1)) + "\n");
  }
}

void Job::rem(std::string_view) {}

// GOTO: the line after the first ":label" of the running file whose first eight characters
// are the label's, case ignored; a missing label ends the job.
void Job::go_to(std::string_view rest) {
  std::string_view label = first_word(rest).word;
  if (!label.empty() && label.front() == ':') label.remove_prefix(1);
  Frame& frame = frames_.back();
  if (!frame.labels) {
    frame.labels.emplace();
    for (size_t i = 0; i < frame.script.lines.size(); ++i) {
      if (!frame.script.lines[i]) continue;
      const std::string_view line = trim_blanks(*frame.script.lines[i]);
      if (line.empty() || line.front() != ':') continue;
      frame.labels->emplace(label_key(first_word(line.substr(1)).word), i);
    }
  }
  const auto found = frame.labels->find(label_key(label));
  if (found != frame.labels->end()) {
    frame.next = found->second + 1;
    return;
  }
  say("Label not found");
  end_job();
}

void Job::if_command(std::string_view rest) {
  const std::optional<IfLine> line = parse_if(rest);
  if (!line) {
    say("Syntax error");
    return;
  }
  bool holds = false;
  switch (line->test) {
    case IfLine::Test::Errorlevel:
      // An errorlevel is a byte: any larger number is never reached.
      holds = static_cast<unsigned>(errorlevel_) >= *decimal_number(line->left, 256);
      break;
    case IfLine::Test::Exist:
      holds = exists(line->left);
      break;
    case IfLine::Test::Equal:
      holds = line->left == line->right;
      break;
  }
  if (holds != line->negate) execute(running_text(line->command));
}

void Job::call(std::string_view rest) {
  const std::string_view command = trim_blanks(rest);
  if (!command.empty()) run_external(running_text(command), true);
}

// SET alone lists the environment; SET NAME=value sets (an empty value removes). The name is
// everything before the "=", as DOS takes it.
void Job::set(std::string_view rest) {
  const std::string_view text = trim_blanks(rest);
  if (text.empty()) {
    for (const std::string& entry : environment_.entries()) write_out(entry + "\n");
    return;
  }
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    say("Syntax error");
    return;
  }
  const std::string_view name = text.substr(0, equals);
  if (!environment_.set(name, text.substr(equals + 1))) {
    say("Out of environment space");
    return;
  }
  // Only a drive's variable changes the mapping; looking all 26 up again after every SET would
  // make a long batch file's SETs cost more with each variable.
  if (name.size() > kDriveVariable.size() &&
      equal_ignoring_case(name.substr(0, kDriveVariable.size()), kDriveVariable)) {
    place_.set_drives(mapped_drives());
  }
}

void Job::shift(std::string_view) {
  std::vector<std::string>& arguments = frames_.back().arguments;
  if (!arguments.empty()) arguments.erase(arguments.begin());
}

// CLS clears a terminal from its top; into a file or a pipe it writes the clearing sequence
// alone, as DOS does.
void Job::cls(std::string_view) {
  std::fflush(streams_.out);
  write_out(isatty(fileno(streams_.out)) ? "\x1b[H\x1b[2J" : "\x1b[2J");
}

void Job::pause(std::string_view) {
  std::fflush(streams_.out);
  if (!terminal_.pause(streams_.out)) interrupted();
}

// EXIT ends the whole job; a number after it becomes the errorlevel.
void Job::exit(std::string_view rest) {
  if (const std::optional<unsigned> status = decimal_byte(first_word(rest).word)) {
    errorlevel_ = static_cast<int>(*status);
  }
  end_job();
}

// CD alone, or with just a drive, shows that drive's directory; with a path it changes it.
void Job::cd(std::string_view rest) {
  const std::string_view path = trim_blanks(rest);
  if (path.empty()) {
    write_out(place_.prompt_path() + "\n");
  } else if (path.size() == 2 && path[1] == ':') {
    const std::optional<std::string> directory = place_.directory_of(path[0]);
    if (directory) {
      write_out(*directory + "\n");
    } else {
      say("No such drive");
    }
  } else if (place_.change_directory(path) != DosPlace::Change::Done) {
    say("Invalid directory");
  }
}

}  // namespace batch
