// DOS's services for the program. A DosFile stands for one of DOS's file handles; the table holds
// one per handle the machine can give, so no stream outlives the program.
#include "machine/dos_services.h"

#include <array>

#include "platform/dos/dos_services.h"

// Callers hold pointers into file_table and never own them; the handle equals the entry's index
// there.
struct DosFile {
  int handle;
};

namespace {

using platform::current_machine;

constexpr int max_files = platform::dos::kMaxOpenFiles;

// Entry i holds handle i, so dos_open can turn a handle into its DosFile by indexing alone: handle
// 0 gives the first entry.
std::array<DosFile, max_files> make_file_table() {
  std::array<DosFile, max_files> table{};
  for (int i = 0; i < max_files; ++i) table[i].handle = i;
  return table;
}
std::array<DosFile, max_files> file_table = make_file_table();

}  // namespace

void dos_fast_putc(uint8_t byte) {
  platform::dos::fast_putc(current_machine(), byte);
}

// The weekday is computed from the same reading as the date, so the two cannot disagree across
// midnight.
DosDate dos_get_date() {
  const platform::ClockReading r = platform::dos::get_date(current_machine());
  return {r.time.year, r.time.month, r.time.day, platform::dos_weekday(r.time)};
}

// One reading supplies all four fields; separate readings could mix values from before and after a
// tick.
DosTime dos_get_time() {
  const platform::ClockReading r = platform::dos::get_time(current_machine());
  return {r.time.hour, r.time.minute, r.time.second, r.hundredths};
}

int dos_key_wait() {
  return platform::dos::key_wait(current_machine());
}
void dos_exit(int code) {
  platform::dos::exit(current_machine(), code);
}
void* dos_alloc(size_t size) {
  return platform::dos::allocate(current_machine(), size);
}

// A negative handle means failure and must be caught before it is used as an index.
DosFile* dos_open(const char* path, const char* mode) {
  const int handle = platform::dos::open(current_machine(), path, mode);
  return handle < 0 ? nullptr : &file_table[handle];
}

// Judges the end by the count and not by the text, so a line that begins with a NUL byte still
// counts as read.
char* dos_gets(char* buffer, int size, DosFile* file) {
  return dos_read_line(buffer, size, file) > 0 ? buffer : nullptr;
}

size_t dos_read_line(char* buffer, int size, DosFile* file) {
  return platform::dos::read_line(current_machine(), file->handle, buffer, size);
}

// The length travels with the pointer, so the bytes need no terminator and may include NUL.
bool dos_write(DosFile* file, const char* bytes, size_t count) {
  return platform::dos::write(current_machine(), file->handle, std::string_view(bytes, count));
}

bool dos_puts(const char* text, DosFile* file) {
  return platform::dos::puts(current_machine(), file->handle, text);
}

bool dos_close(DosFile* file) {
  return platform::dos::close(current_machine(), file->handle);
}
bool dos_remove(const char* path) {
  return platform::dos::remove(current_machine(), path);
}
