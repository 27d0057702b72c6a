// The terminal's modes for the length of a run, and their return on every way out.
//
// Entering saves the termios settings, sets raw mode (no echo, no line editing, no signals from
// keys: Ctrl+C and Ctrl+Z arrive as keys, no CR/LF translation either way), and writes the
// `enter` bytes (cursor hidden, mouse reporting on). Leaving writes the `leave` bytes and puts
// the saved settings back: on restore(), on destruction, at exit(), and from the handlers of
// SIGINT, SIGTERM, SIGQUIT and the crash signals, which then re-raise the signal with its default
// action. A hang-up (SIGHUP) ends nothing by itself: it is noted for hung_up(), and the run ends
// as after a cancel. A resize (SIGWINCH) or a hang-up makes resize_fd() readable. SIGHUP, SIGINT,
// SIGQUIT and SIGTERM that were ignored when the run began stay ignored. A stop from outside
// (SIGTSTP) writes `leave` and the saved settings back before the process stops; when it goes on
// (SIGCONT) the raw mode and the resume bytes come back and resize_fd() becomes readable, so that
// the picture is drawn again. An ignored SIGTSTP stays ignored.
//
// Questions asked in `enter` are answered by the terminal as input. So that no answer reaches
// the shell, every way out first reads and throws away the input until the answer to the last
// question has come (its final byte), for at most 100 ms after `enter` was written, then
// discards what is left in the input queue if it did not come.
//
// One instance at a time: the signal handlers work on process-wide copies.
#pragma once
#include <string>
#include <string_view>

namespace host::terminal {

class TerminalState {
 public:
  // `awaited_final`: the final byte of the answer to the last question in `enter`, 0 for none.
  TerminalState(int in_fd, int out_fd, const std::string& enter, const std::string& leave,
                char awaited_final = 0);
  ~TerminalState();
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  // Writes `leave` and puts the saved settings back; later calls do nothing.
  void restore();
  // The answer to the last question came: the way out waits for none.
  void answer_came();
  // Replaces the bytes written on the way out (a mode turned on during the run).
  void set_leave(const std::string& leave);
  // The bytes that take the terminal again when the run goes on after a stop.
  void set_resume(const std::string& resume);
  // The terminal row (1-based) under which a signal's way out leaves the cursor.
  void set_picture_bottom(int row);
  // True once the terminal hung up.
  bool hung_up() const;
  // Readable after a resize or a hang-up until take_resize() is called.
  int resize_fd() const;
  bool take_resize();
};

// The terminal's size in cells; {0, 0} when it cannot be told.
struct CellCount {
  int columns = 0;
  int rows = 0;
};
CellCount terminal_cells(int fd);

// Writes all of `bytes`, retrying after interruptions; false when the terminal is gone.
bool write_all(int fd, std::string_view bytes);

}  // namespace host::terminal
