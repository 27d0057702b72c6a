// The PC/AT keyboard's layout (US): its enhanced key words (E0 as the character of the cursor
// keys) and the shift flags of INT 16h function 12h.
#pragma once
#include "platform/devices/key_layout.h"

namespace platform {

const KeyboardLayout& at_key_layout();

}  // namespace platform
