// Text sees nothing above itself.
#include "platform/machine/machine.h"
#include "text/sjis.h"
