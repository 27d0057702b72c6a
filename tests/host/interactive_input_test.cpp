/*
 * Drives InteractiveInput's event loop from a scripted list of waits. next_event() hands out a
 * queued event if there is one; otherwise it presents the picture and calls wait_until with a
 * deadline, and that wait may queue events, run out of time or close the input. The tests count
 * presents and waits to pin this order down.
 */
#include "host/common/interactive_input.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;
using platform::InputEvent;

// The wait is the rest of the second plus 1 ms, so that it ends past the tick: at 50 hundredths,
// 1000 - 500 + 1 = 501 ms.
TEST(UntilNextSecond, WakesJustAfterTheClockTicks) {
  const std::pair<int, HostClock::duration> cases[] = {
      {0, 1001ms}, {1, 991ms}, {50, 501ms}, {99, 11ms}};
  for (const auto& [hundredths, expected] : cases) {
    SCOPED_TRACE(hundredths);
    EXPECT_EQ(until_next_second(platform::ClockReading{{}, hundredths}), expected);
  }
}

InputEvent key(char c) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key.character = c;
  return event;
}

// A host whose waits are a list: each wait queues its events (none: it sleeps to the deadline),
// and a wait past the list's end closes the input.
class ListedInput final : public InteractiveInput {
 public:
  // presents gets its zero only after the base constructor returns, so the callback must not run
  // before then.
  explicit ListedInput(std::vector<std::vector<InputEvent>> waits, HostClock::duration second)
      : InteractiveInput([this] { ++presents; }, [second] { return second; }),
        waits_(std::move(waits)) {}

  int presents = 0;
  int wait_calls = 0;

 private:
  void wait_until(HostClock::time_point deadline) override {
    // The closing wait is counted too: a list of one wait ends with wait_calls at 2.
    const size_t index = static_cast<size_t>(wait_calls++);
    if (index >= waits_.size()) return close();
    if (waits_[index].empty()) std::this_thread::sleep_until(deadline);
    for (const InputEvent& event : waits_[index]) queue(event);
  }

  std::vector<std::vector<InputEvent>> waits_;
};

TEST(InteractiveInput, PresentsBeforeEachWaitAndDrainsWhatCameIn) {
  ListedInput input({{key('a'), key('b')}, {key('c')}}, 1s);
  EXPECT_EQ(input.next_event()->key.character, 'a');
  EXPECT_EQ(input.next_event()->key.character, 'b');  // queued: no new wait, no new picture
  EXPECT_EQ(input.presents, 1);
  EXPECT_EQ(input.next_event()->key.character, 'c');
  EXPECT_EQ(input.presents, 2);
  EXPECT_EQ(input.wait_calls, 2);
}

TEST(InteractiveInput, TheClocksNextSecondEndsAWaitAsIdle) {
  ListedInput input({{}, {key('a')}}, 30ms);
  const auto start = HostClock::now();
  // The empty wait queues nothing, so reaching the deadline is what produces the Idle event.
  const std::optional<InputEvent> idle = input.next_event();
  ASSERT_TRUE(idle.has_value());
  EXPECT_EQ(idle->kind, InputEvent::Kind::Idle);
  EXPECT_GE(HostClock::now() - start, 30ms);
  EXPECT_EQ(input.next_event()->key.character, 'a');
}

TEST(InteractiveInput, AfterCloseNothingMoreComes) {
  ListedInput input({{key('a')}}, 1s);
  EXPECT_EQ(input.next_event()->key.character, 'a');
  const std::optional<InputEvent> last = input.next_event();  // the wait closes the input
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->kind, InputEvent::Kind::Idle);
  EXPECT_TRUE(input.closed());
  // Once closed, the input answers without waiting again, which the unchanged count below
  // confirms.
  EXPECT_FALSE(input.next_event().has_value());
  EXPECT_EQ(input.wait_calls, 2);
}

}  // namespace
}  // namespace host
