#include "batch/job.h"

#include <algorithm>
#include <cctype>

#include "batch/child_process.h"
#include "batch/command_line.h"
#include "batch/expansion.h"
#include "text/drive_map.h"
#include "text/text_encoding.h"

namespace batch {
namespace {

bool is_drive_change(std::string_view command) {
  return command.size() == 2 && command[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(command[0]));
}

bool has_extension(std::string_view path) {
  const size_t last_separator = path.find_last_of("\\/:");
  const std::string_view name =
      last_separator == std::string_view::npos ? path : path.substr(last_separator + 1);
  return name.find('.') != std::string_view::npos;
}

bool ends_in_bat(std::string_view path) {
  return path.size() >= 4 && equal_ignoring_case(path.substr(path.size() - 4), ".bat");
}

}  // namespace

Job::Job(Environment environment, JobOptions options, JobTerminal& terminal)
    : environment_(std::move(environment)),
      options_(std::move(options)),
      terminal_(terminal),
      place_(mapped_drives()) {}

// KOYOMI_TEXT of the job's environment, as the launcher reads it; auto unless sjis or utf-8.
platform::TextEncoding Job::text_encoding() const {
  return platform::text_encoding_named(environment_.get("KOYOMI_TEXT").value_or(""))
      .value_or(platform::TextEncoding::Auto);
}

// KOYOMI_DRIVE_A .. KOYOMI_DRIVE_Z of the job's environment.
platform::DriveMap Job::mapped_drives() const {
  std::string value;  // each value is copied before the next name is asked for
  return platform::DriveMap::from_environment([&](const char* name) -> const char* {
    const std::optional<std::string> found = environment_.get(name);
    if (!found) return nullptr;
    value = *found;
    return value.c_str();
  });
}

int Job::run(const std::string& name, const std::vector<std::string>& arguments) {
  std::string argument_text;
  for (const std::string& argument : arguments) argument_text += " " + argument;
  if (!start_batch(name, argument_text, false)) {
    std::fprintf(options_.err, "koyomi-batch: cannot find the batch file %s\n", name.c_str());
    return 1;
  }
  if (frames_.empty()) return 1;  // found but not readable
  while (!frames_.empty()) {
    if (terminal_.take_interrupt()) {
      interrupted();
      continue;
    }
    Frame& frame = frames_.back();
    if (frame.next >= frame.script.lines.size()) {
      frames_.pop_back();
      continue;
    }
    const size_t number = frame.next++;
    const std::optional<std::string> text = frame.script.lines[number];
    run_line(text, number);
  }
  std::fflush(options_.out);
  return errorlevel_;
}

void Job::run_line(const std::optional<std::string>& text, size_t number) {
  if (!text) {
    const BatchScript& script = frames_.back().script;
    std::fprintf(options_.err,
                 "koyomi-batch: %s, line %zu: bytes that are not %s text; the line is not run\n",
                 script.name.c_str(), number + 1, script.utf8 ? "UTF-8" : "Shift_JIS");
    return;
  }
  std::string_view line = trim_blanks(*text);
  if (!line.empty() && line.front() == ':') return;  // a label
  const bool hidden = !line.empty() && line.front() == '@';
  if (hidden) line = trim_blanks(line.substr(1));
  const std::string expanded = expand_percent(line, frames_.back().arguments, environment_);
  if (echo_ && !hidden && !trim_blanks(expanded).empty()) {
    std::fprintf(options_.out, "%s>%s\n", place_.prompt_path().c_str(), expanded.c_str());
  }
  execute(expanded);
}

void Job::execute(std::string_view command) {
  command = trim_blanks(command);
  if (command.empty()) return;
  if (is_drive_change(command)) {
    if (!place_.change_drive(command[0])) say("No such drive");
    return;
  }
  if (const std::optional<Split> word = internal_command_word(command)) {
    if (const Handler handler = internal_command(word->word)) {
      (this->*handler)(word->rest);
      return;
    }
  }
  run_external(command, false);
}

void Job::run_external(std::string_view command, bool called) {
  const Split split = first_word(command);
  // The launcher beside the runner comes after KOYOMI.BAT in the current directory and before
  // the PATH.
  const bool launcher = equal_ignoring_case(split.word, "koyomi") && !options_.launcher.empty();
  if (start_batch(split.word, split.rest, called, !launcher)) return;
  if (launcher) {
    run_on_host(shell_quoted(options_.launcher) + " " + std::string(split.rest));
  } else {
    run_on_host(std::string(command));
  }
}

void Job::run_on_host(const std::string& shell_command) {
  terminal_.restore_modes();
  errorlevel_ = run_shell_command(shell_command, environment_.entries());
  terminal_.restore_modes();
  if (terminal_.take_interrupt()) interrupted();
}

// Ctrl+C: the job asks, and ends on yes.
void Job::interrupted() {
  if (terminal_.ask_end_job()) end_job();
}

std::optional<std::string> Job::find_batch_file(std::string_view word, bool on_path) {
  if (word.empty() || (has_extension(word) && !ends_in_bat(word))) return std::nullopt;
  const std::string file = std::string(word) + (ends_in_bat(word) ? "" : ".BAT");
  if (auto found = platform::resolve_dos_path(place_.absolute(file), place_.drives(), false)) {
    return found;
  }
  if (!on_path || word.find_first_of("\\/:") != std::string_view::npos) return std::nullopt;
  return path_search_.find(file, environment_.get("PATH").value_or(""));
}

bool Job::start_batch(std::string_view name, std::string_view arguments, bool called,
                      bool on_path) {
  const std::optional<std::string> host_path = find_batch_file(name, on_path);
  if (!host_path) return false;
  std::optional<BatchScript> script = load_batch_script(*host_path, text_encoding());
  if (!script) {
    say("koyomi-batch: cannot read " + std::string(name));
    return true;
  }
  std::vector<std::string> frame_arguments{std::string(name)};
  for (std::string& argument : words(arguments)) frame_arguments.push_back(std::move(argument));
  Frame frame{std::move(*script), std::move(frame_arguments), 0};
  if (called || frames_.empty()) {
    frames_.push_back(std::move(frame));
  } else {
    frames_.back() = std::move(frame);  // a batch file named without CALL replaces this one
  }
  return true;
}

bool Job::exists(std::string_view path) const {
  const std::string absolute = place_.absolute(path);
  if (platform::resolve_dos_path(absolute, place_.drives(), false)) return true;
  // "IF EXIST DIR\NUL", DOS's test for a directory.
  const size_t separator = absolute.find_last_of("\\/");
  if (separator == std::string::npos ||
      !equal_ignoring_case(std::string_view(absolute).substr(separator + 1), "nul")) {
    return false;
  }
  return platform::resolve_dos_directory(absolute.substr(0, separator + 1), place_.drives())
      .has_value();
}

void Job::say(const std::string& message) const {
  std::fflush(options_.out);
  std::fprintf(options_.err, "%s\n", message.c_str());
}

}  // namespace batch
