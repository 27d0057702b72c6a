// Bytes from the terminal as keys, mouse reports and the terminal's answers to queries.
//
// The decoder keeps the bytes of a sequence that has not ended yet. A lone ESC is the ESC key
// only once the escape delay has passed without a further byte; an ESC followed at once by
// another key is an ALT combination and is dropped, as is any sequence that names no key here.
// Two ESC bytes together are two presses of ESC, unless a sequence follows them (rxvt's ALT
// with a cursor key). A cursor position report on a row other than the first ("CSI r ; c R")
// a keyboard-flags answer ("CSI ? flags u") and a secondary device attributes answer
// ("CSI > terminal ; version ; rom c") are answers, never keys: a modified F3 is "CSI 1 ; m R".
// Time comes in as an argument, so the delay can be driven by a fake clock.
//
// Call order: feed() with each read and the time it was read; when deadline() is set and has
// passed without more input, expire().
#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/mouse_decoder.h"
#include "platform/devices/keys.h"

namespace host::terminal {

using Clock = std::chrono::steady_clock;

// The terminal's answer to a query the host wrote.
struct TerminalReport {
  enum class Kind { CursorPosition, KeyboardFlags, SecondaryAttributes };
  Kind kind = Kind::CursorPosition;
  int row = 0;  // 1-based, for a cursor position
  int column = 0;
  int flags = 0;     // for keyboard flags
  int terminal = 0;  // for secondary attributes: the terminal's kind and version
  int version = 0;
  bool operator==(const TerminalReport&) const = default;
};

struct DecodedInput {
  enum class Kind { Key, Mouse, Report };
  Kind kind = Kind::Key;
  platform::KeyEvent key;
  MouseReport mouse;
  TerminalReport report;
  bool operator==(const DecodedInput&) const = default;
};

// Further sequences the terminal's own description names (terminfo), checked before the
// built-in tables.
using ExtraSequences = std::map<std::string, platform::KeyEvent>;

class KeyDecoder {
 public:
  explicit KeyDecoder(std::chrono::milliseconds escape_delay, ExtraSequences extra = {});

  // More sequences of the terminal's own, as they become known.
  void add_sequences(const ExtraSequences& extra) { extra_.insert(extra.begin(), extra.end()); }

  std::vector<DecodedInput> feed(std::string_view bytes, Clock::time_point now);
  // When what is pending is to be decided; nothing when nothing is pending.
  std::optional<Clock::time_point> deadline() const;
  // Decides what is pending once the deadline has passed: a lone ESC is the ESC key, an
  // unfinished sequence is dropped.
  std::vector<DecodedInput> expire(Clock::time_point now);
  bool pending() const { return !buffer_.empty(); }

 private:
  struct Piece {
    size_t length = 0;  // 0: the bytes so far do not finish a piece
    std::optional<DecodedInput> input;
  };
  Piece next_piece(std::string_view bytes) const;
  Piece escape_piece(std::string_view bytes) const;
  Piece csi_piece(std::string_view bytes) const;
  Piece ss3_piece(std::string_view bytes) const;
  std::optional<DecodedInput> extra_key(std::string_view sequence) const;

  std::chrono::milliseconds escape_delay_;
  ExtraSequences extra_;
  std::string buffer_;
  Clock::time_point last_byte_{};
};

// The escape delay: ESCDELAY in milliseconds when the user set it to a positive number, else 25.
std::chrono::milliseconds escape_delay_from(const char* escdelay);

}  // namespace host::terminal
