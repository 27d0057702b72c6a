// Text sees nothing above itself.
#include "platform/machine.h"
#include "text/sjis.h"
