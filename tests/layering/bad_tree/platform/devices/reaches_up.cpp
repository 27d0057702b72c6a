// A device that reaches up into the machine.
#include "platform/machine/display.h"
#include "text/sjis.h"
