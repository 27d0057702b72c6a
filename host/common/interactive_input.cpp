/*
 * Hands out queued events; when none is left it presents the screen once, then sleeps in the
 * derived host's wait_until() until an event, a close or the next clock second.
 */
#include "host/common/interactive_input.h"

namespace host {

HostClock::duration until_next_second(const platform::ClockReading& reading) {
  // At 37 hundredths this gives 63 * 10 + 1 = 631 ms; the extra millisecond lands the wake-up past
  // the second's edge.
  return std::chrono::milliseconds((100 - reading.hundredths) * 10 + 1);
}

InteractiveInput::InteractiveInput(std::function<void()> present,
                                   std::function<HostClock::duration()> until_next_second)
    : present_(std::move(present)), until_next_second_(std::move(until_next_second)) {}

std::optional<platform::InputEvent> InteractiveInput::next_event() {
  if (queue_.empty()) {
    if (closed_) return std::nullopt;
    present_();
    if (!wait_for_input()) return platform::InputEvent{};  // Idle
  }
  platform::InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

bool InteractiveInput::wait_for_input() {
  const HostClock::time_point next_second = HostClock::now() + until_next_second_();
  while (queue_.empty()) {
    wait_until(next_second);
    // An early return of wait_until() goes round again with the same deadline, and an event that
    // arrived in time wins over both the close and the deadline.
    if (queue_.empty() && (closed_ || HostClock::now() >= next_second)) return false;
  }
  return true;
}

}  // namespace host
