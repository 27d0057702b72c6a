/*
 * Blocks the ending signals and later restores the saved mask; calls must alternate, starting with
 * true, because there is room for one saved mask.
 */
#include "host/common/signal_hold.h"

#include <cassert>
#include <csignal>

namespace host {
namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
sigset_t mask_before_hold;
bool held = false;

}  // namespace

void hold_ending_signals(bool holding) {
  assert(holding != held);
  held = holding;
  if (!holding) {
    sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
    return;
  }
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  // Saves the old mask while adding to it, so a signal that was already blocked before the hold
  // stays blocked after it.
  sigprocmask(SIG_BLOCK, &ending, &mask_before_hold);
}

}  // namespace host
