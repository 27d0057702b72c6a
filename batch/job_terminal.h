// The runner's side of the terminal: the modes the job started with, given back to every child
// before it runs and taken back after it (so a full-screen program that ends badly cannot leave
// the next one, or the prompt, a raw terminal), Ctrl+C noticed while a child runs, and the two
// questions the job asks: PAUSE's key and whether to end the job after Ctrl+C.
//
// Children run in the runner's own process group, which holds the terminal's foreground: Ctrl+C
// reaches the child (and the runner, which only notes it), and Ctrl+Z stops the whole job for
// the shell's job control, as any foreground command.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace batch {

// The terminal a job runs on: this one, the runner's own, or another host's (the window desk's,
// a window whose pseudo-terminal the job's streams are on) that also runs the launcher itself.
class JobTerminal {
 public:
  JobTerminal();           // notes the modes and installs the Ctrl+C and Ctrl+\ notes
  virtual ~JobTerminal();  // the modes as they were
  JobTerminal(const JobTerminal&) = delete;
  JobTerminal& operator=(const JobTerminal&) = delete;

  // The modes the job started with, again; nothing without a terminal.
  void restore_modes() const;
  // After a host command: the modes again, and a sane terminal for the next line. Resets that
  // change nothing on a terminal left as it was handed (mouse reporting off, the cursor shown,
  // the normal screen) always go out; when the command ended by a signal or left the modes
  // changed (a full-screen program that could not clean up), so do the attributes, the keyboard
  // enhancement popped and bracketed paste off. Nothing clears the screen or moves the cursor.
  void take_back(bool ended_by_signal) const;
  // True once, for each Ctrl+C (SIGINT) since the last call.
  bool take_interrupt();

  // "Press any key to continue . . ." (into `question`: the job's output, which PAUSE > NUL
  // sends away) and one key. False when Ctrl+C was pressed instead.
  bool pause(std::FILE* question = stdout);
  // "Terminate batch job (Y/N)? " until Y or N; true for Y, and when no one can answer (no
  // terminal, end of input).
  bool ask_end_job();

  // Runs the launcher with these arguments and the job's environment (NAME=value entries, as a
  // child gets them), in the process's working directory, the job's current one, and returns
  // its exit code; nothing when the launcher is a host program, as it is on this terminal.
  virtual std::optional<int> run_launcher(const std::vector<std::string>& /*arguments*/,
                                          const std::vector<std::string>& /*environment*/) {
    return std::nullopt;
  }
  // True once the terminal has gone (a window closed): the job ends. A terminal of the runner's
  // own that goes hangs up the runner itself.
  virtual bool hung_up() const { return false; }

 private:
  // One byte of input after `prompt` on `to`, read with echo and line editing off; -1 at the end
  // of input, -2 when Ctrl+C interrupted the wait.
  int read_key(std::FILE* to, const char* prompt);
  int wait_for_key();

  bool is_terminal_ = false;
};

}  // namespace batch
