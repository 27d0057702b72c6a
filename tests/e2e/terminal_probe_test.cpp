// The start-up questions to the terminal (how wide it draws an ambiguous-width character,
// whether it offers the keyboard enhancement, which terminal it is) against a pseudo-terminal
// peer that answers at once, late, or never: the first screen never waits for an answer, a late
// answer still counts, no answer reaches the program as a key or is left for the shell, the
// enhancement is turned on and off again, and xterm gets 256 colours under TERM=xterm.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The launcher on a pseudo-terminal of 80 x 25 whose other side is the test.
class PtyLauncher {
 public:
  // `settings`: more NAME=value for the launcher's environment.
  explicit PtyLauncher(const testing_support::ScratchDir& dir,
                       const std::vector<std::string>& settings = {}) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ > 0) {
      // The test's own hold on the terminal's side, to read back what is left in its input.
      slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      const std::string trace = "KOYOMI_TRACE=" + dir.file("trace");
      char* argv[] = {const_cast<char*>(KOYOMI_BINARY), const_cast<char*>("menu.cfg"), nullptr};
      // The settings first: the first of two same names is the one a program sees.
      std::vector<char*> envp;
      for (const std::string& setting : settings)
        envp.push_back(const_cast<char*>(setting.c_str()));
      for (const char* setting : {"KOYOMI_HOST=terminal", "KOYOMI_CLOCK=1991-05-06T10:00:00",
                                  "TERM=xterm-256color", "LC_ALL=C.UTF-8"}) {
        envp.push_back(const_cast<char*>(setting));
      }
      envp.push_back(const_cast<char*>(trace.c_str()));
      envp.push_back(nullptr);
      execve(KOYOMI_BINARY, argv, envp.data());
      _exit(127);
    }
  }
  ~PtyLauncher() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Reads until `until` is in the output or the time is up; the time it was seen since start.
  std::optional<Clock::duration> read_until(const std::string& until, Clock::duration timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    while (output_.find(until, seen_) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left <= 0ms) return std::nullopt;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return std::nullopt;
      output_.append(buffer, static_cast<size_t>(n));
    }
    seen_ = output_.find(until, seen_) + until.size();
    return Clock::now() - started_;
  }
  // As read_until, but the text may also have come before what was last read: for output whose
  // order is a race, such as the first screen and the answer to a question.
  bool saw_or_reads(const std::string& text, Clock::duration timeout) {
    return output_.find(text) != std::string::npos || read_until(text, timeout).has_value();
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::optional<int> wait_exit(Clock::duration timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    while (Clock::now() < end) {
      char buffer[4096];
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 10) > 0) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<size_t>(n));
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        drain();
        return status_;
      }
    }
    return std::nullopt;
  }
  const std::string& output() const { return output_; }

  // What is left in the terminal's input queue for whatever reads it next (the shell), once the
  // launcher has ended. The queue is read without line editing, so that bytes that make no
  // whole line count too.
  std::string input_left() {
    termios modes{};
    EXPECT_EQ(tcgetattr(slave_, &modes), 0);
    modes.c_lflag &= ~(ICANON | ECHO);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    EXPECT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
    std::string left;
    char buffer[256];
    for (ssize_t n; (n = read(slave_, buffer, sizeof buffer)) > 0;)
      left.append(buffer, static_cast<size_t>(n));
    return left;
  }

  // What the launcher wrote just before it ended may still wait in the pseudo-terminal.
  void drain() {
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  Clock::time_point started_;
  std::string output_;
  size_t seen_ = 0;
  std::optional<int> status_;
};

class TerminalProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("menu.def", testing_support::fixture_definition(false));
    dir_.write("menu.cfg", "Test menu\r\nC:\\MENU\r\n" + dir_.path() + "\r\nmenu\r\n" +
                               dir_.file("menu.def") + "\r\n");
  }
  testing_support::ScratchDir dir_;
};

constexpr const char* width_query = "\x1b[6n";
constexpr const char* keyboard_query = "\x1b[?u";
constexpr const char* attributes_query = "\x1b[>c";
constexpr const char* xterm_attributes = "\x1b[>41;379;0c";  // xterm, patch 379
constexpr const char* frame_bottom = "┗";           // the last piece of the first full frame
constexpr const char* wide_answer = "\x1b[2;3R";    // the probe took two columns: xterm -cjk_width
constexpr const char* narrow_answer = "\x1b[2;2R";  // one column; as bytes, also xterm's SHIFT+F3

enum class Answer { AtOnce, Late, Never };

// Start-up in all three cases: the first screen is up within the same short time, without
// waiting for an answer; an answer is taken whenever it comes (a late wide one redraws the slot
// numbers as circled numbers); it never reaches the program, as SHIFT+F3 or anything else.
TEST_F(TerminalProbe, TheFirstScreenNeverWaitsAndALateAnswerStillCounts) {
  for (Answer answer : {Answer::AtOnce, Answer::Late, Answer::Never}) {
    SCOPED_TRACE(static_cast<int>(answer));
    PtyLauncher launcher(dir_);
    ASSERT_TRUE(launcher.read_until(width_query, 5s).has_value());
    if (answer == Answer::AtOnce) launcher.send(narrow_answer);
    const std::optional<Clock::duration> first = launcher.read_until(frame_bottom, 5s);
    ASSERT_TRUE(first.has_value());
    // Generous for a loaded machine, yet far below any wait for an answer that does not come.
    EXPECT_LT(*first, 400ms);
    if (answer == Answer::Late) {
      launcher.send(wide_answer);
      EXPECT_TRUE(launcher.read_until("②", 2s).has_value()) << "the late answer did not redraw";
    }
    launcher.send("\x1b");
    EXPECT_EQ(launcher.wait_exit(3s), 1);
    // Narrow, or no answer: the slot numbers stay digits in all the run drew up to the ESC.
    if (answer != Answer::Late) {
      EXPECT_EQ(launcher.output().find("②"), std::string::npos);
    }
    const std::string trace = dir_.read("trace");
    EXPECT_EQ(trace.find("f3"), std::string::npos) << "an answer was taken as a key";
  }
}

