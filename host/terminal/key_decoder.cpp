/*
 * Cuts a stream of terminal bytes into pieces and turns each into a key press, a mouse report, a
 * terminal answer or nothing. feed() appends to buffer_ and asks next_piece() for one piece at a
 * time; the ESC, CSI and SS3 helpers behind it look at the front of the buffer without changing
 * it. A piece of length 0 means wait for more bytes, while a positive length without input means
 * drop them, so an unknown sequence does not leak its letters as typed keys. What is still waiting
 * is settled by expire() once the delay after the last read has passed.
 */
#include "host/terminal/key_decoder.h"

#include <charconv>
#include <cstdlib>

#include "host/terminal/key_sequences.h"

namespace host::terminal {
namespace {

using platform::KeyEvent;
using platform::KeyName;

constexpr char kEsc = '\x1b';
// An unfinished control sequence longer than this is dropped, so that a stream without a final
// byte cannot keep the buffer growing.
constexpr size_t kLongestSequence = 64;
constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

// The cast matters where char is signed: 0x81 would be -127 there and fail the test for a UTF-8
// continuation byte.
bool in_range(char c, int low, int high) {
  const auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}
bool is_parameter(char c) {
  return in_range(c, 0x30, 0x3F);
}
bool is_intermediate(char c) {
  return in_range(c, 0x20, 0x2F);
}
bool is_final(char c) {
  return in_range(c, 0x40, 0x7E);
}
bool is_digit(char c) {
  return in_range(c, '0', '9');
}

// A missing key stays missing: the caller still consumes the bytes but reports nothing for them.
std::optional<DecodedInput> key_input(std::optional<KeyEvent> key) {
  if (!key) return std::nullopt;
  return DecodedInput{DecodedInput::Kind::Key, *key, {}, {}};
}

std::optional<DecodedInput> mouse_input(std::optional<MouseReport> report) {
  if (!report) return std::nullopt;
  return DecodedInput{DecodedInput::Kind::Mouse, {}, *report, {}};
}

DecodedInput report_input(TerminalReport report) {
  return DecodedInput{DecodedInput::Kind::Report, {}, {}, report};
}

// A control sequence cut into its parts (ECMA-48 5.4): parameter bytes, intermediate bytes and
// the final byte. rxvt ends its shifted function keys in '$', an intermediate byte.
struct ControlSequence {
  // Unfinished means that further bytes may complete the sequence; the other two states come with
  // the length to consume.
  enum class State { Unfinished, Broken, Complete };
  State state = State::Unfinished;
  size_t length = 0;
  std::string_view parameters;
  std::string_view intermediates;
  char final_byte = 0;
};

// False for empty text, so a '$' straight after "ESC [" is not taken for a key's ending.
bool all_digits(std::string_view text) {
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return !text.empty();
}

// Bytes that cannot belong to a control sequence: the first `length` are dropped.
ControlSequence broken(size_t length) {
  ControlSequence seq;
  seq.state = ControlSequence::State::Broken;
  seq.length = length;
  return seq;
}

// Expects "ESC [" at the front, hence the start at 2. "ESC [ 1 ; 5 A" gives the parameters "1;5",
// the final byte 'A' and the length 6. The views point into `bytes`, so they must be used before
// feed() erases the piece.
ControlSequence scan_control_sequence(std::string_view bytes) {
  ControlSequence seq;
  size_t i = 2;
  while (i < bytes.size() && is_parameter(bytes[i])) ++i;
  seq.parameters = bytes.substr(2, i - 2);
  // '$' lies in the intermediate range, so scanning on would wait for another byte. After plain
  // digits, as in "CSI 23 $", it is the final byte; in "CSI ? 1 $ y" the '?' keeps it an
  // intermediate.
  const bool rxvt_shift = i < bytes.size() && bytes[i] == '$' && all_digits(seq.parameters);
  const size_t intermediates_start = i;
  while (!rxvt_shift && i < bytes.size() && is_intermediate(bytes[i])) ++i;
  seq.intermediates = bytes.substr(intermediates_start, i - intermediates_start);
  if (i >= bytes.size()) {
    if (bytes.size() > kLongestSequence) return broken(bytes.size());
    return seq;
  }
  // The offending byte is not counted, so it is decoded afresh: an ESC that cuts a sequence short
  // starts the next one. At least the two bytes of "ESC [" go, so feed() makes progress.
  if (!rxvt_shift && !is_final(bytes[i])) return broken(i);
  seq.state = ControlSequence::State::Complete;
  seq.final_byte = bytes[i];
  seq.length = i + 1;
  return seq;
}

// The numbers of "n;m;...": missing ones are 0; nothing when a parameter is not a number.
std::optional<std::vector<int>> numbers_of(std::string_view parameters) {
  // The result has at least one element, which is why callers read numbers[0] unchecked: no
  // parameters give {0}, and "5;" gives {5, 0}. A number too large for int fails like a
  // non-number.
  std::vector<int> numbers;
  while (true) {
    const size_t end = std::min(parameters.find(';'), parameters.size());
    int value = 0;
    if (end > 0) {
      auto [rest, error] = std::from_chars(parameters.data(), parameters.data() + end, value);
      if (error != std::errc() || rest != parameters.data() + end) return std::nullopt;
    }
    numbers.push_back(value);
    if (end == parameters.size()) return numbers;
    parameters.remove_prefix(end + 1);
  }
}

std::optional<KeyEvent> with_modifiers(std::optional<KeyEvent> key, int modifier) {
  if (!key || !apply_xterm_modifiers(*key, modifier)) return std::nullopt;
  return key;
}

// An explicit 0 counts as left out, so "CSI 1 ; 0 A" gets the modifier 1, which stands for none.
int parameter(const std::vector<int>& numbers, size_t index, int missing) {
  return index < numbers.size() && numbers[index] != 0 ? numbers[index] : missing;
}

// "CSI n ~" and rxvt's "$" (SHIFT), "^" (CTRL) and "@" (CTRL+SHIFT) endings, xterm's
// "CSI 27 ; m ; code ~".
std::optional<KeyEvent> numbered_key(const std::vector<int>& numbers, char final_byte) {
  // Here the modifier comes second and the key's code third: "CSI 27 ; 5 ; 99 ~" is 'c' with CTRL.
  if (final_byte == '~' && numbers.size() >= 3 && numbers[0] == 27) {
    return with_modifiers(code_point_key(numbers[2]), numbers[1]);
  }
  std::optional<KeyEvent> key = with_modifiers(tilde_key(numbers[0]), parameter(numbers, 1, 1));
  // The ending adds to what the table says: 23 is already SHIFT+F1, so "CSI 23 ^" becomes
  // CTRL+SHIFT+F1.
  if (key && (final_byte == '$' || final_byte == '@')) key->shift = true;
  if (key && (final_byte == '^' || final_byte == '@')) key->ctrl = true;
  return key;
}

// "CSI ? flags u": the keyboard flags now in force.
std::optional<DecodedInput> keyboard_flags(std::string_view parameters) {
  const std::optional<std::vector<int>> numbers = numbers_of(parameters);
  if (!numbers || numbers->size() != 1) return std::nullopt;
  TerminalReport report;
  report.kind = TerminalReport::Kind::KeyboardFlags;
  report.flags = (*numbers)[0];
  return report_input(report);
}

// "CSI > terminal ; version ; rom c": which terminal this is, as it says itself.
std::optional<DecodedInput> secondary_attributes(std::string_view parameters) {
  const std::optional<std::vector<int>> numbers = numbers_of(parameters);
  if (!numbers || numbers->size() < 2) return std::nullopt;
  TerminalReport report;
  report.kind = TerminalReport::Kind::SecondaryAttributes;
  report.terminal = (*numbers)[0];
  report.version = (*numbers)[1];
  return report_input(report);
}

// A modified F3 has the same shape: "CSI 1 ; 2 R" is SHIFT+F3, while "CSI 24 ; 80 R" is a
// position. An answer from row 1 would be read as a key.
bool is_cursor_position(const std::vector<int>& numbers, char final_byte) {
  return final_byte == 'R' && numbers.size() == 2 && numbers[0] > 1 && numbers[1] >= 1;
}

// The prefixes '<', '?' and '>' are parameter bytes themselves, so they are tested before the
// numbers are read. '?' or '>' with another final byte fails in numbers_of() and the sequence is
// dropped.
std::optional<DecodedInput> meaning_of(const ControlSequence& seq) {
  if (!seq.parameters.empty() && seq.parameters[0] == '<') {
    return mouse_input(parse_sgr_mouse(seq.parameters.substr(1), seq.final_byte));
  }
  if (!seq.intermediates.empty()) return std::nullopt;
  if (!seq.parameters.empty() && seq.parameters[0] == '?' && seq.final_byte == 'u') {
    return keyboard_flags(seq.parameters.substr(1));
  }
  if (!seq.parameters.empty() && seq.parameters[0] == '>' && seq.final_byte == 'c') {
    return secondary_attributes(seq.parameters.substr(1));
  }
  const std::optional<std::vector<int>> numbers = numbers_of(seq.parameters);
  if (!numbers) return std::nullopt;
  if (is_cursor_position(*numbers, seq.final_byte)) {
    TerminalReport report;
    report.row = (*numbers)[0];
    report.column = (*numbers)[1];
    return report_input(report);
  }
  switch (seq.final_byte) {
    case '~':
    case '$':
    case '^':
    case '@':
      return key_input(numbered_key(*numbers, seq.final_byte));
    case 'u':
      return key_input(with_modifiers(code_point_key((*numbers)[0]), parameter(*numbers, 1, 1)));
    default:
      // The first number is ignored and the second is the modifier: "CSI 1 ; 5 A" is CTRL+Up, a
      // bare "CSI A" is Up.
      return key_input(with_modifiers(csi_letter_key(seq.final_byte), parameter(*numbers, 1, 1)));
  }
}

// Bytes of one UTF-8 character from its first byte; 1 for a byte that starts none.
size_t utf8_length(unsigned char lead) {
  // 0x80 to 0xBF only continue a character, and 0xC0, 0xC1 and 0xF5 upwards do not occur in UTF-8,
  // so each of these is skipped as a single byte.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

KeyDecoder::KeyDecoder(std::chrono::milliseconds escape_delay, ExtraSequences extra)
    : escape_delay_(escape_delay), extra_(std::move(extra)) {}

std::vector<DecodedInput> KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
  std::vector<DecodedInput> decoded;
  // An empty read leaves last_byte_ alone, so it does not put off the deadline.
  if (bytes.empty()) return decoded;
  buffer_.append(bytes);
  last_byte_ = now;
  while (!buffer_.empty()) {
    const Piece piece = next_piece(buffer_);
    // The rest stays in buffer_ and is scanned again from its start when more bytes arrive.
    if (piece.length == 0) break;
    if (piece.input) decoded.push_back(*piece.input);
    buffer_.erase(0, piece.length);
  }
  return decoded;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return last_byte_ + escape_delay_;
}

// A call before the deadline changes nothing. From then on the buffer is emptied whatever it
// holds, so half a sequence cannot swallow the next key.
std::vector<DecodedInput> KeyDecoder::expire(Clock::time_point now) {
  std::vector<DecodedInput> decoded;
  if (buffer_.empty() || now < last_byte_ + escape_delay_) return decoded;
  // ESC bytes alone are as many presses of ESC.
  if (buffer_.find_first_not_of(kEsc) == std::string::npos) {
    for (size_t i = 0; i < buffer_.size(); ++i)
      decoded.push_back(*key_input(KeyEvent{KeyName::Esc}));
  }
  buffer_.clear();
  return decoded;
}

// Expects at least one byte, which feed() and escape_piece() make sure of.
KeyDecoder::Piece KeyDecoder::next_piece(std::string_view bytes) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == kEsc) return escape_piece(bytes);
  if (lead < 0x80) return {1, key_input(byte_key(lead))};
  // Characters beyond ASCII have no key on the emulated keyboards: skip the whole character.
  const size_t length = utf8_length(lead);
  // A wrong continuation byte costs the lead alone, so a key after a cut-off character still
  // counts: 0xE3 followed by 'a' drops 0xE3 and then gives 'a'.
  for (size_t i = 1; i < length && i < bytes.size(); ++i) {
    if (!in_range(bytes[i], 0x80, 0xBF)) return {1, std::nullopt};
  }
  return {bytes.size() < length ? 0 : length, std::nullopt};
}

