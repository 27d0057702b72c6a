/*
 * Runs TerminalInput on real pipes and checks what next_event() returns: decoded keys, an idle
 * event when the wait runs out, and Esc once the terminal is gone. The fixture supplies the hooks,
 * which count presents and resizes, translate keys and report a hang-up. A test writes bytes,
 * calls next_event() and then looks at the counters. The hooks capture the fixture, so an input
 * must not outlive it.
 */
#include "host/terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace host::terminal {
namespace {

using namespace std::chrono_literals;
using platform::InputEvent;
using platform::KeyName;

// A pipe stands in for the terminal, another for the resize signal.
class TerminalInputTest : public ::testing::Test {
 protected:
  TerminalInputTest() {
    EXPECT_EQ(pipe(terminal_), 0);
    EXPECT_EQ(pipe(resize_), 0);
  }
  ~TerminalInputTest() override {
    // hang_up() closes one end early and leaves -1 in its place; skipping negatives keeps that
    // number from being closed twice.
    for (int fd : {terminal_[0], terminal_[1], resize_[0], resize_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  TerminalInput make_input(Clock::duration second = 1s) {
    TerminalInput::Hooks hooks{
        [this] { ++presents_; },
        [this] {
          // Takes one byte for each resize written. A byte left in the pipe would keep it readable
          // and wake the next wait again.
          char byte;
          EXPECT_EQ(read(resize_[0], &byte, 1), 1);
          ++resizes_;
        },
        [second] { return second; },
        [this](const DecodedInput& input) -> std::optional<InputEvent> {
          if (input.kind != DecodedInput::Kind::Key || input.key.character == 'x')
            return std::nullopt;
          InputEvent event;
          event.kind = InputEvent::Kind::Key;
          event.key = input.key;
          return event;
        },
        [this] { return hung_up_.load(); }};
    return TerminalInput(terminal_[0], resize_[0], KeyDecoder(10ms), hooks);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(terminal_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    close(terminal_[1]);
    terminal_[1] = -1;
  }

  int terminal_[2] = {-1, -1};
  int resize_[2] = {-1, -1};
  // Atomic because the hang-up test sets it from a second thread while next_event() may be reading
  // it.
  std::atomic<bool> hung_up_ = false;
  int presents_ = 0;
  int resizes_ = 0;
};

KeyName name_of(const std::optional<InputEvent>& event) {
  EXPECT_TRUE(event.has_value());
  EXPECT_EQ(event->kind, InputEvent::Kind::Key);
  return event->key.name;
}

TEST_F(TerminalInputTest, KeysComeInOrderAfterTheScreenIsPresented) {
  TerminalInput input = make_input();
  // Four keys in one write: ESC [ A is Up, ESC O P is F1, then x, and a carriage return for Enter.
  type("\x1b[A\x1bOPx\r");
  EXPECT_EQ(name_of(input.next_event()), KeyName::Up);
  EXPECT_EQ(presents_, 1);
  EXPECT_EQ(name_of(input.next_event()), KeyName::F1);
  EXPECT_EQ(name_of(input.next_event()), KeyName::Enter);  // x was dropped by translate
  EXPECT_EQ(presents_, 1);                                 // queued keys need no new picture
}

TEST_F(TerminalInputTest, NothingToReadBlocksUntilTheNextSecond) {
  TerminalInput input = make_input(60ms);
  const auto start = Clock::now();
  const std::optional<InputEvent> event = input.next_event();
  const auto waited = Clock::now() - start;
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->kind, InputEvent::Kind::Idle);
  EXPECT_GE(waited, 60ms);
  EXPECT_LT(waited, 500ms);
}

TEST_F(TerminalInputTest, LoneEscArrivesAfterTheEscapeDelay) {
  // With 10 s to the next second, only the 10 ms escape delay can end the wait inside the 300 ms
  // bound.
  TerminalInput input = make_input(10s);
  type("\x1b");
  const auto start = Clock::now();
  EXPECT_EQ(name_of(input.next_event()), KeyName::Esc);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, 10ms);
  EXPECT_LT(waited, 300ms);
}

// Every key asked for after the end is a cancel, so that a key wait after a message ends too.
TEST_F(TerminalInputTest, ClosedTerminalCancelsAndKeepsCancelling) {
  TerminalInput input = make_input(10s);
  type("\x1b[B");
  // Bytes already in a pipe stay readable after its write end closes, so Down still comes before
  // the end of file turns into Esc.
  hang_up();
  EXPECT_EQ(name_of(input.next_event()), KeyName::Down);
  EXPECT_EQ(name_of(input.next_event()), KeyName::Esc);
  EXPECT_TRUE(input.gone());
  EXPECT_EQ(name_of(input.next_event()), KeyName::Esc);
  EXPECT_EQ(name_of(input.next_event()), KeyName::Esc);
}

// A hang-up noted by the signal handler wakes the wait (through the resize pipe) and cancels,
// although the terminal's own end of file has not come.
TEST_F(TerminalInputTest, AHangUpCancelsAtOnce) {
  TerminalInput input = make_input(10s);
  std::thread handler([this] {
    std::this_thread::sleep_for(50ms);
    // The flag is set before the byte is written, so the wait that the byte wakes already finds it
    // true.
    hung_up_ = true;
    EXPECT_EQ(write(resize_[1], "!", 1), 1);
  });
  const auto start = Clock::now();
  EXPECT_EQ(name_of(input.next_event()), KeyName::Esc);
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_TRUE(input.gone());
  handler.join();
}

TEST_F(TerminalInputTest, ResizeRedrawsAndKeepsWaiting) {
  TerminalInput input = make_input(80ms);
  ASSERT_EQ(write(resize_[1], "!", 1), 1);
  const std::optional<InputEvent> event = input.next_event();
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->kind, InputEvent::Kind::Idle);
  EXPECT_EQ(resizes_, 1);
  // One picture before the first wait and one after the resize; the idle event then comes from the
  // 80 ms running out.
  EXPECT_EQ(presents_, 2);
}

}  // namespace
}  // namespace host::terminal
