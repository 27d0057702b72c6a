// Splits a console byte stream into what a console driver acts on: printable characters (one
// byte, or a Shift_JIS pair for a two-column character), control codes, and control sequences
// ESC [ [marker] params final (ECMA-48 5.4). It is fed one byte at a time and holds a cut pair or
// an unfinished sequence between calls. Malformed and over-long sequences are dropped silently.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct EscapeToken {
  enum class Kind : uint8_t { Print, PrintDouble, Control, Csi };
  static constexpr int kMaxParams = 16;

  Kind kind = Kind::Print;
  uint16_t code = 0;                     // Print, Control: the byte; PrintDouble: lead << 8 | trail
  uint8_t marker = 0;                    // Csi: private marker '<', '=', '>' or '?', else 0
  uint8_t final_byte = 0;                // Csi
  int param_count = 0;                   // Csi: parameters given, empty ones included
  std::array<int, kMaxParams> params{};  // -1 for a parameter left empty

  // The parameter at index, or fallback when it is absent or empty.
  int param(int index, int fallback) const;
};

// One byte completes at most two tokens: a lead byte that the byte cannot trail, then the byte.
struct EscapeTokens {
  std::array<EscapeToken, 2> items;
  int count = 0;
  const EscapeToken* begin() const { return items.data(); }
  const EscapeToken* end() const { return items.data() + count; }
};

class EscapeParser {
 public:
  // The tokens the byte completed, valid until the next call. A character's or a control's
  // token carries no parameters (its param_count is 0).
  const EscapeTokens& feed(uint8_t byte);
  // A Shift_JIS lead byte waits for its trail byte.
  bool lead_pending() const { return state_ == State::Lead; }
  // Nothing waits: the next byte starts afresh.
  bool in_ground() const { return state_ == State::Ground; }
  // Forgets a waiting lead byte: it will pair with nothing and show nothing.
  void drop_lead() {
    if (state_ == State::Lead) state_ = State::Ground;
  }

 private:
  enum class State : uint8_t { Ground, Lead, Escape, CsiEntry, CsiParam, CsiIgnore };

  void take(uint8_t byte, EscapeTokens& out);
  void take_ground(uint8_t byte, EscapeTokens& out);
  void take_csi(uint8_t byte, EscapeTokens& out);
  void add_digit(int digit);
  void next_param();

  State state_ = State::Ground;
  uint8_t lead_ = 0;
  int length_ = 0;  // bytes of the sequence after ESC [
  EscapeToken csi_;
  EscapeTokens tokens_;
};

// A console driver's table entry: the handler of a control code (marker 0, key the code) or of
// a control sequence (its private marker and final byte).
template <class Driver>
struct EscapeRoute {
  uint8_t marker;
  uint8_t key;
  void (Driver::*handler)(const EscapeToken&);
};

// Hands a token to a driver: characters to print(width, code), controls and sequences to the
// handler their table names; what no table names is ignored.
template <class Driver>
void route_token(Driver& driver, const EscapeToken& token,
                 std::span<const EscapeRoute<Driver>> controls,
                 std::span<const EscapeRoute<Driver>> sequences) {
  auto run = [&](std::span<const EscapeRoute<Driver>> table, uint8_t marker, uint8_t key) {
    for (const EscapeRoute<Driver>& route : table) {
      if (route.marker == marker && route.key == key) return (driver.*route.handler)(token);
    }
  };
  switch (token.kind) {
    case EscapeToken::Kind::Print:
      return driver.print(1, token.code);
    case EscapeToken::Kind::PrintDouble:
      return driver.print(2, token.code);
    case EscapeToken::Kind::Control:
      return run(controls, 0, static_cast<uint8_t>(token.code));
    case EscapeToken::Kind::Csi:
      return run(sequences, token.marker, token.final_byte);
  }
}

}  // namespace platform
