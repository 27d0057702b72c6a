// States: Ground (plain bytes), Lead (a Shift_JIS lead byte waits for its trail), Escape (after
// ESC), CsiEntry / CsiParam (inside ESC [ ...), CsiIgnore (a sequence too long or malformed, eaten
// up to its final byte). A byte that cannot continue the current state ends it and is then taken
// afresh from Ground, so a cut character or a broken sequence never swallows what follows.
#include "platform/console/escape_parser.h"

namespace platform {
namespace {

constexpr bool is_control(uint8_t b) {
  return b < 0x20 || b == 0x7F;
}
constexpr bool is_final(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
constexpr bool is_marker(uint8_t b) {
  return b >= 0x3C && b <= 0x3F;
}
constexpr bool is_digit(uint8_t b) {
  return b >= '0' && b <= '9';
}
// Bytes that may stand inside a sequence before its final byte (parameters, intermediates).
constexpr bool is_sequence_body(uint8_t b) {
  return b >= 0x20 && b <= 0x3F;
}

}  // namespace

void EscapeParser::feed(uint8_t byte, EscapeHandler& handler) {
  switch (state_) {
    case State::Ground:
      take_ground(byte, handler);
      return;
    case State::Lead:
      if (const uint16_t pair = take_trail(byte)) return handler.print(2, pair);
      state_ = State::Ground;
      handler.print(1, lead_);
      take_ground(byte, handler);
      return;
    case State::Escape:
      if (byte == '[') {
        begin_sequence();
      } else if (byte != kEsc) {
        state_ = State::Ground;  // ESC and this byte are dropped together
      }
      return;
    default:
      take_csi(byte, handler);
  }
}

void EscapeParser::take_ground(uint8_t byte, EscapeHandler& handler) {
  if (byte == kEsc) {
    state_ = State::Escape;
  } else if (is_control(byte)) {
    handler.control(byte);
  } else if (text::sjis_is_lead(byte)) {
    state_ = State::Lead;
    lead_ = byte;
  } else {
    handler.print(1, byte);
  }
}

void EscapeParser::take_csi(uint8_t byte, EscapeHandler& handler) {
  if (is_final(byte)) {
    const bool complete = state_ != State::CsiIgnore;
    state_ = State::Ground;
    if (complete) {
      csi_.final_byte = byte;
      handler.sequence(csi_);
    }
    return;
  }
  if (!is_sequence_body(byte)) {
    state_ = State::Ground;  // a control code or a high byte breaks the sequence off
    take_ground(byte, handler);
    return;
  }
  if (++length_ > kMaxSequenceLength) state_ = State::CsiIgnore;
  if (state_ == State::CsiIgnore) return;
  if (is_digit(byte)) {
    add_digit(byte - '0');
  } else if (byte == ';') {
    next_param();
  } else if (state_ == State::CsiEntry && is_marker(byte)) {
    csi_.marker = byte;
  } else {
    state_ = State::CsiIgnore;  // intermediates, ':' or a misplaced marker: not ours to read
  }
  if (state_ == State::CsiEntry) state_ = State::CsiParam;
}

void EscapeParser::add_digit(int digit) {
  if (csi_.param_count == 0) csi_.params[csi_.param_count++] = -1;
  add_to_last_param(digit);
}

void EscapeParser::next_param() {
  if (csi_.param_count == 0) csi_.params[csi_.param_count++] = -1;
  if (csi_.param_count == EscapeToken::kMaxParams) {
    state_ = State::CsiIgnore;
    return;
  }
  csi_.params[csi_.param_count++] = -1;
}

}  // namespace platform
