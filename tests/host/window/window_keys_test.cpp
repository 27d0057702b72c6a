/*
 * Checks the two routes by which window input becomes a KeyEvent: pressed_key() takes a key code
 * with its modifiers, typed_key() the text of a text event. A plain letter, digit or space gives
 * nothing as a press and its event as text, so one keystroke is not reported twice.
 */
#include "host/window/window_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace host::window {
namespace {

using platform::KeyEvent;
using platform::KeyName;

TEST(WindowKeysTest, KeysWithoutACharacterComeFromPresses) {
  struct Case {
    SDL_Keycode code;
    // In the order Shift, CTRL, ALT; those left out are false.
    Modifiers modifiers;
    KeyEvent expected;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, {}, {KeyName::Esc}},
      {SDLK_RETURN, {}, {KeyName::Enter}},
      {SDLK_KP_ENTER, {}, {KeyName::KeypadEnter}},
      {SDLK_UP, {}, {KeyName::Up}},
      {SDLK_DOWN, {true, false}, {KeyName::Down, 0, true, false}},
      {SDLK_F1, {}, {KeyName::F1}},
      {SDLK_F1, {true, false}, {KeyName::F1, 0, true, false}},
      {SDLK_F2, {true, false}, {KeyName::F2, 0, true, false}},
      {SDLK_F10, {}, {KeyName::F10}},
      {SDLK_TAB, {}, {KeyName::Tab}},
      {SDLK_BACKSPACE, {}, {KeyName::Backspace}},
      {SDLK_m, {false, true}, {KeyName::Character, 'm', false, true}},  // CTRL+M
      {SDLK_e, {true, true}, {KeyName::Character, 'e', true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(pressed_key(c.code, c.modifiers), c.expected);
  }
}

TEST(WindowKeysTest, KeysThatTypeTextOrThatTheMachinesLackGiveNoPress) {
  for (SDL_Keycode code : {SDLK_a, SDLK_3, SDLK_SPACE, SDLK_F11, SDLK_HOME, SDLK_LSHIFT}) {
    EXPECT_EQ(pressed_key(code, {}), std::nullopt) << code;
  }
  // ALT suppresses the press even for a function key or a CTRL combination, kinds that give one
  // without it.
  EXPECT_EQ(pressed_key(SDLK_F3, {false, false, true}), std::nullopt);  // ALT+F3
  EXPECT_EQ(pressed_key(SDLK_x, {false, true, true}), std::nullopt);
}

// Text brings no modifiers, so Shift is inferred for the capital B but not for the exclamation
// mark. Only a single ASCII character counts: é is refused, as are two letters and empty text.
TEST(WindowKeysTest, TypedTextGivesItsCharacter) {
  struct Case {
    const char* text;
    std::optional<KeyEvent> expected;
  };
  const Case cases[] = {
      {"b", KeyEvent{KeyName::Character, 'b', false, false}},
      {"B", KeyEvent{KeyName::Character, 'B', true, false}},
      {"3", KeyEvent{KeyName::Character, '3', false, false}},
      {"!", KeyEvent{KeyName::Character, '!', false, false}},
      {" ", KeyEvent{KeyName::Space}},
      {"ab", std::nullopt},
      {"é", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typed_key(c.text), c.expected);
  }
}

}  // namespace
}  // namespace host::window
