// The pieces of a batch line the end-to-end table reaches only in part: percent expansion's odd
// cases, the command word of an internal command, and the forms of IF.
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include "batch/environment.h"
#include "batch/expansion.h"

namespace batch {
namespace {

TEST(Expansion, OddPercentSigns) {
  char path[] = "PATH=/bin";
  char home[] = "Home=/home/me";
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
    EXPECT_EQ(expand_percent(c.line, arguments, environment), c.expanded);
  }
}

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
    ASSERT_EQ(split.has_value(), c.word != nullptr);
    if (split) {
      EXPECT_EQ(split->word, c.word);
      EXPECT_EQ(split->rest, c.rest);
    }
  }
}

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
