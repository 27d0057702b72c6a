/*
 * Splits command text into views, copying only where a std::string is returned. A Split or
 * IfLine::command points into the text passed in, so that text must outlive it. parse_if peels off
 * NOT, the test and its operand with repeated first_word calls, each working on the rest the one
 * before left. The two number readers share one digit fold and differ only in the step they give
 * it.
 */
#include "batch/command_line.h"

#include <cctype>

#include "batch/environment.h"
#include "batch/shell_text.h"

namespace batch {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_name_character(char c) {
  // isalnum may accept bytes above 0x7F in some locales; the second test keeps the answer ASCII in
  // any locale.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}
// What may end an internal command's name besides a blank.
bool is_delimiter(char c) {
  return std::string_view(".\\/:;,=+\"").find(c) != std::string_view::npos;
}
bool is_number(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The digits folded left to right by `step`; nothing when the text is not all digits.
template <typename Step>
std::optional<unsigned> fold_digits(std::string_view text, Step step) {
  // Empty text gives nothing here, not 0, because is_number refuses it.
  if (!is_number(text)) return std::nullopt;
  unsigned value = 0;
  for (char c : text) value = step(value, static_cast<unsigned>(c - '0'));
  return value;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

Split first_word(std::string_view text) {
  text = trim_blanks(text);
  size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return {text.substr(0, end), trim_blanks(text.substr(end))};
}

std::vector<std::string> argument_words(std::string_view text) {
  std::vector<std::string> found;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_argument_delimiter(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !is_argument_delimiter(text[at])) ++at;
    // Delimiters at the end of the text leave an empty run, which is not a word: "a,,b;" gives a
    // and b.
    if (at > start) found.emplace_back(text.substr(start, at - start));
  }
  return found;
}

std::optional<Split> internal_command_word(std::string_view line) {
  size_t end = 0;
  while (end < line.size() && is_name_character(line[end])) ++end;
  if (end == 0) return std::nullopt;
  // "cd\doc" passes, but a name that runs into another character, as in "my-tool", gives nothing.
  if (end < line.size() && !is_blank(line[end]) && !is_delimiter(line[end])) return std::nullopt;
  return Split{line.substr(0, end), line.substr(end)};
}

std::optional<unsigned> decimal_number(std::string_view text, unsigned ceiling) {
  return fold_digits(text, [ceiling](unsigned value, unsigned digit) {
    // The limit is tested before multiplying, so the product cannot overflow. With ceiling 255,
    // "256" reaches 25, which exceeds (255 - 6) / 10 = 24, and becomes 255. The subtraction needs
    // a ceiling of at least 9.
    return value > (ceiling - digit) / 10 ? ceiling : value * 10 + digit;
  });
}

std::optional<unsigned> decimal_byte(std::string_view text) {
  // Reducing at each step gives the same result as reducing at the end, without overflow: "300"
  // goes 3, 30, 44.
  return fold_digits(text,
                     [](unsigned value, unsigned digit) { return (value * 10 + digit) % 256; });
}

std::optional<IfLine> parse_if(std::string_view text) {
  IfLine line;
  std::string_view tested = trim_blanks(text);
  Split split = first_word(tested);
  if (equal_ignoring_case(split.word, "not")) {
    line.negate = true;
    tested = split.rest;
    split = first_word(tested);
  }
  if (equal_ignoring_case(split.word, "errorlevel") || equal_ignoring_case(split.word, "exist")) {
    line.test =
        equal_ignoring_case(split.word, "exist") ? IfLine::Test::Exist : IfLine::Test::Errorlevel;
    const Split operand = first_word(split.rest);
    if (operand.word.empty() || operand.rest.empty()) return std::nullopt;
    if (line.test == IfLine::Test::Errorlevel && !is_number(operand.word)) return std::nullopt;
    line.left = operand.word;
    line.command = operand.rest;
    return line;
  }
  // a==b, with or without blanks around the ==.
  const size_t equals = tested.find("==");
  if (equals == std::string_view::npos) return std::nullopt;
  const Split right = first_word(tested.substr(equals + 2));
  // The left string is all the text before the first "==", inner blanks included, while the right
  // one ends at a blank.
  line.left = trim_blanks(tested.substr(0, equals));
  line.right = right.word;
  line.command = right.rest;
  if (line.left.empty() || line.right.empty() || line.command.empty()) return std::nullopt;
  return line;
}

}  // namespace batch
