// DOS reaching up into the ROM services.
#include "platform/rom/library_hardware.h"
#include "platform/machine/machine.h"
