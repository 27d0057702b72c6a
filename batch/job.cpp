#include "batch/job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ctime>

#include "batch/child_process.h"
#include "batch/command_line.h"
#include "batch/expansion.h"
#include "batch/prompt.h"
#include "batch/shell_text.h"
#include "text/drive_map.h"
#include "text/sjis_text.h"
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

std::string to_shift_jis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = text::utf8_next(utf8, at);
    const std::optional<std::string> sjis = c ? text::unicode_to_sjis(*c) : std::nullopt;
    out += sjis ? *sjis : "?";
    if (at == start) ++at;
  }
  return out;
}

}  // namespace

Job::Job(Environment environment, JobOptions options, JobTerminal& terminal)
    : environment_(std::move(environment)),
      options_(std::move(options)),
      terminal_(terminal),
      place_(mapped_drives()),
      streams_{options_.out, options_.in} {}

// KOYOMI_TEXT of the job's environment, as the launcher reads it; auto unless sjis or utf-8.
text::TextEncoding Job::text_encoding() const {
  return text::text_encoding_named(environment_.get("KOYOMI_TEXT").value_or(""))
      .value_or(text::TextEncoding::Auto);
}

// KOYOMI_DRIVE_A .. KOYOMI_DRIVE_Z of the job's environment.
text::DriveMap Job::mapped_drives() const {
  std::string value;  // each value is copied before the next name is asked for
  return text::DriveMap::from_environment([&](const char* name) -> const char* {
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
  run_frames_above(0);
  std::fflush(options_.out);
  return errorlevel_;
}

// Runs lines until no more than `depth` batch files are left: all of them for the job, or a
// file CALLed from inside a FOR, which ends before the loop goes on.
void Job::run_frames_above(size_t depth) {
  while (frames_.size() > depth) {
    if (terminal_.hung_up()) {
      end_job();
      break;
    }
    if (terminal_.take_interrupt()) {
      interrupted();
      continue;
    }
    Frame& frame = frames_.back();
    if (frame.next >= frame.script.lines.size()) {
      end_frame();
      continue;
    }
    if (options_.line_budget != 0 && lines_run_++ == options_.line_budget) {
      end_job();
      break;
    }
    const size_t number = frame.next++;
    const std::optional<std::string> text = frame.script.lines[number];
    run_line(text, number);
  }
}

// A CALLed batch file gives its caller back the echo state it had.
void Job::end_frame() {
  const Frame& frame = frames_.back();
  if (frame.called) echo_ = frame.caller_echo;
  frames_.pop_back();
}

void Job::run_line(const std::optional<std::string>& text, size_t number) {
  const BatchScript& script = frames_.back().script;
  if (!text) {
    std::fprintf(options_.err,
                 "koyomi-batch: %s, line %zu: bytes that are not %s text; the line is not run\n",
                 script.name.c_str(), number + 1, script.utf8 ? "UTF-8" : "Shift_JIS");
    return;
  }
  line_is_shift_jis_ = number >= script.shift_jis.size() || script.shift_jis[number];
  std::string_view line = *text;
  const std::string_view trimmed = trim_blanks(line);
  if (!trimmed.empty() && trimmed.front() == ':') return;  // a label
  const bool hidden = !trimmed.empty() && trimmed.front() == '@';
  if (hidden) line = trimmed.substr(1);
  const std::optional<LineText> expanded =
      expand_line(line, frames_.back().arguments, environment_, kMaxLineBytes);
  if (!expanded) {
    say("Line too long");  // not run cut short: a shortened command may mean another
    return;
  }
  if (echo_ && !hidden) {
    std::fprintf(options_.out, "\n%s%s\n", prompt().c_str(), expanded->text.c_str());
  }
  execute(*expanded);
}

std::string Job::prompt() const {
  PromptFacts facts{place_.prompt_path(), options_.version, {}};
  const std::optional<std::string> codes = environment_.get("PROMPT");
  if (codes && codes->find_first_of("tTdD") != std::string::npos) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &facts.now);
  }
  return prompt_text(codes.value_or(std::string(kDefaultPrompt)), facts);
}

