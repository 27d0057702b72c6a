// The machine reaching up into DOS.
#include "platform/dos/dos_state.h"
#include "platform/console/pc98_console.h"
