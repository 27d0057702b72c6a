// The desk loop's terminal as a person sees it: koyomi-batch on a pseudo-terminal of the test's
// own, the bytes it writes read back. A program that ends by a signal or leaves the terminal
// changed gets it back sane before the next line; one that ends well gets only resets that change
// nothing; and a program the runner started ends with the runner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ScratchDir;

// What the runner writes after every host program: mouse reporting off, the cursor shown, the
// normal screen without a cursor restore.
constexpr std::string_view kHarmless =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1015l\x1b[?25h\x1b[?1047l";

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The processes below `pid`, from the kernel's list of each one's children.
std::vector<pid_t> descendants(pid_t pid) {
  std::vector<pid_t> found;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream children(task.path() / "children");
    for (pid_t child; children >> child;) {
      found.push_back(child);
      for (pid_t below : descendants(child)) found.push_back(below);
    }
  }
  return found;
}

std::string command_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Gone: no such process, or one that has ended and waits to be reaped.
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// koyomi-batch on a pseudo-terminal, in a session of its own, as a terminal's shell starts it.
class PtyRunner {
 public:
  PtyRunner(const ScratchDir& dir, const std::string& batch_file) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    winsize size{25, 80, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(master_, &modes_before_);
    const std::string slave_name = ptsname(master_);
    std::vector<std::string> env_text = {"PATH=/usr/bin:/bin",
                                         "TERM=xterm",
                                         "HOME=" + dir.path(),
                                         "KOYOMI_HOST=terminal",
                                         "KOYOMI_CLOCK=1991-05-06T10:00:00",
                                         "KOYOMI_DRIVE_C=" + dir.path()};
    std::vector<char*> envp;
    for (std::string& entry : env_text) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string binary = KOYOMI_BATCH_BINARY;
    std::string file = batch_file;
    char* argv[] = {binary.data(), file.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) std::signal(s, SIG_DFL);
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      execve(argv[0], argv, envp.data());
      _exit(127);
    }
  }
  ~PtyRunner() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads what the runner writes until `text` has come after byte `from`; false after
  // `timeout` or when the terminal closes first.
  bool read_until(std::string_view text, size_t from = 0,
                  std::chrono::milliseconds timeout = 20000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd wait{master_, POLLIN, 0};
      if (poll(&wait, 1, 50) <= 0) continue;
      char bytes[4096];
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) return false;
      output_.append(bytes, static_cast<size_t>(got));
    }
    return true;
  }

  // The runner's wait status (the exit code times 256, or the signal that ended it); nothing if
  // it has not ended in time.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 20000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      read_until("\x01never", output_.size(), 20ms);  // keep the terminal drained
    }
    return status_;
  }

  bool modes_as_before() const {
    termios now{};
    tcgetattr(master_, &now);
    return now.c_iflag == modes_before_.c_iflag && now.c_oflag == modes_before_.c_oflag &&
           now.c_lflag == modes_before_.c_lflag;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  termios modes_before_{};
  std::string output_;
  std::optional<int> status_;
};

// The first process below the runner whose command name is `name`, waited for a while.
pid_t find_below(pid_t runner, const std::string& name) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end) {
    for (const pid_t pid : descendants(runner)) {
      if (command_name(pid) == name) return pid;
    }
  }
  return -1;
}