// A lone ESC is left pending, since it could still begin a sequence.
KeyDecoder::Piece KeyDecoder::escape_piece(std::string_view bytes) const {
  if (bytes.size() < 2) return {};
  if (bytes[1] == '[') return csi_piece(bytes);
  if (bytes[1] == 'O') return ss3_piece(bytes);
  if (bytes[1] == kEsc) {
    // ESC ESC: ALT with a sequence when one follows, else a press of ESC and what comes next.
    if (bytes.size() < 3) return {};
    if (bytes[2] != '[' && bytes[2] != 'O') return {1, key_input(KeyEvent{KeyName::Esc})};
  }
  // ALT with a key: the key is read whole and the combination dropped.
  const Piece inner = next_piece(bytes.substr(1));
  if (inner.length == 0) return {};
  // The added 1 is the leading ESC: "ESC ESC [ A" has an inner length of 3 and drops 4 bytes.
  return {inner.length + 1, std::nullopt};
}

KeyDecoder::Piece KeyDecoder::csi_piece(std::string_view bytes) const {
  if (bytes.size() < 3) return {};
  // '[' and 'M' are final bytes themselves, so these two forms are taken before the scan, which
  // would stop there and leave the bytes after them to be read as typed keys.
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return {};
    return {4, key_input(linux_console_key(bytes[3]))};
  }
  if (bytes[2] == 'M') {
    if (bytes.size() < 6) return {};
    return {6, mouse_input(parse_x10_mouse(bytes.substr(3, 3)))};
  }
  const ControlSequence seq = scan_control_sequence(bytes);
  switch (seq.state) {
    case ControlSequence::State::Unfinished:
      return {};
    case ControlSequence::State::Broken:
      return {seq.length, std::nullopt};
    case ControlSequence::State::Complete:
      break;
  }
  if (auto extra = extra_key(bytes.substr(0, seq.length))) return {seq.length, extra};
  return {seq.length, meaning_of(seq)};
}

