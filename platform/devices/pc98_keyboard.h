// The PC-98 keyboard's layout (JIS): its key words and the shift state bits of INT 18h
// function 02h.
#pragma once
#include "platform/devices/key_layout.h"

namespace platform {

const KeyboardLayout& pc98_key_layout();

}  // namespace platform
