// MS-DOS services: fast console output, date and time, key wait, memory, text-mode files, exit.
#pragma once
#include <cstddef>
#include <cstdint>

void dos_fast_putc(uint8_t byte);  // INT 29h

struct DosDate {
  int year;  // in full, such as 1991
  int month;
  int day;
  int weekday;  // 0 Sunday
};
struct DosTime {
  int hour;
  int minute;
  int second;
  int hundredths;
};
DosDate dos_get_date();
DosTime dos_get_time();

// Direct console input without echo: waits for a key and returns its character code.
int dos_key_wait();

[[noreturn]] void dos_exit(int code);

// Memory from the DOS heap; nullptr when it is used up. Blocks live until the program ends.
void* dos_alloc(size_t size);

// Text-mode files: CR LF in the file is one newline in memory, a newline is written as CR LF, and
// a 0x1A byte ends what a read sees.
struct DosFile;
DosFile* dos_open(const char* path, const char* mode);  // "rt" or "wt"; nullptr on failure
// As fgets: reads up to size - 1 bytes, up to and including a newline; nullptr at the end.
char* dos_gets(char* buffer, int size, DosFile* file);
// The same read, giving the number of bytes read, NUL bytes of the file among them; 0 at the end.
size_t dos_read_line(char* buffer, int size, DosFile* file);
bool dos_write(DosFile* file, const char* bytes, size_t count);  // false: not all written
bool dos_puts(const char* text, DosFile* file);
bool dos_close(DosFile* file);  // false: the close (or a delayed write) failed
bool dos_remove(const char* path);
