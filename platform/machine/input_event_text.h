// Input events as the trace shows them, in the words of the input script: "key enter",
// "key shift+f1", "key B", "key ctrl+e", "mouse 100,200,1", "tick 5", "at 1991-05-06T10:00:00",
// "idle".
#pragma once
#include <string>

#include "platform/machine/input.h"

namespace platform {

std::string key_event_text(const KeyEvent& key);
std::string input_event_text(const InputEvent& event);

}  // namespace platform
