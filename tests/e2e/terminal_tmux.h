// The launcher in a real terminal for the terminal host's end-to-end tests: a detached tmux pane
// of fixed size on a private server, a menu of twelve entries in a scratch directory, keys sent
// by name or as raw bytes, the pane read back as text (with or without its colours), and what
// the run left: exit status, files, standard error, and the terminal's modes before and after.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

#include "support/menu_fixture.h"

namespace terminal_e2e {

using namespace std::chrono_literals;
using Environment = std::map<std::string, std::string>;

bool tmux_available();
// In a test: skipped, with the reason, where tmux is not installed.
#define SKIP_WITHOUT_TMUX()                                         \
  do {                                                              \
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed"; \
  } while (0)

// Titles of the fixture menu by slot; slot 6 has none.
using testing_support::fixture_titles;
// What menuwork.bat holds after slot k of the fixture was chosen.
std::string batch_for(int slot);

struct PaneOptions {
  int columns = 80;
  int rows = 25;
  Environment env;  // on top of KOYOMI_HOST=terminal and a clock starting 1991-05-06T10:00:00
  bool config_present = true;
  std::string definition;  // the menu definition file's bytes; "" for the fixture, "-" for none
  std::string command;     // a shell command to run in place of the launcher on the fixture
  bool hangup_ignored = false;  // the launcher starts with SIGHUP ignored, as under nohup
  // The launcher runs as a shell's foreground job does, in a process group of its own, so that
  // a stop signal stops it (the kernel discards stops in a group without a parent outside it).
  bool as_a_job = false;
};

inline PaneOptions sized(int columns, int rows, Environment env = {}) {
  PaneOptions options;
  options.columns = columns;
  options.rows = rows;
  options.env = std::move(env);
  return options;
}

// The launcher's highlight in a row that tmux shows with its colours: the slot's title on the
// launcher's yellow (true colour or the 256-colour palette).
bool shows_highlight(const std::string& coloured_row);

class TmuxPane {
 public:
  explicit TmuxPane(const PaneOptions& options = {});
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  const testing_support::ScratchDir& dir() const { return dir_; }

  // The visible rows, trailing blanks removed; with colours, tmux's SGR for each change.
  std::vector<std::string> rows(bool colours = false) const;
  // Waits until `ready` holds for the rows; false after `timeout`.
  bool wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                std::chrono::milliseconds timeout = 5000ms, bool colours = false) const;
  bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout = 5000ms) const;
  // Waits for the menu to be up (its bottom frame edge drawn).
  bool wait_for_menu() const;
  // Waits for the highlight to stand on slot `slot` of a 25-row PC-98 menu. After keys that are
  // to do nothing, a marker key that moves the highlight shows that the launcher has read them
  // and still runs.
  bool wait_for_highlight(int slot, std::chrono::milliseconds timeout = 5000ms) const;

  void keys(const std::vector<std::string>& names) const;  // tmux key names: Down, F3, S-F1, C-c
  void bytes(const std::string& raw) const;                // exactly these bytes as input
  void resize(int columns, int rows) const;
  // A tmux format of the pane, such as "#{cursor_flag}".
  std::string format(const std::string& text) const;

  // The launcher's exit status once it has ended (128 + N after signal N); nothing on timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5000ms) const;
  bool running() const { return !dir_.exists("status"); }
  int launcher_pid() const;
  std::string stderr_text() const { return dir_.read("stderr"); }
  // The terminal's settings (stty -g) as they were before the run and after it.
  bool modes_restored() const;

 private:
  std::string tmux(const std::vector<std::string>& args) const;
  std::string script(const PaneOptions& options) const;

  testing_support::ScratchDir dir_;
  std::string socket_;
};

}  // namespace terminal_e2e
