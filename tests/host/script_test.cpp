/*
 * Checks parse_script(), which turns a text of tokens into a list of ScriptSteps or into a
 * message. describe() flattens a step to a string, so lists of expected and parsed steps compare
 * directly and a mismatch prints readably. steps_of() chains parsing and describing for scripts
 * that must parse, while key() builds the expected string of a key press through the same
 * describe(). The test for bad tokens calls parse_script() itself, since there the message is the
 * result it wants.
 */
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using platform::InputEvent;
using platform::KeyEvent;
using platform::KeyName;
using Kind = InputEvent::Kind;

// One step in a comparable text form.
std::string describe(const ScriptStep& step) {
  if (const auto* snap = std::get_if<Snap>(&step)) return "snap " + snap->path;
  const auto& e = std::get<InputEvent>(step);
  switch (e.kind) {
    case Kind::Key:
      // A key that carries no character shows '_' in its place, so Esc and F1 differ here by the
      // number of their name alone.
      return "key " + std::to_string(static_cast<int>(e.key.name)) + " '" +
             std::string(1, static_cast<char>(e.key.character ? e.key.character : '_')) + "'" +
             (e.key.shift ? " shift" : "") + (e.key.ctrl ? " ctrl" : "");
    case Kind::Mouse:
      return "mouse " + std::to_string(e.x) + "," + std::to_string(e.y) + "," +
             std::to_string(e.buttons);
    case Kind::AdvanceClock:
      return "tick " + std::to_string(e.seconds);
    case Kind::SetClock:
      return "at " + std::to_string(e.time.year) + "-" + std::to_string(e.time.month) + "-" +
             std::to_string(e.time.day) + " " + std::to_string(e.time.hour) + ":" +
             std::to_string(e.time.minute) + ":" + std::to_string(e.time.second);
    case Kind::Idle:
      return "idle";
  }
  // No expected list holds this text, so an event kind without a case above makes the comparison
  // fail.
  return "?";
}

// A script that does not parse is reported here, so the empty list returned then cannot pass for a
// script without steps.
std::vector<std::string> steps_of(const std::string& script) {
  auto parsed = parse_script(script);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << "does not parse: " << *problem;
    return {};
  }
  std::vector<std::string> described;
  for (const ScriptStep& step : std::get<std::vector<ScriptStep>>(parsed)) {
    described.push_back(describe(step));
  }
  return described;
}

std::string key(KeyName name, char c = 0, bool shift = false, bool ctrl = false) {
  InputEvent press;
  press.kind = Kind::Key;
  press.key = {.name = name, .character = static_cast<uint8_t>(c), .shift = shift, .ctrl = ctrl};
  return describe(press);
}

// The steps are a list because one token can give several: "click:48,128" is a press with buttons
// 1 followed by a release with buttons 0.
struct TokenCase {
  const char* token;
  std::vector<std::string> steps;
};

