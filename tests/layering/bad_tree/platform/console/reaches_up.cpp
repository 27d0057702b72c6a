// A console driver that reaches up into the machine.
#include "platform/machine/machine.h"
#include "platform/devices/text_screen.h"
