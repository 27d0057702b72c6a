// A menu file that includes the layers below it and, once, the one above.
#include "calendar/clock.h"
#include "app/config_file.h"
#include "console/console.h"