// The launcher's menu on the desk, killed with SIGKILL while it shows: it could not take mouse
// reporting off, show the cursor, reset the attributes or pop the keyboard enhancement, so the
// runner does, and the terminal's modes come back, before the next line.
TEST(DeskLoop, ALauncherKilledWithTheMenuUpLeavesASaneTerminal) {
  ScratchDir dir;
  dir.write("menu.def", testing_support::fixture_definition(false));
  dir.write("menu.cfg", "Test menu\r\nC:\\\r\n" + dir.path() + "\r\necho done\r\n" +
                            dir.file("menu.def") + "\r\n");
  dir.write("desk.bat", testing_support::dos_text({"@echo off", "koyomi menu.cfg", "echo after"}));
  PtyRunner runner(dir, "desk");
  ASSERT_TRUE(runner.started());
  ASSERT_TRUE(runner.read_until("\x1b[?1000h")) << runner.output();  // the menu's mouse is on
  const pid_t launcher = find_below(runner.pid(), "koyomi");
  ASSERT_GT(launcher, 0);
  const size_t killed_at = runner.output().size();
  ASSERT_EQ(kill(launcher, SIGKILL), 0);
  ASSERT_TRUE(runner.read_until("after", killed_at)) << runner.output().substr(killed_at);
  const std::string after_kill = runner.output().substr(killed_at);
  for (std::string_view reset :
       {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l", "\x1b[?25h", "\x1b[0m", "\x1b[<u"}) {
    EXPECT_TRUE(contains(after_kill, reset)) << testing::PrintToString(std::string(reset));
  }
  EXPECT_EQ(runner.wait_exit(), (128 + SIGKILL) << 8);  // the job's errorlevel: the launcher's
  EXPECT_TRUE(runner.modes_as_before());
}

struct EndCase {
  const char* name;
  const char* line;   // the host program's batch line
  const char* shown;  // what it prints last
  bool left_behind;   // the resets of a program that did not clean up come too
  int errorlevel = 0;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class DeskLoopEndTest : public testing::TestWithParam<EndCase> {};

// Between what the program printed last and the next line, the runner writes what it writes
// after every program, and only more for one that ended badly: never a clear or a cursor move.
TEST_P(DeskLoopEndTest, TheNextLineFindsTheTerminalSane) {
  const EndCase& c = GetParam();
  ScratchDir dir;
  dir.write("job.bat", testing_support::dos_text({"@echo off", c.line, "echo after"}));
  PtyRunner runner(dir, "job");
  ASSERT_TRUE(runner.started());
  ASSERT_TRUE(runner.read_until("after")) << runner.output();
  const std::string& out = runner.output();
  const size_t shown = out.find(c.shown);
  ASSERT_NE(shown, std::string::npos) << out;
  const size_t from = shown + std::string_view(c.shown).size();
  const std::string between = out.substr(from, out.find("after", from) - from);
  std::string expected(kHarmless);
  if (c.left_behind) expected += "\x1b[0m\x1b[<u\x1b[?2004l";
  EXPECT_EQ(between, expected);
  EXPECT_EQ(runner.wait_exit(), c.errorlevel << 8);
  EXPECT_TRUE(runner.modes_as_before());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DeskLoopEndTest,
    testing::Values(EndCase{"APlainProgram", "sh -c \"echo plain\"", "plain\r\n", false},
                    EndCase{"OneThatLeavesTheAlternateScreenAndTheMouseOn",
                            "printf \"\\033[?1049h\\033[?1000hleft on\\n\"", "left on\r\n", false},
                    EndCase{"OneEndedByASignal", "sh -c \"echo dying; kill -TERM $$\"", "dying\r\n",
                            true, 128 + SIGTERM},
                    EndCase{"OneThatLeavesTheModesRaw", "sh -c \"stty raw -echo; echo raw\"",
                            "raw\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The runner killed while a program runs (below the shell the runner started): the program is
// hung up, as a closed terminal would hang it up, and does not go on painting over the shell.
TEST(DeskLoop, AProgramEndsWithTheRunner) {
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    dir.write("job.bat", testing_support::dos_text(
                             {"@echo off", "sh -c \"echo $$ > program.pid; exec sleep 60\""}));
    PtyRunner runner(dir, "job");
    ASSERT_TRUE(runner.started());
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (dir.read("program.pid").empty() && std::chrono::steady_clock::now() < end) {
      runner.read_until("\x01never", runner.output().size(), 20ms);
    }
    const pid_t program = std::atoi(dir.read("program.pid").c_str());
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(runner.pid(), signal), 0);
    EXPECT_EQ(runner.wait_exit(), signal);  // the runner ends as the signal, with no core
    // Within a second on an idle machine; a loaded one gets more.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!gone(program) && std::chrono::steady_clock::now() < deadline) {
      runner.read_until("\x01never", runner.output().size(), 10ms);
    }
    EXPECT_TRUE(gone(program));
    if (!gone(program)) kill(program, SIGKILL);
  }
}

}  // namespace
