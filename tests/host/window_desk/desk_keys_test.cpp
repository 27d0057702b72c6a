// The window's keys as the window desk's terminal sends them to the programs, read where a
// program reads them: the pseudo-terminal's programs' side, in raw mode.
#include "host/window_desk/desk_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs_side.h"

namespace host::window_desk {
namespace {

// A key press, or with `text` the window system's text event.
struct Typed {
  SDL_Keycode code = 0;
  Uint16 mod = KMOD_NONE;
  const char* text = nullptr;
};

SDL_KeyboardEvent key_event(SDL_Keycode code, Uint16 mod) {
  SDL_KeyboardEvent event{};
  event.type = SDL_KEYDOWN;
  event.keysym.sym = code;
  event.keysym.mod = mod;
  return event;
}

constexpr const char* kEndMark = "|";

// What the programs read after `typed`, on a fresh terminal.
std::string programs_read(const std::vector<Typed>& typed) {
  PtyScreen screen;
  EXPECT_EQ(screen.problem(), "");
  EXPECT_TRUE(make_raw(screen.slave()));
  DeskKeys keys;
  for (const Typed& one : typed) {
    if (one.text != nullptr) {
      keys.text(one.text, screen);
    } else {
      keys.key_press(key_event(one.code, one.mod), screen);
    }
  }
  keys.text(kEndMark, screen);
  return read_through(screen.slave(), kEndMark);
}

struct Case {
  const char* name;
  std::vector<Typed> typed;
  std::string sent;
};

TEST(DeskKeysTest, AltSendsEscapeBeforeTheCharacterAndItsTextIsNotSentAgain) {
  const Case cases[] = {
      {"a letter, as text", {{SDLK_b, KMOD_NONE}, {0, 0, "b"}}, "b"},
      {"Alt and a letter", {{SDLK_b, KMOD_LALT}, {0, 0, "b"}}, "\033b"},
      {"Alt, Shift and a letter", {{SDLK_b, KMOD_LALT | KMOD_LSHIFT}, {0, 0, "B"}}, "\033B"},
      {"Alt and a digit", {{SDLK_1, KMOD_RALT}, {0, 0, "1"}}, "\0331"},
      {"Alt and a letter, then a letter",
       {{SDLK_b, KMOD_LALT}, {0, 0, "b"}, {SDLK_c, KMOD_NONE}, {0, 0, "c"}},
       "\033bc"},
      {"Ctrl and a letter", {{SDLK_c, KMOD_LCTRL}}, "\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(programs_read(c.typed), c.sent + kEndMark);
  }
}

// The function keys as an xterm sends them; F11 is the window's own (full screen), not the
// programs'.
TEST(DeskKeysTest, FunctionKeysSendAnXtermsSequences) {
  const Case cases[] = {
      {"F1", {{SDLK_F1, KMOD_NONE}}, "\033OP"},
      {"F10", {{SDLK_F10, KMOD_NONE}}, "\033[21~"},
      {"F12", {{SDLK_F12, KMOD_NONE}}, "\033[24~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(programs_read(c.typed), c.sent + kEndMark);
  }
}

}  // namespace
}  // namespace host::window_desk
