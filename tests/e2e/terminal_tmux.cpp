/*
 * Runs a program in a detached tmux session and observes it from outside, through the captured
 * pane and through files the shell scripts leave in a scratch directory. The constructor writes
 * the scripts and starts the session. The pane script saves the terminal modes, runs the launch
 * script, saves the modes again, publishes the exit status and then sleeps, so the last picture
 * can still be read. Requests to tmux are separate client processes on one private socket, and
 * waiting is polling. Mode comparison needs the run to have ended, so wait_exit comes first.
 */
#include "terminal_tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace terminal_e2e {
namespace {

// Runs a program (no shell) and returns what it wrote on standard output. The output goes
// through a file, not a pipe: the tmux server that a client starts keeps the client's standard
// output open for as long as it lives.
std::string output_of(const std::vector<std::string>& argv, int* status = nullptr) {
  char name[] = "/tmp/koyomi-tmux-out-XXXXXX";
  const int out_fd = mkstemp(name);
  if (out_fd < 0) return "";
  // The open descriptor keeps the unlinked file alive, so no later path has to delete it.
  unlink(name);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(null_fd, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent; status 127 makes
    // tmux_available false when tmux cannot be run.
    _exit(127);
  }
  int child_status = 0;
  waitpid(pid, &child_status, 0);
  if (status) *status = child_status;
  std::string text;
  char buffer[4096];
  // The child shares this descriptor's offset, which now stands after its output; without the seek
  // the read would find nothing.
  lseek(out_fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(out_fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out_fd);
  return text;
}

// Makes one shell word of any text: a single quote closes the string, is added escaped, and
// reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string hex_of(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

// Settings of the test's own environment that would change how the launcher runs.
std::vector<std::string> inherited_settings() {
  std::vector<std::string> names = {"NO_COLOR", "COLORTERM", "ESCDELAY"};
  for (char** e = environ; *e != nullptr; ++e) {
    // Cutting at the equals sign leaves the bare name, which is what env -u takes.
    if (std::strncmp(*e, "KOYOMI_", 7) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
  }
  return names;
}

// Runs its arguments as a foreground job: a process group of its own that holds the terminal,
// waited for without noticing stops, then the terminal taken back.
constexpr const char* job_control =
    "use POSIX;\n"
    "$SIG{TTOU} = 'IGNORE';\n"
    "my $pid = fork();\n"
    "if ($pid == 0) { setpgid(0, 0); tcsetpgrp(0, getpgrp()); $SIG{TTOU} = 'DEFAULT'; exec @ARGV; "
    "}\n"
    "setpgid($pid, $pid);\n"
    "waitpid($pid, 0);\n"
    "my $status = $?;\n"
    "tcsetpgrp(0, getpgrp());\n"
    "exit($status & 127 ? 128 + ($status & 127) : $status >> 8);\n";

// Without the status line every row of the window belongs to the pane, so 25 rows asked for are 25
// rows captured. A zero escape-time passes a lone ESC on without waiting for a longer sequence.
constexpr const char* tmux_config =
    "set -g default-terminal tmux-256color\n"
    "set -g status off\n"
    "set -g escape-time 0\n"
    "set -g history-limit 200\n";

}  // namespace

bool tmux_available() {
  int status = -1;
  output_of({"tmux", "-V"}, &status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string batch_for(int slot) {
  return "run " + std::to_string(slot) + "\r\nC:\r\ncd C:\\MENU\r\nmenu\r\n";
}

// socket_ is built from dir_, so dir_ must stay declared before it in the class.
TmuxPane::TmuxPane(const PaneOptions& options) : socket_(dir_.file("tmux.sock")) {
  const std::string definition = testing_support::fixture_definition(false);
  // With "-" the file is absent while menu.cfg still names it.
  if (options.definition != "-") {
    dir_.write("menu.def", options.definition.empty() ? definition : options.definition);
  }
  if (options.config_present) {
    dir_.write("menu.cfg", "Test menu\r\nC:\\MENU\r\n" + dir_.path() + "\r\nmenu\r\n" +
                               dir_.file("menu.def") + "\r\n");
  }
  dir_.write("tmux.conf", tmux_config);
  dir_.write("launch.sh", script(options));
  dir_.write("job.pl", job_control);
  const std::string launch = options.as_a_job ? "perl job.pl sh launch.sh" : "sh launch.sh";
  // The echo must directly follow the launch, or $? would be another command's. The rename comes
  // last: once status exists it is complete, and stty.after is already written.
  dir_.write("pane.sh", "cd " + quoted(dir_.path()) + "\nstty -g > stty.before\n" + launch +
                            "\necho $? > status.tmp\n"
                            "stty -g > stty.after\nmv status.tmp status\nexec sleep 600\n");
  tmux({"-f", dir_.file("tmux.conf"), "new-session", "-d", "-x", std::to_string(options.columns),
        "-y", std::to_string(options.rows), "-s", "koyomi", "sh " + quoted(dir_.file("pane.sh"))});
}

TmuxPane::~TmuxPane() {
  const std::string pid = dir_.read("pid");
  tmux({"kill-server"});
  // A launcher still running is hung up by the server's end and writes its last selection as it
  // goes: the scratch folder is removed once it has gone, not while it writes there.
  if (pid.empty()) return;
  // The limit keeps a process that survives the hangup from blocking the test for good.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (testing_support::process_running(std::stoi(pid)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
}

// The launcher's own start: its pid for signals, its settings, standard error to a file.
std::string TmuxPane::script(const PaneOptions& options) const {
  Environment env = {{"KOYOMI_HOST", "terminal"}, {"KOYOMI_CLOCK", "1991-05-06T10:00:00"}};
  // A test's value replaces a default of the same name, such as another KOYOMI_CLOCK.
  for (const auto& [name, value] : options.env) env[name] = value;
  std::string command = options.hangup_ignored ? "trap '' HUP\n" : "";
  // exec keeps the shell's process id, so the number in pid is that of the program finally run.
  // The -u options precede the assignments, so a test can still set NO_COLOR itself.
  command += "echo $$ > pid\nexec env";
  for (const std::string& name : inherited_settings()) command += " -u " + name;
  for (const auto& [name, value] : env) command += " " + quoted(name + "=" + value);
  if (!options.command.empty())
    return command + " sh -c " + quoted(options.command) + " 2> stderr\n";
  return command + " " + quoted(KOYOMI_BINARY) + " " + quoted(dir_.file("menu.cfg")) +
         " 2> stderr\n";
}

// The client's exit status is dropped; a request that fails without output looks like an empty
// answer.
std::string TmuxPane::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return output_of(argv);
}

std::vector<std::string> TmuxPane::rows(bool colours) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "koyomi"};
  if (colours) args.push_back("-e");
  std::vector<std::string> lines;
  std::istringstream in(tmux(args));
  for (std::string line; std::getline(in, line);) {
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    if (!colours) line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

bool TmuxPane::wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                        std::chrono::milliseconds timeout, bool colours) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (ready(rows(colours))) return true;
    std::this_thread::sleep_for(20ms);
  }
  // One last look counts a change made during the final sleep, and gives a zero timeout one check.
  return ready(rows(colours));
}

