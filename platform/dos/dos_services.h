// The MS-DOS services the program uses: fast console output (INT 29h) into the family's console
// driver, date and time from the clock, key wait without echo, memory, text-mode files and the
// exit. Each call is traced as dos_<name>(args) -> result; console bytes as runs.
//
// Files are known by handles 0 .. kMaxOpenFiles - 1; the DOS paths are resolved on the host
// with the machine's drive map.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/devices/clock.h"
#include "platform/dos/dos_state.h"
#include "platform/machine/machine.h"

namespace platform::dos {

void fast_putc(Machine& machine, uint8_t byte);
ClockReading get_date(Machine& machine);
ClockReading get_time(Machine& machine);
// Pumps input until a key waits on the machine's keyboard, takes it and returns its character
// code (0 for keys without one).
int key_wait(Machine& machine);
// Closes every open file, then throws ProgramExit{code}.
[[noreturn]] void exit(Machine& machine, int code);
void* allocate(Machine& machine, size_t size);

// mode "rt"/"r" or "wt"/"w"; -1 on failure.
int open(Machine& machine, const char* path, const char* mode);
// As fgets, with the number of bytes read (NUL bytes of the file among them); 0 at the end.
size_t read_line(Machine& machine, int handle, char* buffer, int size);
bool write(Machine& machine, int handle, std::string_view bytes);
bool puts(Machine& machine, int handle, const char* text);
bool close(Machine& machine, int handle);
bool remove(Machine& machine, const char* path);

}  // namespace platform::dos
