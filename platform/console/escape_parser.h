// Splits a console byte stream into what a console driver acts on: printable characters (one
// byte, or a Shift_JIS pair for a two-column character), control codes, and control sequences
// ESC [ [marker] params final (ECMA-48 5.4). It is fed one byte at a time and holds a cut pair or
// an unfinished sequence between calls. Malformed and over-long sequences are dropped silently.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "text/sjis.h"

namespace platform {

// A control sequence: ESC [ marker params final.
struct EscapeToken {
  static constexpr int kMaxParams = 16;

  uint8_t marker = 0;                    // private marker '<', '=', '>' or '?', else 0
  uint8_t final_byte = 0;                // the byte that ends it, 0x40-0x7E
  int param_count = 0;                   // parameters given, empty ones included
  std::array<int, kMaxParams> params{};  // -1 for a parameter left empty; past param_count unset

  // The parameter at index, or fallback when it is absent or empty.
  int param(int index, int fallback) const {
    if (index < 0 || index >= param_count || params[index] < 0) return fallback;
    return params[index];
  }
};

// What the parser hands on, in the order the stream completes it. A character or a control is
// handed on as it is, with no token built and copied for it: nearly every byte a console gets is
// a character or part of a sequence.
class EscapeHandler {
 public:
  // A character: width 1 for a single byte, width 2 for a Shift_JIS pair (lead << 8 | trail).
  virtual void print(int width, uint16_t code) = 0;
  virtual void control(uint8_t code) = 0;
  // Valid during the call only.
  virtual void sequence(const EscapeToken& token) = 0;

 protected:
  ~EscapeHandler() = default;
};

class EscapeParser {
 public:
  // Hands what the byte completes to the handler: at most a lead byte that it cannot trail and
  // then the byte itself.
  void feed(uint8_t byte, EscapeHandler& handler);
  // A Shift_JIS lead byte waits for its trail byte.
  bool lead_pending() const { return state_ == State::Lead; }
  // Nothing waits: the next byte starts afresh.
  bool in_ground() const { return state_ == State::Ground; }
  // Forgets a waiting lead byte: it will pair with nothing and show nothing.
  void drop_lead() {
    if (state_ == State::Lead) state_ = State::Ground;
  }

  // The shortcuts below each take one kind of byte exactly as feed() would and return false (or
  // nothing), taking nothing, for any other: a console offers them each byte first. Nearly every
  // byte a program writes that is no plain character is one of theirs, and they complete nothing
  // that a handler must hear of, or hand back what it completes. Inline for that reason.

  // A byte that opens what later bytes complete: a Shift_JIS lead byte or ESC in Ground, and the
  // '[' after ESC.
  bool take_opening(uint8_t byte) {
    if (state_ == State::Ground) {
      if (byte == kEsc) {
        state_ = State::Escape;
      } else if (text::sjis_is_lead(byte)) {
        state_ = State::Lead;
        lead_ = byte;
      } else {
        return false;
      }
      return true;
    }
    if (state_ != State::Escape || byte != '[') return false;
    begin_sequence();
    return true;
  }
  // A digit or a ';' among the parameters of a sequence.
  bool take_parameter(uint8_t byte) {
    if (!reading_sequence() || length_ >= kMaxSequenceLength) return false;
    if (byte >= '0' && byte <= '9') {
      if (csi_.param_count == 0) csi_.params[csi_.param_count++] = -1;
      add_to_last_param(byte - '0');
    } else if (byte == ';' && csi_.param_count > 0 && csi_.param_count < EscapeToken::kMaxParams) {
      csi_.params[csi_.param_count++] = -1;
    } else {
      return false;
    }
    ++length_;
    state_ = State::CsiParam;
    return true;
  }
  // The final byte of a sequence: returns the finished sequence for the caller to run, valid
  // until the next byte; nullptr for any other byte.
  const EscapeToken* take_final(uint8_t byte) {
    if (!reading_sequence() || byte < 0x40 || byte > 0x7E) return nullptr;
    state_ = State::Ground;
    csi_.final_byte = byte;
    return &csi_;
  }
  // Takes the trail byte of a waiting lead byte, as feed() would, and returns the pair (lead << 8
  // | trail) for the caller to print; returns 0, taking nothing, when no lead byte waits or the
  // byte cannot trail it.
  uint16_t take_trail(uint8_t byte) {
    if (state_ != State::Lead || !text::sjis_is_trail(byte)) return 0;
    state_ = State::Ground;
    return static_cast<uint16_t>(lead_ << 8 | byte);
  }

 private:
  enum class State : uint8_t { Ground, Lead, Escape, CsiEntry, CsiParam, CsiIgnore };
  static constexpr int kMaxSequenceLength = 64;  // bytes after ESC [, the final byte not counted
  static constexpr int kMaxParamValue = 65535;   // larger numbers saturate
  static constexpr uint8_t kEsc = 0x1B;

  // After ESC [, before the final byte, and not being ignored.
  bool reading_sequence() const { return state_ == State::CsiEntry || state_ == State::CsiParam; }
  void begin_sequence() {
    state_ = State::CsiEntry;
    csi_.marker = 0;
    csi_.param_count = 0;
    length_ = 0;
  }

  void add_to_last_param(int digit) {
    int& value = csi_.params[csi_.param_count - 1];
    value = std::min(std::max(value, 0) * 10 + digit, kMaxParamValue);
  }

  void take_ground(uint8_t byte, EscapeHandler& handler);
  void take_csi(uint8_t byte, EscapeHandler& handler);
  void add_digit(int digit);
  void next_param();

  State state_ = State::Ground;
  uint8_t lead_ = 0;
  int length_ = 0;  // bytes of the sequence after ESC [
  EscapeToken csi_;
};

// A console driver's table entry: the handler of a control code (marker 0, key the code) or of
// a control sequence (its private marker and final byte).
template <class Driver>
struct EscapeRoute {
  uint8_t marker;
  uint8_t key;
  void (Driver::*handler)(const EscapeToken&);
};

// Runs the handler the table names for marker and key, with the token; what no entry names is
// ignored.
template <class Driver>
void route(Driver& driver, std::span<const EscapeRoute<Driver>> table, uint8_t marker, uint8_t key,
           const EscapeToken& token) {
  for (const EscapeRoute<Driver>& entry : table) {
    if (entry.marker == marker && entry.key == key) return (driver.*entry.handler)(token);
  }
}

}  // namespace platform