void Job::execute(const LineText& line) {
  if (trim_blanks(line.text).empty()) return;
  const ParsedLine parsed = parse_line(line);
  if (!parsed.error.empty()) {
    say(parsed.error);
  } else if (parsed.parts.size() == 1) {
    run_redirected(parsed.parts.front());
  } else {
    run_pipeline(parsed.parts);
  }
}

void Job::run_command(const LineText& command) {
  // Only the leading blanks go: "echo one > OUT.TXT" writes "one " as on DOS.
  std::string_view text = command.text;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (trim_blanks(text).empty()) return;
  if (is_drive_change(trim_blanks(text))) {
    if (!place_.change_drive(text[0])) say("No such drive");
    return;
  }
  if (const std::optional<Split> word = internal_command_word(text)) {
    if (const Handler handler = internal_command(word->word)) {
      const LineText* outer = running_;
      running_ = &command;
      (this->*handler)(word->rest);
      running_ = outer;
      return;
    }
  }
  run_external(command.slice(trim_blanks(text)), false);
}

bool Job::is_internal(const LineText& command) const {
  const std::string_view text = trim_blanks(command.text);
  if (is_drive_change(text)) return true;
  const std::optional<Split> word = internal_command_word(text);
  return word && internal_command(word->word) != nullptr;
}

LineText Job::running_text(std::string_view rest) const {
  if (running_ == nullptr) return LineText(rest);
  return running_->slice(rest);
}

void Job::run_external(const LineText& command, bool called) {
  const Split split = first_word(command.text);
  // The launcher beside the runner comes after KOYOMI.BAT in the current directory and before
  // the PATH.
  const bool launcher = equal_ignoring_case(split.word, "koyomi") && !options_.launcher.empty();
  if (start_batch(split.word, split.rest, called, !launcher)) return;
  if (launcher && run_launcher_in_terminal(command.slice(split.rest))) return;
  run_on_host(host_command(command));
}

std::string Job::host_command(const LineText& command) const {
  const LineText text = command.slice(trim_blanks(command.text));
  const HostPathOf host_path = [this](std::string_view word) { return host_path_of(word); };
  const Split split = first_word(text.text);
  if (equal_ignoring_case(split.word, "koyomi") && !options_.launcher.empty()) {
    return shell_quoted(options_.launcher) + " " + shell_text(text.slice(split.rest), host_path);
  }
  return shell_text(text, host_path);
}

// "C:\MENU\HELP.TXT" and "D:FILE.TXT" on a mapped drive, as the host paths they name.
std::optional<std::string> Job::host_path_of(std::string_view word) const {
  if (word.size() < 2 || word[1] != ':' || !text::is_ascii_letter(word[0]) ||
      !place_.drives().root_of(word[0])) {
    return std::nullopt;
  }
  const std::string absolute = place_.absolute(word);
  if (auto directory = text::resolve_dos_directory(absolute, place_.drives())) return directory;
  return text::resolve_dos_path(absolute, place_.drives(), true);
}

// The launcher run by the terminal itself, when it does: its arguments as the shell would take
// them apart (blanks between them; a DOS path as the host path it names).
bool Job::run_launcher_in_terminal(const LineText& rest) {
  std::vector<std::string> arguments;
  std::string_view text = trim_blanks(rest.text);
  while (!text.empty()) {
    const Split split = first_word(text);
    const std::string word(split.word);
    arguments.push_back(host_path_of(word).value_or(word));
    text = trim_blanks(split.rest);
  }
  std::fflush(streams_.out);
  const std::optional<int> code = terminal_.run_launcher(arguments, environment_.entries());
  if (!code) return false;
  errorlevel_ = *code;
  return true;
}

void Job::run_on_host(const std::string& shell_command) {
  std::fflush(streams_.out);
  terminal_.restore_modes();
  bool by_signal = false;
  errorlevel_ =
      run_shell_command(shell_command, environment_.entries(),
                        {streams_.in, fileno(streams_.out), fileno(options_.err)}, &by_signal);
  terminal_.take_back(by_signal);
  if (terminal_.take_interrupt()) interrupted();
}

// Ctrl+C: the job asks, and ends on yes.
void Job::interrupted() {
  if (terminal_.ask_end_job()) end_job();
}