// A terminal that answers the keyboard query gets flag 1 pushed, sends ESC as "CSI 27 u", which
// cancels without the escape delay (made long here), and has the flags popped on the way out.
TEST_F(TerminalProbe, KeyboardEnhancementIsTurnedOnAndOffAndEscNeedsNoDelay) {
  PtyLauncher launcher(dir_, {"ESCDELAY=3000"});
  ASSERT_TRUE(launcher.read_until(keyboard_query, 5s).has_value());
  launcher.send("\x1b[?0u");
  ASSERT_TRUE(launcher.read_until("\x1b[>1u", 2s).has_value());
  // The first screen never waits for the answer, so it may come before the flags or after them.
  ASSERT_TRUE(launcher.saw_or_reads(frame_bottom, 2s));
  const Clock::time_point sent = Clock::now();
  launcher.send("\x1b[27u");
  EXPECT_EQ(launcher.wait_exit(5s), 1);
  EXPECT_LT(Clock::now() - sent, 1500ms) << "ESC waited for the escape delay";
  const std::string& output = launcher.output();
  EXPECT_NE(output.rfind("\x1b[<u"), std::string::npos) << "the flags were not popped";
  EXPECT_GT(output.rfind("\x1b[<u"), output.rfind("\x1b[>1u"));
}

// With the colours settled by COLORTERM, the terminal database is read only after the first
// frame; a key sequence that only the database names must still be a key.
TEST_F(TerminalProbe, KeysTheTerminalDatabaseNamesCountWhenItIsReadAfterTheFirstFrame) {
  dir_.write("test.ti",
             "xterm-256color|terminal with a function key of its own,\n"
             "\tcolors#256, kf5=\\E[99~,\n");
  const std::string terminfo = dir_.file("terminfo");
  const std::string compile = "tic -o " + terminfo + " " + dir_.file("test.ti") + " 2>/dev/null";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "tic could not compile the entry";
  PtyLauncher launcher(dir_, {"TERMINFO=" + terminfo, "COLORTERM=truecolor"});
  ASSERT_TRUE(launcher.read_until(frame_bottom, 5s).has_value());
  launcher.send("\x1b[99~");
  const std::optional<int> code = launcher.wait_exit(5s);
  if (!code) launcher.send("\x1b");
  EXPECT_EQ(code, 0) << "F5 did not choose slot 5";
  EXPECT_NE(dir_.read("trace").find("f5"), std::string::npos);
}

// An early end (no configuration) comes before a terminal's answers may: the way out waits for
// them, so that none is left for the shell to echo or read. The peer answers only once it has
// seen the launcher's last screen, when the launcher is on its way out; or never, and then the
// way out waits no longer than a moment.
TEST(TerminalProbeExit, NoAnswerIsLeftInTheTerminalsInputAfterAnEarlyEnd) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "late answers" : "no answers");
    testing_support::ScratchDir dir;  // no menu.cfg: the run ends after its message
    PtyLauncher launcher(dir, {"TERM=xterm"});
    ASSERT_TRUE(launcher.read_until(attributes_query, 5s).has_value());
    ASSERT_TRUE(launcher.read_until(width_query, 5s).has_value());
    ASSERT_TRUE(launcher.read_until("ERR cfg read", 5s).has_value());
    const Clock::time_point seen = Clock::now();
    if (answers) launcher.send(std::string(xterm_attributes) + narrow_answer);
    EXPECT_EQ(launcher.wait_exit(5s), 1);
    if (!answers) {
      EXPECT_LT(Clock::now() - seen, 2s);  // bounded: 100 ms, on a loaded machine
    }
    EXPECT_EQ(launcher.input_left(), "");
  }
}

// Under TERM=xterm the terminal description counts 8 colours; a peer that answers as xterm gets
// the 256-colour picture (drawn again when the answer comes), one that answers nothing keeps
// the 8 colours.
TEST_F(TerminalProbe, XtermGets256ColoursUnderItsOwnTerm) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answers as xterm" : "answers nothing");
    PtyLauncher launcher(dir_, {"TERM=xterm"});
    ASSERT_TRUE(launcher.read_until(attributes_query, 5s).has_value());
    ASSERT_TRUE(launcher.read_until(width_query, 5s).has_value());
    if (answers) launcher.send(std::string(xterm_attributes) + narrow_answer);
    ASSERT_TRUE(launcher.read_until(frame_bottom, 5s).has_value());
    if (answers) {
      EXPECT_TRUE(launcher.saw_or_reads("48;5;", 2s)) << "no 256-colour background";
    } else {
      EXPECT_FALSE(launcher.read_until("8;5;", 300ms).has_value());
    }
    launcher.send("\x1b");
    EXPECT_EQ(launcher.wait_exit(3s), 1);
    const std::string& output = launcher.output();
    EXPECT_EQ(output.find("8;2;"), std::string::npos) << "direct colour for xterm";
    if (!answers) {
      EXPECT_EQ(output.find("8;5;"), std::string::npos);
      EXPECT_NE(output.find(";44m"), std::string::npos) << "no basic blue background";
    }
  }
}

}  // namespace
