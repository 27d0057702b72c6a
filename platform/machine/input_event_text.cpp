/*
 * Builds the text of an input event from a word for its kind and then its values; key events go
 * through key_event_text, which puts the modifiers in front of the key. Machine::pump_input sends
 * the result to the trace.
 */
#include "platform/machine/input_event_text.h"

#include <array>
#include <cstdio>

#include "text/ascii.h"

namespace platform {
namespace {

// Indexed by KeyName; Character is spelled by its character.
constexpr std::array<const char*, 21> kKeyNames = {
    "",   "esc", "enter", "keypad_enter", "up", "down", "left", "right", "f1",  "f2", "f3",
    "f4", "f5",  "f6",    "f7",           "f8", "f9",   "f10",  "space", "tab", "bs",
};
// Catches a KeyName added before Backspace without its text here, but not two entries in the wrong
// order.
static_assert(kKeyNames.size() == static_cast<size_t>(KeyName::Backspace) + 1);

std::string civil_time_text(const CivilTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace

std::string key_event_text(const KeyEvent& key) {
  const bool character = key.name == KeyName::Character;
  std::string text;
  if (key.ctrl) text += "ctrl+";
  // A capital already implies SHIFT: 'B' with shift gives "B", while '1' with shift gives
  // "shift+1".
  if (key.shift && !(character && text::is_ascii_upper(key.character))) text += "shift+";
  if (character) return text + static_cast<char>(key.character);
  return text + kKeyNames[static_cast<size_t>(key.name)];
}

std::string input_event_text(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      return "key " + key_event_text(event.key);
    case InputEvent::Kind::Mouse:
      return "mouse " + std::to_string(event.x) + "," + std::to_string(event.y) + "," +
             std::to_string(event.buttons);
    case InputEvent::Kind::AdvanceClock:
      return "tick " + std::to_string(event.seconds);
    case InputEvent::Kind::SetClock:
      return "at " + civil_time_text(event.time);
    case InputEvent::Kind::Idle:
      return "idle";
  }
  // Reached only by a kind outside the enumerators, as each of them returns above.
  return "?";
}

}  // namespace platform
