// A file in no room.
#include "text/sjis.h"