std::optional<std::string> Job::find_batch_file(std::string_view word, bool on_path) {
  if (word.empty() || (has_extension(word) && !ends_in_bat(word))) return std::nullopt;
  const std::string file = std::string(word) + (ends_in_bat(word) ? "" : ".BAT");
  if (auto found = text::resolve_dos_path(place_.absolute(file), place_.drives(), false)) {
    return found;
  }
  if (!on_path || word.find_first_of("\\/:") != std::string_view::npos) return std::nullopt;
  if (dos_path_) {
    for (size_t start = 0; start <= dos_path_->size();) {
      const size_t end = std::min(dos_path_->find(';', start), dos_path_->size());
      const std::string directory = dos_path_->substr(start, end - start);
      start = end + 1;
      if (directory.empty()) continue;
      const std::string in_directory = place_.absolute(directory) + "/" + file;
      if (auto found = text::resolve_dos_path(in_directory, place_.drives(), false)) {
        return found;
      }
    }
    return std::nullopt;
  }
  return path_search_.find(file, environment_.get("PATH").value_or(""));
}

bool Job::start_batch(std::string_view name, std::string_view arguments, bool called,
                      bool on_path) {
  const std::optional<std::string> host_path = find_batch_file(name, on_path);
  if (!host_path) return false;
  std::variant<BatchScript, std::string> script = load_batch_script(*host_path, text_encoding());
  if (const std::string* why = std::get_if<std::string>(&script)) {
    say("koyomi-batch: cannot read " + std::string(name) + ": " + *why);
    return true;
  }
  BatchScript& loaded = std::get<BatchScript>(script);
  if (called && !room_for_call(loaded)) {
    say("Insufficient memory");
    end_job();
    return true;
  }
  std::vector<std::string> frame_arguments{std::string(name)};
  for (std::string& argument : argument_words(arguments)) {
    frame_arguments.push_back(std::move(argument));
  }
  Frame frame{std::move(loaded), std::move(frame_arguments), 0, called, echo_, std::nullopt};
  if (called || frames_.empty()) {
    frames_.push_back(std::move(frame));
  } else {
    // A batch file named without CALL replaces this one, and returns where it would have.
    frame.called = frames_.back().called;
    frame.caller_echo = frames_.back().caller_echo;
    frames_.back() = std::move(frame);
  }
  return true;
}

// A CALL holds the calling files as they are; their number and their memory are bounded, so
// that a batch file that calls itself ends, as on DOS, when the room for batch files runs out.
bool Job::room_for_call(const BatchScript& script) const {
  if (frames_.size() >= kMaxCallDepth) return false;
  size_t held = script.held_bytes;
  for (const Frame& frame : frames_) held += frame.script.held_bytes;
  return held <= kMaxHeldScriptBytes;
}

bool Job::exists(std::string_view path) const {
  if (!matching_files(path).empty()) return true;
  const std::string absolute = place_.absolute(path);
  // "IF EXIST DIR\NUL", DOS's test for a directory.
  const size_t separator = absolute.find_last_of("\\/");
  if (separator == std::string::npos ||
      !equal_ignoring_case(std::string_view(absolute).substr(separator + 1), "nul")) {
    return false;
  }
  return text::resolve_dos_directory(absolute.substr(0, separator + 1), place_.drives())
      .has_value();
}

void Job::say(const std::string& message) const {
  std::fflush(streams_.out);
  std::fprintf(options_.err, "%s\n", message.c_str());
  std::fflush(options_.err);
}

// KOYOMI_TEXT's choice; with auto, the encoding the running line was read in.
bool Job::desk_is_shift_jis() const {
  const text::TextEncoding encoding = text_encoding();
  if (encoding != text::TextEncoding::Auto) return encoding == text::TextEncoding::ShiftJis;
  return line_is_shift_jis_;
}

// A file the batch file sends output to; the runner's own output is the terminal's text.
bool Job::output_is_file() const {
  if (streams_.out == options_.out) return false;
  struct stat status {};
  return fstat(fileno(streams_.out), &status) == 0 && S_ISREG(status.st_mode);
}

void Job::write_out(std::string_view text) const {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && desk_is_shift_jis() && output_is_file()) {
    const std::string sjis = to_shift_jis(text);
    std::fwrite(sjis.data(), 1, sjis.size(), streams_.out);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), streams_.out);
}

}  // namespace batch
