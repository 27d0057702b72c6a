// The service layer taking a device instead of a platform service.
#include "platform/machine_devices.h"
#include "platform/at_bios.h"
