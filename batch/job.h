// A batch job: the batch files it runs, one above the other when CALL nests them, and the state
// DOS's command interpreter keeps for them: echo, the errorlevel, the environment and where the
// job stands on the drives.
//
// Each line is percent-expanded, echoed (when echo is on and the line does not begin with "@")
// after a prompt such as "C:\MENU>", and run: an internal command here; a batch file by name
// (NAME.BAT in the current directory, then on PATH) in place of the running one, or above it
// with CALL; "koyomi" as the launcher beside the runner; anything else through the host's shell.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_script.h"
#include "batch/dos_place.h"
#include "batch/environment.h"
#include "batch/job_terminal.h"
#include "batch/path_search.h"

namespace batch {

struct JobOptions {
  std::string launcher;  // host path of the launcher run for "koyomi"; "" for none
  std::FILE* out = stdout;
  std::FILE* err = stderr;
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
  };
  using Handler = void (Job::*)(std::string_view rest);
  // The handler of an internal command's name; nullptr for any other name.
  static Handler internal_command(std::string_view name);

  platform::DriveMap mapped_drives() const;
  platform::TextEncoding text_encoding() const;
  void run_line(const std::optional<std::string>& text, size_t number);
  void execute(std::string_view command);
  void run_external(std::string_view command, bool called);
  void run_on_host(const std::string& shell_command);
  // NAME.BAT in the current directory, then (with on_path) in the PATH directories.
  std::optional<std::string> find_batch_file(std::string_view word, bool on_path);
  bool start_batch(std::string_view name, std::string_view arguments, bool called,
                   bool on_path = true);
  bool exists(std::string_view path) const;
  void interrupted();
  void end_job() { frames_.clear(); }
  void say(const std::string& message) const;  // one of the interpreter's own messages

  // Internal commands (internal_commands.cpp).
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

  Environment environment_;
  JobOptions options_;
  JobTerminal& terminal_;
  DosPlace place_;
  PathSearch path_search_;
  std::vector<Frame> frames_;
  bool echo_ = true;
  int errorlevel_ = 0;
};

}  // namespace batch
