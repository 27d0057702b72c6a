// Tokens are split off one at a time; the prefixed forms ("mouse:", "tick:", ...) are a table of
// parsers, and anything else must be a key.
#include "host/headless/script.h"

#include <charconv>
#include <optional>

#include "platform/devices/civil_time.h"
#include "platform/devices/clock.h"
#include "text/ascii.h"

namespace host {
namespace {

using platform::InputEvent;
using platform::KeyEvent;
using platform::KeyName;
using Steps = std::vector<ScriptStep>;

struct NamedKey {
  std::string_view name;
  KeyName key;
};

// Every name here has at least two characters, so none can hide a single-character key, although
// plain_key tries the names first.
constexpr NamedKey kNamedKeys[] = {
    {"esc", KeyName::Esc},      {"enter", KeyName::Enter}, {"up", KeyName::Up},
    {"down", KeyName::Down},    {"left", KeyName::Left},   {"right", KeyName::Right},
    {"f1", KeyName::F1},        {"f2", KeyName::F2},       {"f3", KeyName::F3},
    {"f4", KeyName::F4},        {"f5", KeyName::F5},       {"f6", KeyName::F6},
    {"f7", KeyName::F7},        {"f8", KeyName::F8},       {"f9", KeyName::F9},
    {"f10", KeyName::F10},      {"space", KeyName::Space}, {"tab", KeyName::Tab},
    {"bs", KeyName::Backspace},
};

constexpr int kAllButtons = 3;  // bit 0 left, bit 1 right

// The range takes in tab, line feed, vertical tab, form feed and carriage return, so a script with
// CRLF line ends splits into the same tokens.
bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

using text::equal_ignoring_case;

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

// A named key or a printable character.
std::optional<KeyEvent> plain_key(std::string_view token) {
  for (const NamedKey& named : kNamedKeys) {
    if (equal_ignoring_case(token, named.name)) return KeyEvent{.name = named.key};
  }
  // A byte above 0x7F fails whether char is signed (it is negative, so below the space) or
  // unsigned (it is above '~'). The empty token, as left by a bare "shift+", fails on its size.
  if (token.size() != 1 || token[0] <= ' ' || token[0] > '~') return std::nullopt;
  const char c = token[0];
  // Only an upper-case letter sets shift by itself: "B" gives character 'B' with shift, "!" gives
  // '!' without it.
  return KeyEvent{.character = static_cast<uint8_t>(c), .shift = text::is_ascii_upper(c)};
}

std::optional<KeyEvent> key(std::string_view token) {
  constexpr std::string_view kShift = "shift+";
  constexpr std::string_view kCtrl = "ctrl+";
  // The rest goes to plain_key, not back to key, so modifiers do not combine: "shift+ctrl+x"
  // leaves "ctrl+x", which is neither a name nor one character. Only the flag is changed, so
  // "shift+b" stays character 'b' with shift set.
  if (starts_with_ignoring_case(token, kShift)) {
    std::optional<KeyEvent> shifted = plain_key(token.substr(kShift.size()));
    if (shifted) shifted->shift = true;
    return shifted;
  }
  if (starts_with_ignoring_case(token, kCtrl)) {
    const std::string_view letter = token.substr(kCtrl.size());
    if (letter.size() != 1 || !text::is_ascii_letter(letter[0])) return std::nullopt;
    // The letter is folded to lower case, so ctrl+X and ctrl+x give the same event, and shift
    // stays clear.
    return KeyEvent{.character = static_cast<uint8_t>(text::ascii_lower(letter[0])), .ctrl = true};
  }
  return plain_key(token);
}

// A decimal number of digits only (no sign, no blanks).
template <typename T>
std::optional<T> number(std::string_view text) {
  // from_chars would accept a leading minus, so the first character is checked beforehand. Callers
  // may rely on the result not being negative.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: the error catches a value too large for T, the end pointer catches
  // trailing characters as in "12a".
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Exactly `count` comma-separated numbers.
std::optional<std::vector<int>> numbers(std::string_view text, size_t count) {
  std::vector<int> values;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // At the last field comma is npos, and the huge count is cut by substr to what is left. An
    // empty field fails in number, so "1,,2" and "1,2," are refused. For "10,20" the fields start
    // at 0 and 3.
    const std::optional<int> value = number<int>(text.substr(start, comma - start));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

InputEvent event_of(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

InputEvent mouse_event(int x, int y, int buttons) {
  InputEvent event = event_of(InputEvent::Kind::Mouse);
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  return event;
}

bool parse_mouse(std::string_view argument, Steps& steps) {
  const auto values = numbers(argument, 3);
  // Only the upper bound is tested because number lets no negative value through; buttons are thus
  // 0 to 3.
  if (!values || (*values)[2] > kAllButtons) return false;
  steps.emplace_back(mouse_event((*values)[0], (*values)[1], (*values)[2]));
  return true;
}

bool parse_click(std::string_view argument, Steps& steps) {
  const auto values = numbers(argument, 2);
  if (!values) return false;
  // The press and the release are separate steps at the same point, so the program gets the button
  // going down before it gets it going up.
  steps.emplace_back(mouse_event((*values)[0], (*values)[1], 1));
  steps.emplace_back(mouse_event((*values)[0], (*values)[1], 0));
  return true;
}

bool parse_tick(std::string_view argument, Steps& steps) {
  // No move can take the clock further than across all the years it shows.
  const std::optional<long> seconds = number<long>(argument);
  const long span = static_cast<long>(platform::clock_span_seconds());
  if (!seconds || *seconds > span || *seconds < -span) return false;
  InputEvent tick = event_of(InputEvent::Kind::AdvanceClock);
  tick.seconds = *seconds;
  steps.emplace_back(tick);
  return true;
}

bool parse_at(std::string_view argument, Steps& steps) {
  const std::optional<platform::CivilTime> time = platform::parse_civil_time(argument);
  if (!time) return false;
  InputEvent set = event_of(InputEvent::Kind::SetClock);
  set.time = *time;
  steps.emplace_back(set);
  return true;
}

// The path is the rest of the token with its case kept. It cannot hold white space, which ends a
// token, but a '#' inside it is kept, since a comment starts only where a token would.
bool parse_snap(std::string_view argument, Steps& steps) {
  if (argument.empty()) return false;
  steps.emplace_back(Snap{std::string(argument)});
  return true;
}

// A parser gets the text after the prefix. It appends its steps only once the whole argument has
// been accepted, so one that returns false leaves steps as it was.
struct Form {
  std::string_view prefix;
  bool (*parse)(std::string_view argument, Steps& steps);
};

constexpr Form kForms[] = {
    {"mouse:", parse_mouse}, {"click:", parse_click}, {"tick:", parse_tick},
    {"at:", parse_at},       {"snap:", parse_snap},
};

bool parse_token(std::string_view token, Steps& steps) {
  for (const Form& form : kForms) {
    if (starts_with_ignoring_case(token, form.prefix)) {
      // A matching prefix settles the matter: "mouse:5" fails here and is not tried as a key. A
      // lone ":" matches no prefix and is still the key of that character.
      return form.parse(token.substr(form.prefix.size()), steps);
    }
  }
  const std::optional<KeyEvent> pressed = key(token);
  if (!pressed) return false;
  InputEvent press = event_of(InputEvent::Kind::Key);
  press.key = *pressed;
  steps.emplace_back(press);
  return true;
}

// The next token of `rest`, skipping white space and comments; empty at the end.
std::string_view next_token(std::string_view& rest) {
  // Goes round again after each comment, because blank space or another comment may follow it. The
  // line feed that ends a comment stays in rest and is skipped as white space in the next round.
  for (;;) {
    size_t start = 0;
    while (start < rest.size() && is_space(rest[start])) ++start;
    rest.remove_prefix(start);
    if (rest.empty() || rest[0] != '#') break;
    const size_t line_end = rest.find('\n');
    rest.remove_prefix(line_end == std::string_view::npos ? rest.size() : line_end);
  }
  // Here rest is empty or starts with a character that is not white space, so an empty token can
  // only mean the end of the script; parse_script's loop relies on that.
  size_t end = 0;
  while (end < rest.size() && !is_space(rest[end])) ++end;
  const std::string_view token = rest.substr(0, end);
  rest.remove_prefix(end);
  return token;
}

}  // namespace

std::variant<std::vector<ScriptStep>, std::string> parse_script(std::string_view text) {
  Steps steps;
  for (std::string_view token = next_token(text); !token.empty(); token = next_token(text)) {
    if (!parse_token(token, steps)) {
      // The first bad token ends the parse and the steps gathered so far are dropped, so a caller
      // gets either the whole script or only a message.
      return "KOYOMI_INPUT token does not parse: " + std::string(token);
    }
  }
  return steps;
}

}  // namespace host
