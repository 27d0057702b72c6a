// Splitting a batch command line as DOS's command interpreter does: words separated by blanks,
// the command word of an internal command ended by a delimiter as well ("cd\", "echo."), and the
// parts of an IF.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.h"

namespace batch {

std::string_view trim_blanks(std::string_view text);
// The first word (up to a blank) and what follows it, leading blanks removed from both.
struct Split {
  std::string_view word;
  std::string_view rest;
};
Split first_word(std::string_view text);
// A batch file's arguments and FOR's set: words separated by blanks, ",", ";" and "=", as DOS
// separates them.
std::vector<std::string> argument_words(std::string_view text);
// Command words, labels and variable names are ASCII and their case does not count.
using text::equal_ignoring_case;

// "echo." gives {"echo", "."}, "cd\doc" {"cd", "\doc"}, "echo hi" {"echo", " hi"}: the letters
// and digits that begin the line, and the rest as it stands. Nothing when the line does not
// begin with a name followed by the end, a blank or a delimiter.
std::optional<Split> internal_command_word(std::string_view line);

// A run of decimal digits as a number no larger than `ceiling` (a larger one is `ceiling`, so
// that no count of digits overflows); nothing when the text is not all digits.
std::optional<unsigned> decimal_number(std::string_view text, unsigned ceiling);
// A run of decimal digits modulo 256, as an exit status keeps it; nothing when not all digits.
std::optional<unsigned> decimal_byte(std::string_view text);

// IF [NOT] ERRORLEVEL n | EXIST path | a==b, then the command.
struct IfLine {
  enum class Test { Errorlevel, Exist, Equal };
  bool negate = false;
  Test test = Test::Equal;
  std::string left;   // the number, the path, or the left string
  std::string right;  // the right string of ==
  std::string_view command;
};
// Nothing when the line is not one of these forms (a number that is not one, no ==, no command).
std::optional<IfLine> parse_if(std::string_view text);

}  // namespace batch
