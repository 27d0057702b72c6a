// The job's key waits and Ctrl+C: an interrupt that comes before PAUSE reaches its wait still
// ends it, and is not held until a key comes.
#include "batch/job_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace batch {
namespace {

using namespace std::chrono_literals;

// The exit status of a child that runs `body` with a pipe no one writes to as its input, or
// nothing when it had not ended within `bound` (it is killed then).
template <typename Body>
std::optional<int> in_child_without_input(Body body, std::chrono::seconds bound) {
  int never_written[2];
  if (pipe(never_written) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    dup2(never_written[0], STDIN_FILENO);
    _exit(body());
  }
  close(never_written[0]);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(never_written[1]);
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
  close(never_written[1]);
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

TEST(JobTerminalTest, ACtrlCJustBeforePauseWaitsEndsThePause) {
  const auto ended = in_child_without_input(
      [] {
        JobTerminal terminal;
        std::FILE* nowhere = std::fopen("/dev/null", "w");
        raise(SIGINT);  // as if typed while the prompt was being written
        return terminal.pause(nowhere) ? 1 : 0;
      },
      20s);
  ASSERT_TRUE(ended.has_value()) << "PAUSE still waited for a key after the Ctrl+C";
  EXPECT_EQ(*ended, 0) << "PAUSE ended as if a key had been pressed";
}

}  // namespace
}  // namespace batch
