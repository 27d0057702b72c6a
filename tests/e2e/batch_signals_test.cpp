// koyomi-batch and the signals that end it or that it finds ignored: the terminal's modes come
// back before the runner ends by the signal, and a signal ignored at start stays ignored for
// the commands it runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/test_support.h"
#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

struct EndingCase {
  const char* name;
  const char* job;      // the batch file's lines, for printf
  const char* waiting;  // what shows once the runner waits with echo and line editing off
  bool interrupt;       // Ctrl+C first, to bring up the question
  int signal;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchEndingSignalTest : public testing::TestWithParam<EndingCase> {};

TEST_P(BatchEndingSignalTest, TheModesComeBackAndTheRunnerEndsByTheSignal) {
  SKIP_WITHOUT_TMUX();
  const EndingCase& c = GetParam();
  PaneOptions options = sized(80, 24);
  options.as_a_job = true;  // Ctrl+C reaches the runner's group only, as from a shell
  options.command =
      std::string("printf '") + c.job + "' > job.bat; exec " + KOYOMI_BATCH_BINARY + " job";
  TmuxPane pane(options);
  if (c.interrupt) {
    ASSERT_TRUE(pane.wait_for_text("started")) << pane.stderr_text();
    pane.keys({"C-c"});
  }
  ASSERT_TRUE(pane.wait_for_text(c.waiting)) << pane.stderr_text();
  ASSERT_EQ(kill(pane.launcher_pid(), c.signal), 0);
  EXPECT_EQ(pane.wait_exit(), 128 + c.signal);
  EXPECT_TRUE(pane.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchEndingSignalTest,
    testing::Values(EndingCase{"TermDuringPause", "@echo off\\r\\npause\\r\\n", "Press any key",
                               false, SIGTERM},
                    EndingCase{"HangUpDuringPause", "@echo off\\r\\npause\\r\\n", "Press any key",
                               false, SIGHUP},
                    EndingCase{"TermDuringTheQuestion",
                               "@echo off\\r\\nsh -c \"echo started; exec sleep 30\"\\r\\n",
                               "Terminate batch job (Y/N)?", true, SIGTERM}),
    [](const auto& info) { return std::string(info.param.name); });

// What a command the runner starts finds ignored, from the kernel's own account of it.
unsigned long ignored_mask(const std::string& status_line) {
  const size_t colon = status_line.find(':');
  return colon == std::string::npos ? 0 : std::stoul(status_line.substr(colon + 1), nullptr, 16);
}

TEST(BatchSignals, ASignalIgnoredAtStartStaysIgnoredForTheCommandsItRuns) {
  testing_support::ScratchDir dir;
  dir.write("job.bat", "@grep SigIgn /proc/self/status\r\n");
  const struct {
    const char* ignore;  // the trap of the shell that starts the runner
    unsigned long bits;  // 1 << (signal - 1)
    bool ignored;
  } cases[] = {
      {"INT", 1ul << (SIGINT - 1), true},    {"HUP", 1ul << (SIGHUP - 1), true},
      {"TERM", 1ul << (SIGTERM - 1), true},  {"PIPE", 1ul << (SIGPIPE - 1), true},
      {"USR1", 1ul << (SIGPIPE - 1), false}, {"USR1", 1ul << (SIGINT - 1), false},
      {"USR1", 1ul << (SIGHUP - 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ignore) + " " + std::to_string(c.bits));
    const testing_support::RunResult run = testing_support::run_binary(
        "/bin/sh",
        {"-c", std::string("trap '' ") + c.ignore + "; exec \"$0\" job", KOYOMI_BATCH_BINARY}, {},
        dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_EQ(run.stdout_text.rfind("SigIgn:", 0), 0u) << run.stdout_text;
    EXPECT_EQ((ignored_mask(run.stdout_text) & c.bits) != 0, c.ignored) << run.stdout_text;
  }
}

}  // namespace
}  // namespace terminal_e2e
