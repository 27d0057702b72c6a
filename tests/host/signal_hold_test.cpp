#include "host/common/signal_hold.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

volatile sig_atomic_t endings = 0;
void count_ending(int) {
  endings = endings + 1;
}

// SIGHUP, SIGINT and SIGTERM that come during the hold arrive when it is given back, and the
// signal mask is again what it was.
TEST(SignalHold, EndingSignalsWaitForTheHoldsEnd) {
  const int signals[] = {SIGHUP, SIGINT, SIGTERM};
  struct sigaction action {};
  struct sigaction previous[3];
  action.sa_handler = count_ending;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &action, &previous[i]);
  sigset_t before;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  endings = 0;
  host::hold_ending_signals(true);
  for (int signal_number : signals) raise(signal_number);
  EXPECT_EQ(endings, 0);
  host::hold_ending_signals(false);
  EXPECT_EQ(endings, 3);
  sigset_t after;
  sigprocmask(SIG_SETMASK, nullptr, &after);
  for (int signal_number : signals) {
    EXPECT_EQ(sigismember(&after, signal_number), sigismember(&before, signal_number));
  }
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous[i], nullptr);
}

}  // namespace
