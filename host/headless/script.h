// The headless host's input script: white-space separated tokens, each one event for the machine
// or a snapshot of the screen; a token that begins with "#" starts a comment to the end of the
// line.
//
//   esc enter up down left right f1..f10 space tab bs   named keys, in any case
//   b  B  3  !                   the key of that character (an upper-case letter holds SHIFT)
//   shift+NAME  ctrl+X           SHIFT held for that key (shift+f1, shift+b); CTRL with a letter
//   mouse:X,Y,B                  the pointer at pixel (X, Y) with buttons B (1 left, 2 right)
//   click:X,Y                    mouse:X,Y,1 then mouse:X,Y,0
//   tick:N                       the clock moves on N seconds
//   at:YYYY-MM-DDTHH:MM:SS       the clock is set
//   snap:PATH                    the screen is written to PATH when the script reaches it
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/machine/input.h"

namespace host {

struct Snap {
  std::string path;
};

using ScriptStep = std::variant<platform::InputEvent, Snap>;

// The steps of a script, or the message that names the first token that does not parse.
std::variant<std::vector<ScriptStep>, std::string> parse_script(std::string_view text);

}  // namespace host