// "SS3 [modifier] final", as in "ESC O P" and the older modified "ESC O 2 P".
KeyDecoder::Piece KeyDecoder::ss3_piece(std::string_view bytes) const {
  size_t i = 2;
  while (i < bytes.size() && is_digit(bytes[i])) ++i;
  if (i >= bytes.size()) return {};
  if (!is_final(bytes[i])) return {i, std::nullopt};
  const size_t length = i + 1;
  if (auto extra = extra_key(bytes.substr(0, length))) return {length, extra};
  // "ESC O 2 P" has the modifier 2 and is SHIFT+F1; without digits it is 1, no modifier.
  const int modifier = i > 2 ? std::atoi(std::string(bytes.substr(2, i - 2)).c_str()) : 1;
  return {length, key_input(with_modifiers(ss3_key(bytes[i]), modifier))};
}

// Matches the whole sequence, ESC included. It is asked about complete CSI and SS3 sequences, so
// an entry of another form is not found.
std::optional<DecodedInput> KeyDecoder::extra_key(std::string_view sequence) const {
  auto found = extra_.find(std::string(sequence));
  if (found == extra_.end()) return std::nullopt;
  return key_input(found->second);
}

std::chrono::milliseconds escape_delay_from(const char* escdelay) {
  if (escdelay == nullptr) return kDefaultEscapeDelay;
  char* end = nullptr;
  const long value = std::strtol(escdelay, &end, 10);
  // Trailing text voids the value: "50" gives 50 ms, "50ms" the default.
  if (end == escdelay || *end != '\0' || value <= 0) return kDefaultEscapeDelay;
  // The cap of ten seconds also catches the largest long, which strtol returns on overflow.
  return std::chrono::milliseconds(std::min(value, 10000L));
}

}  // namespace host::terminal
