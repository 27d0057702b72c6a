// The service layer taking a device instead of a platform service.
#include "platform/machine/machine_devices.h"
#include "platform/rom/at_bios.h"
