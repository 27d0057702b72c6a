// The host's side of the emulated machine's input: a source of events that the machine takes one
// at a time, each time the program polls the keyboard and finds no key waiting (or waits for one).
#pragma once
#include <optional>

#include "platform/devices/civil_time.h"
#include "platform/devices/keys.h"

namespace platform {

struct InputEvent {
  enum class Kind {
    Key,           // key: pressed, and waiting until the program reads it
    Mouse,         // x, y, buttons: the pointer is at pixel (x, y) with these buttons down
    AdvanceClock,  // seconds: the clock moves on
    SetClock,      // time: the clock is set
    Idle,          // nothing happened before the host stopped waiting (the next second came)
  };
  Kind kind = Kind::Idle;
  KeyEvent key;
  int x = 0, y = 0, buttons = 0;  // buttons: bit 0 left, bit 1 right
  long seconds = 0;
  CivilTime time;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next event; std::nullopt when there will never be another (a script used up, a closed
  // terminal). May block: a live host waits here for input or the next second.
  virtual std::optional<InputEvent> next_event() = 0;
};

// Thrown out of the program's run when it asks for input that will never come.
struct InputExhausted {};

// Thrown out of the program's run by the DOS exit service; the host ends with this code.
struct ProgramExit {
  int code = 0;
};

}  // namespace platform
