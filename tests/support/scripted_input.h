// An input source that hands out a list of events and counts how many were taken, and the
// events the tests feed it.
#pragma once
#include <deque>
#include <vector>

#include "platform/machine/input.h"

namespace testing_support {

// Events leave in the order they came in, those of the constructor first and pushed ones behind
// them. More can be pushed after the queue has run dry.
class ScriptedInput final : public platform::InputSource {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<platform::InputEvent> events)
      : events_(events.begin(), events.end()) {}
  void push(const platform::InputEvent& event) { events_.push_back(event); }
  // Returns nullopt when nothing is waiting, and such a call leaves the count of taken events as
  // it was.
  std::optional<platform::InputEvent> next_event() override {
    if (events_.empty()) return std::nullopt;
    platform::InputEvent event = events_.front();
    events_.pop_front();
    ++taken_;
    return event;
  }
  int taken() const { return taken_; }
  size_t pending() const { return events_.size(); }

 private:
  std::deque<platform::InputEvent> events_;
  int taken_ = 0;
};

inline platform::InputEvent key_event(platform::KeyName name, bool shift = false) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::Key;
  e.key = {name, 0, shift, false};
  return e;
}
// A capital letter implies shift, as on a keyboard: 'A' sets it without being asked, 'a' only when
// the caller passes it. The cast keeps bytes from 0x80 up positive, so '\xB1' is stored as 177 and
// not as a negative number.
inline platform::InputEvent char_event(char c, bool shift = false, bool ctrl = false) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::Key;
  e.key = {platform::KeyName::Character, static_cast<uint8_t>(c), shift || (c >= 'A' && c <= 'Z'),
           ctrl};
  return e;
}
inline platform::InputEvent mouse_event(int x, int y, int buttons) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::Mouse;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  return e;
}
// Carries a span of seconds, where set_clock_event carries a complete date and time.
inline platform::InputEvent tick_event(long seconds) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::AdvanceClock;
  e.seconds = seconds;
  return e;
}
inline platform::InputEvent set_clock_event(const platform::CivilTime& t) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::SetClock;
  e.time = t;
  return e;
}
inline platform::InputEvent idle_event() {
  return {};
}

}  // namespace testing_support
