// A batch job: the batch files it runs, one above the other when CALL nests them, and the state
// DOS's command interpreter keeps for them: echo, the errorlevel, the environment and where the
// job stands on the drives.
//
// Each line is percent-expanded, echoed (when echo is on and the line does not begin with "@")
// after an empty line and the prompt ("C:\MENU>" unless PROMPT says otherwise), taken apart
// into the parts of a pipeline and their redirections, and run: an internal command here, in
// the runner's own process; a batch file by name (NAME.BAT in the current directory, then on
// PATH) in place of the running one, or above it with CALL; "koyomi" as the launcher beside the
// runner; anything else through the host's shell.
#pragma once
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_script.h"
#include "batch/dos_place.h"
#include "batch/environment.h"
#include "batch/job_terminal.h"
#include "batch/line_parser.h"
#include "batch/line_text.h"
#include "batch/path_search.h"

namespace batch {

// A line longer than this once expanded is not run ("Line too long").
inline constexpr size_t kMaxLineBytes = 8191;
// CALL nests batch files this deep at most, holding this much of them at most ("Insufficient
// memory").
inline constexpr size_t kMaxCallDepth = 64;
inline constexpr size_t kMaxHeldScriptBytes = size_t{256} << 20;

struct JobOptions {
  std::string launcher;  // host path of the launcher run for "koyomi"; "" for none
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  int in = 0;                // the job's standard input
  std::string version = "";  // as VER shows it
  // The job ends after this many lines; 0 for no end. A fuzzer's batch files may GOTO for ever.
  size_t line_budget = 0;
};

class Job {
 public:
  Job(Environment environment, JobOptions options, JobTerminal& terminal);

  // Runs the batch file `name` (a DOS or host path; ".BAT" may be left out) with its
  // arguments, and returns the last errorlevel; 1 when the file cannot be found or read.
  int run(const std::string& name, const std::vector<std::string>& arguments);

 private:
  struct Frame {
    BatchScript script;
    std::vector<std::string> arguments;  // %0 .. %9
    size_t next = 0;                     // the line to run next
    bool called = false;                 // by CALL: the caller's echo comes back after it
    bool caller_echo = true;
    // Each label's line, by its first eight characters in lower case; made at the first GOTO.
    std::optional<std::map<std::string, size_t>> labels;
  };
  using Handler = void (Job::*)(std::string_view rest);
  // The handler of an internal command's name; nullptr for any other name.
  static Handler internal_command(std::string_view name);
  // Where an internal command reads and writes while it runs.
  struct Streams {
    std::FILE* out;
    int in;
  };
  // The streams of one redirected command, closed when it ends.
  class OpenedStreams;

  text::DriveMap mapped_drives() const;
  text::TextEncoding text_encoding() const;
  void run_line(const std::optional<std::string>& text, size_t number);
  std::string prompt() const;
  void execute(const LineText& line);
  void run_redirected(const CommandPart& part);
  std::optional<std::string> open_redirections(const CommandPart& part, Streams& streams,
                                               OpenedStreams& opened) const;
  void run_pipeline(const std::vector<CommandPart>& parts);
  struct Pipeline;
  void start_host_parts(Pipeline& pipeline);
  void run_internal_part(Pipeline& pipeline, size_t index);
  bool is_internal(const LineText& command) const;
  void run_command(const LineText& command);
  void run_external(const LineText& command, bool called);
  std::string host_command(const LineText& command) const;
  std::optional<std::string> host_path_of(std::string_view word) const;
  void run_on_host(const std::string& shell_command);
  bool run_launcher_in_terminal(const LineText& rest);
  // NAME.BAT in the current directory, then (with on_path) in the PATH directories.
  std::optional<std::string> find_batch_file(std::string_view word, bool on_path);
  bool start_batch(std::string_view name, std::string_view arguments, bool called,
                   bool on_path = true);
  void run_frames_above(size_t depth);
  void end_frame();
  bool room_for_call(const BatchScript& script) const;
  bool exists(std::string_view path) const;
  void interrupted();
  void end_job() { frames_.clear(); }
  void say(const std::string& message) const;  // one of the interpreter's own messages
  // Text an internal command writes: Shift_JIS into a file on a Shift_JIS desk.
  void write_out(std::string_view text) const;
  bool desk_is_shift_jis() const;
  bool output_is_file() const;
  std::string terminal_text(std::string_view bytes) const;
  // The part of the running command that `rest` is, with its values' marks.
  LineText running_text(std::string_view rest) const;

  // Internal commands (internal_commands.cpp, file_commands.cpp, dir_listing.cpp,
  // for_command.cpp, system_commands.cpp).
  void echo(std::string_view rest);
  void rem(std::string_view rest);
  void go_to(std::string_view rest);
  void if_command(std::string_view rest);
  void call(std::string_view rest);
  void set(std::string_view rest);
  void shift(std::string_view rest);
  void cls(std::string_view rest);
  void pause(std::string_view rest);
  void exit(std::string_view rest);
  void cd(std::string_view rest);
  void for_command(std::string_view rest);
  void type(std::string_view rest);
  void copy(std::string_view rest);
  bool copy_joined(const std::vector<std::string>& files, const std::string& target);
  int copy_each(const std::vector<std::string>& files, const std::string& directory,
                const std::optional<std::string>& target, bool listed);
  void del(std::string_view rest);
  void ren(std::string_view rest);
  void md(std::string_view rest);
  void rd(std::string_view rest);
  void dir(std::string_view rest);
  void ver(std::string_view rest);
  void path(std::string_view rest);
  void prompt_command(std::string_view rest);
  void command_command(std::string_view rest);

  // A DOS path's host directory and last component, for the file commands.
  struct DosName {
    std::string directory;  // host directory
    std::string name;       // the last component as written (may hold wildcards)
  };
  std::optional<DosName> split_dos_name(std::string_view path) const;
  // The host paths the DOS path names: its matches when it holds wildcards, else itself when
  // it is an existing file.
  std::vector<std::string> matching_files(std::string_view path) const;
  bool answer_is_yes(const std::string& question);
  std::optional<std::vector<std::string>> parameters(std::string_view rest, size_t needed) const;

  Environment environment_;
  JobOptions options_;
  JobTerminal& terminal_;
  DosPlace place_;
  PathSearch path_search_;
  std::vector<Frame> frames_;
  bool echo_ = true;
  int errorlevel_ = 0;
  size_t lines_run_ = 0;
  Streams streams_;
  const LineText* running_ = nullptr;  // the command an internal command is part of
  bool in_for_ = false;
  bool line_is_shift_jis_ = true;        // the running line was read as Shift_JIS
  std::optional<std::string> dos_path_;  // set by PATH; the host's PATH until then
};

}  // namespace batch
