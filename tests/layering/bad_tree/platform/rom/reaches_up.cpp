// A ROM service that reaches up into the program, and a window library.
#include "platform/devices/text_screen.h"
#include "machine/dos_services.h"
#include <unistd.h>
#include <SDL2/SDL.h>
