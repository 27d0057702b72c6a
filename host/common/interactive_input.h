// The input source of an interactive host, the part every such host shares.
//
// The program polls without pause; each poll that finds no event queued lands here. Before
// waiting, the screen is brought up to date (`present`). Then the host waits, without spinning,
// until it has queued an event or the machine clock reaches its next second, which returns Idle
// so that the program's pass updates the clock: an idle second costs one wake-up. After close()
// the queued events drain and then none come.
//
// A host derives from it and implements wait_until() over its own event source (a terminal's
// file descriptors, a window system's queue), queuing what the machine should see.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/devices/clock.h"
#include "platform/machine/input.h"

namespace host {

using HostClock = std::chrono::steady_clock;

// Until just after the machine clock's next second, from its hundredths.
HostClock::duration until_next_second(const platform::ClockReading& reading);

class InteractiveInput : public platform::InputSource {
 public:
  std::optional<platform::InputEvent> next_event() final;
  bool closed() const { return closed_; }

 protected:
  InteractiveInput(std::function<void()> present,
                   std::function<HostClock::duration()> until_next_second);

  // Waits at most until `deadline` (it may return earlier) and queues what came in.
  virtual void wait_until(HostClock::time_point deadline) = 0;
  void queue(const platform::InputEvent& event) { queue_.push_back(event); }
  // No input will come again: what is queued still drains.
  void close() { closed_ = true; }

 private:
  // Blocks until an event is queued (true) or the machine clock's next second (false).
  bool wait_for_input();

  std::function<void()> present_;
  std::function<HostClock::duration()> until_next_second_;
  std::deque<platform::InputEvent> queue_;
  bool closed_ = false;
};

}  // namespace host