// Key words and modifiers match in either case, but a lone character keeps its own: "B" is 'B'
// with shift, "shift+b" stays 'b' with shift, and "ctrl+E" becomes 'e' without shift.
TEST(ScriptTest, EachTokenGivesItsSteps) {
  const TokenCase cases[] = {
      {"esc", {key(KeyName::Esc)}},
      {"ESC", {key(KeyName::Esc)}},
      {"Enter", {key(KeyName::Enter)}},
      {"up", {key(KeyName::Up)}},
      {"down", {key(KeyName::Down)}},
      {"left", {key(KeyName::Left)}},
      {"right", {key(KeyName::Right)}},
      {"f1", {key(KeyName::F1)}},
      {"F10", {key(KeyName::F10)}},
      {"space", {key(KeyName::Space)}},
      {"tab", {key(KeyName::Tab)}},
      {"bs", {key(KeyName::Backspace)}},
      {"b", {key(KeyName::Character, 'b')}},
      {"B", {key(KeyName::Character, 'B', true)}},
      {"3", {key(KeyName::Character, '3')}},
      {"!", {key(KeyName::Character, '!')}},
      {"~", {key(KeyName::Character, '~')}},
      {"shift+f1", {key(KeyName::F1, 0, true)}},
      {"SHIFT+Up", {key(KeyName::Up, 0, true)}},
      {"shift+b", {key(KeyName::Character, 'b', true)}},
      {"shift+3", {key(KeyName::Character, '3', true)}},
      {"ctrl+e", {key(KeyName::Character, 'e', false, true)}},
      {"ctrl+E", {key(KeyName::Character, 'e', false, true)}},
      {"mouse:100,200,1", {"mouse 100,200,1"}},
      {"mouse:0,0,3", {"mouse 0,0,3"}},
      {"mouse:9999,9999,0", {"mouse 9999,9999,0"}},
      {"click:48,128", {"mouse 48,128,1", "mouse 48,128,0"}},
      {"tick:0", {"tick 0"}},
      {"tick:86400", {"tick 86400"}},
      {"tick:315537897599",
       {"tick 315537897599"}},  // from the first second of year 1 to the last of 9999
      {"at:1991-05-06T10:00:00", {"at 1991-5-6 10:0:0"}},
      {"AT:2000-02-29T23:59:59", {"at 2000-2-29 23:59:59"}},
      {"snap:/tmp/a:b,c.txt", {"snap /tmp/a:b,c.txt"}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(steps_of(c.token), c.steps);
  }
}

// Tab, CR, LF, vertical tab and form feed separate tokens as a space does. The "enter" inside the
// comment must give no key, while the one after the form feed must.
TEST(ScriptTest, TokensKeepTheirOrderAcrossWhiteSpaceAndComments) {
  const std::string script =
      "# a whole comment line\n"
      "down\tdown  snap:one.txt # the highlight is on slot 3\n"
      "\r\n"
      "   #indented comment with enter inside\n"
      "tick:5\vB\fenter";
  EXPECT_EQ(steps_of(script), (std::vector<std::string>{
                                  key(KeyName::Down), key(KeyName::Down), "snap one.txt", "tick 5",
                                  key(KeyName::Character, 'B', true), key(KeyName::Enter)}));
}

TEST(ScriptTest, AnEmptyOrCommentOnlyScriptHasNoSteps) {
  EXPECT_TRUE(steps_of("").empty());
  EXPECT_TRUE(steps_of(" \n\t# nothing but this\n# and this").empty());
}

TEST(ScriptTest, ABadTokenIsNamedInTheMessage) {
  // Several entries sit just past a limit: buttons 4 where 3 is accepted, and tick:315537897600,
  // one second more than the largest accepted. "esc#comment" shows that a '#' inside a token
  // starts no comment.
  const char* bad_tokens[] = {
      "escape",
      "f0",
      "f11",
      "ab",
      "\x81\x40",
      "shift+",
      "shift+zz",
      "shift+ctrl+e",
      "ctrl+",
      "ctrl+1",
      "ctrl+f1",
      "ctrl+ab",
      "alt+x",
      "mouse:",
      "mouse:1,2",
      "mouse:1,2,3,4",
      "mouse:1,2,4",
      "mouse:-1,2,0",
      "mouse:1,,0",
      "mouse:1,2,0,",
      "mouse:a,2,0",
      "mouse:99999999999,0,0",
      "click:1",
      "click:1,2,1",
      "tick:",
      "tick:-1",
      "tick:+1",
      "tick:1.5",
      "tick:99999999999999999999",
      "tick:315537897600",
      "tick:9300000000000000",
      "at:1991-05-06",
      "at:1991-02-30T10:00:00",
      "at:",
      "snap:",
      "esc#comment",
  };
  for (const char* token : bad_tokens) {
    SCOPED_TRACE(token);
    // Good tokens stand on both sides, so one bad token must fail the whole script and the message
    // must name that token alone.
    auto parsed = parse_script(std::string("esc ") + token + " enter");
    // Must be an ASSERT: std::get below throws if the script parsed after all.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed),
              std::string("KOYOMI_INPUT token does not parse: ") + token);
  }
}

}  // namespace
}  // namespace host
