// The program's own code with a curses header and a standard one.
#include <curses.h>
#include <cstdio>
#include "machine/dos_services.h"
