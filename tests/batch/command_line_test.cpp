// The pieces of a batch line the end-to-end table reaches only in part: percent expansion's odd
// cases, the command word of an internal command, and the forms of IF.
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include "batch/environment.h"
#include "batch/expansion.h"

namespace batch {
namespace {

// Arguments count from %0, the batch file's own name. One that was not given expands to nothing
// but keeps the blanks around it, so "%1 %2 %0" yields "one  menu" with two blanks. %home% finds
// the entry spelled Home, as names match in any case.
TEST(Expansion, OddPercentSigns) {
  char path[] = "PATH=/bin";
  char home[] = "Home=/home/me";
  // The null pointer ends the list, as in a host environ array.
  char* entries[] = {path, home, nullptr};
  const Environment environment = Environment::from(entries);
  const std::vector<std::string> arguments = {"menu", "one"};
  const struct {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"%1 %2 %0", "one  menu"}, {"%home%%PATH%", "/home/me/bin"},
      {"100%", "100"},        // a last lone % is dropped
      {"50% off", "50 off"},  // one that opens no variable too
      {"%%1 %%%", "%1 %"},    // %% first
      {"%unset%x", "x"},         {"%1%1", "oneone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The bound of 100 is wider than any line here, so it plays no part in these results.
    EXPECT_EQ(expand_percent(c.line, arguments, environment, 100), c.expanded);
  }
}

// The bound holds for the expanded line, whatever made it long: plain text, a variable or an
// argument; %% shrinks a line, so a long one may still fit.
TEST(Expansion, StopsOnceTheLineOutgrowsItsBound) {
  // Ten characters, so %V%%V% fills the bound of 20 exactly and one more "!" breaks it. Five times
  // the argument abcde makes 25 and fails too. A line past the bound gives no value at all, not a
  // shortened one.
  char value[] = "V=0123456789";
  char* entries[] = {value, nullptr};
  const Environment environment = Environment::from(entries);
  const std::vector<std::string> arguments = {"menu", "abcde"};
  const struct {
    std::string line;
    std::optional<std::string> expanded;
  } cases[] = {
      {std::string(20, 'x'), std::string(20, 'x')},
      {std::string(21, 'x'), std::nullopt},
      {"%V%%V%", "01234567890123456789"},
      {"%V%%V%!", std::nullopt},
      {"%1%1%1%1%1", std::nullopt},
      {std::string(40, '%'), std::string(20, '%')},
      {"%V%" + std::string(100000, 'y'), std::nullopt},
  };
  for (const auto& c : cases) {
    // Cut to 30 characters, as one of the lines is over 100,000 long.
    SCOPED_TRACE(c.line.substr(0, 30));
    EXPECT_EQ(expand_percent(c.line, arguments, environment, 20), c.expanded);
  }
}

// The two parsers treat large values differently: decimal_number stops at its limit, while
// decimal_byte keeps the remainder modulo 256. So 257 gives 256 from the first and 1 from the
// second. An empty text, a sign or a stray letter gives no value from either.
TEST(CommandLine, NumbersOfAnyLengthParseWithoutOverflow) {
  const struct {
    const char* text;
    std::optional<unsigned> number;  // at most 256
    std::optional<unsigned> byte;
  } cases[] = {
      {"0", 0, 0},
      {"255", 255, 255},
      {"256", 256, 0},
      {"257", 256, 1},
      {"4294967296", 256, 0},
      {"4294967297", 256, 1},
      {"000000000000000000000000000000000007", 7, 7},
      {"99999999999999999999999999999999999999", 256, 255},  // 10^38 - 1 = 255 mod 256
      {"", std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {"1x", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decimal_number(c.text, 256), c.number);
    EXPECT_EQ(decimal_byte(c.text), c.byte);
  }
}

// The delimiter stays at the front of the rest, so "cd..", once split, still carries "..". The
// split goes by form alone: "setup.sh" yields setup, which is no internal command, so a caller
// still has to look the word up. "ls-l" has no word because a hyphen is not a delimiter, and
// "./run" because nothing comes before the dot.
TEST(CommandLine, TheCommandWordEndsAtADelimiter) {
  const struct {
    const char* line;
    const char* word;  // nullptr: no internal command word
    const char* rest;
  } cases[] = {
      {"echo.", "echo", "."},     {"cd\\doc", "cd", "\\doc"},  {"cd..", "cd", ".."},
      {"echo hi", "echo", " hi"}, {"set", "set", ""},          {"setup.sh", "setup", ".sh"},
      {"ls-l", nullptr, nullptr}, {"./run", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<Split> split = internal_command_word(c.line);
    // An ASSERT, because the comparisons below make sense only when both sides agree on whether
    // there is a word.
    ASSERT_EQ(split.has_value(), c.word != nullptr);
    if (split) {
      EXPECT_EQ(split->word, c.word);
      EXPECT_EQ(split->rest, c.rest);
    }
  }
}

// Operands come back as text, so %1 is still unexpanded and quotes still belong to it: that is how
// "" can be a valid right side while a bare "==b" has no left side and fails. ERRORLEVEL takes
// digits only, and each form needs a command after it.
TEST(CommandLine, TheFormsOfIf) {
  using Test = IfLine::Test;
  const struct {
    const char* text;
    bool parses;
    bool negate = false;
    Test test = Test::Equal;
    const char* left = "";
    const char* right = "";
    const char* command = "";
  } cases[] = {
      {"errorlevel 1 goto end", true, false, Test::Errorlevel, "1", "", "goto end"},
      {"NOT ERRORLEVEL 10 echo low", true, true, Test::Errorlevel, "10", "", "echo low"},
      {"exist C:\\MENU\\NUL cd \\MENU", true, false, Test::Exist, "C:\\MENU\\NUL", "", "cd \\MENU"},
      {"\"%1\"==\"\" goto none", true, false, Test::Equal, "\"%1\"", "\"\"", "goto none"},
      {"not a == b echo differ", true, true, Test::Equal, "a", "b", "echo differ"},
      {"errorlevel x echo", false},
      {"errorlevel 1", false},  // no command
      {"a=b echo", false},
      {"==b echo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<IfLine> line = parse_if(c.text);
    ASSERT_EQ(line.has_value(), c.parses);
    // A rejected line has no fields to compare, so its row gives just the text and false.
    if (!line) continue;
    EXPECT_EQ(line->negate, c.negate);
    EXPECT_EQ(line->test, c.test);
    EXPECT_EQ(line->left, c.left);
    EXPECT_EQ(line->right, c.right);
    EXPECT_EQ(line->command, c.command);
  }
}

}  // namespace
}  // namespace batch