// Matches within a single row of the uncoloured capture, so colour sequences cannot split the
// text, but a line wrap does.
bool TmuxPane::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) const {
  return wait_for(
      [&text](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool TmuxPane::wait_for_menu() const {
  return wait_for_text("┗━━");
}

bool shows_highlight(const std::string& coloured_row) {
  return coloured_row.find("48;2;255;255;0") != std::string::npos ||
         coloured_row.find("48;5;226") != std::string::npos;
}

bool TmuxPane::wait_for_highlight(int slot, std::chrono::milliseconds timeout) const {
  const size_t row = 2 + 2 * static_cast<size_t>(slot);  // slot 1 on row 4, a frame line between
  return wait_for(
      [row](const std::vector<std::string>& lines) {
        // The size check covers short captures: slot 12 means row 26, which a 25-row pane never
        // has.
        return lines.size() > row && shows_highlight(lines[row]);
      },
      timeout, true);
}

void TmuxPane::keys(const std::vector<std::string>& names) const {
  std::vector<std::string> args = {"send-keys", "-t", "koyomi"};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

void TmuxPane::bytes(const std::string& raw) const {
  std::vector<std::string> args = {"send-keys", "-t", "koyomi", "-H"};
  // Going through unsigned char keeps bytes from 0x80 up at two digits; ESC [ A is sent as 1b 5b
  // 41.
  for (unsigned char byte : raw) args.push_back(hex_of(byte));
  tmux(args);
}

// The program in the pane redraws in its own time, so follow this with a wait before reading rows.
void TmuxPane::resize(int columns, int rows) const {
  tmux(
      {"resize-window", "-t", "koyomi", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxPane::format(const std::string& text) const {
  std::string value = tmux({"display-message", "-p", "-t", "koyomi", text});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::optional<int> TmuxPane::wait_exit(std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!dir_.exists("status")) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  return std::stoi(dir_.read("status"));
}

int TmuxPane::launcher_pid() const {
  // Waits for content, not just the file, because the shell creates pid before echo fills it; 500
  // tries of 10 ms make about five seconds.
  for (int i = 0; i < 500 && dir_.read("pid").empty(); ++i) std::this_thread::sleep_for(10ms);
  return std::stoi(dir_.read("pid"));
}

bool TmuxPane::modes_restored() const {
  const std::string before = dir_.read("stty.before");
  // The check for empty keeps two missing records from passing as equal.
  return !before.empty() && before == dir_.read("stty.after");
}

}  // namespace terminal_e2e
