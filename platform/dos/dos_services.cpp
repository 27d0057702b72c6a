/*
 * Carries out the program's DOS calls against the machine's devices and the DosState, whose file
 * table is indexed by handle. A handle from open() stays good until close() or exit() empties its
 * slot; in between, reads and writes find their file through file_of(). Failures reach the program
 * as plain results such as -1, 0 or false, while the path and errno of a failed open or a failed
 * close after writing are kept in the devices.
 */
#include "platform/dos/dos_services.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/text_source.h"
#include "platform/machine/machine_devices.h"
#include "text/drive_map.h"

namespace platform::dos {
namespace {

const char* ok_or_fail(bool ok) {
  return ok ? "ok" : "fail";
}

// A handle out of range or with an empty slot is a caller's mistake and asserts; where asserts are
// compiled out, callers get nullptr and report failure.
DosTextFile* file_of(Machine& machine, int handle) {
  auto& files = dos_state(machine).files;
  const bool valid = handle >= 0 && handle < static_cast<int>(files.size()) && files[handle];
  assert(valid);
  return valid ? files[handle].get() : nullptr;
}

// The character code of a waiting key taken from the machine's keyboard, if one waits.
std::optional<int> take_character(Machine::Devices& d) {
  if (d.pc98_keyboard && d.pc98_keyboard->buffer().key_waiting()) {
    return d.pc98_keyboard->buffer().take() & 0xFF;
  }
  // Only the low byte is the character, so 0x1E61 gives 0x61. A key without one gives 0, which
  // still counts as a key taken: only an empty result keeps key_wait() waiting.
  if (d.at_keyboard && d.at_keyboard->buffer().key_waiting()) {
    const int character = d.at_keyboard->buffer().take() & 0xFF;
    return character == 0xE0 ? 0 : character;  // the cursor block's keys have no character
  }
  return std::nullopt;
}

std::unique_ptr<DosTextFile> open_file(Machine::Devices& d, DiskSpace& disk, const char* path,
                                       std::string_view mode) {
  const bool reading = mode == "r" || mode == "rt";
  const bool writing = mode == "w" || mode == "wt";
  // Any other mode, such as "rb" or "a", fails before the path is resolved, and nothing is
  // recorded.
  if (!reading && !writing) return nullptr;
  std::optional<std::string> host_path = text::resolve_dos_path(path, d.options.drives, writing);
  if (!host_path) {
    d.failed_open = FailedOpen{path, "", ENOENT};
    if (writing) d.failed_writes.push_back(*d.failed_open);
    return nullptr;
  }
  // Cleared so that an error left by some earlier call is not recorded as this one's cause; if it
  // is still 0 after a failure, ENOENT stands in.
  errno = 0;
  std::string problem;
  std::unique_ptr<DosTextFile> file;
  if (!reading) {
    file = DosTextFile::create(*host_path, disk);
  } else if (auto source = open_text_source(*host_path, d.options.text, problem)) {
    file = DosTextFile::reading_from(std::move(source));
  }
  // failed_open describes the latest attempt only, so success clears it, while failed_writes keeps
  // growing.
  if (file) {
    d.failed_open.reset();
  } else {
    d.failed_open = FailedOpen{path, *host_path, errno != 0 ? errno : ENOENT, problem};
    if (writing) d.failed_writes.push_back(*d.failed_open);
  }
  return file;
}

// The lowest empty slot, so closed handles are reused; -1 when all are taken.
int free_handle(const DosState& dos) {
  for (size_t i = 0; i < dos.files.size(); ++i) {
    if (!dos.files[i]) return static_cast<int>(i);
  }
  return -1;
}

std::string date_text(const ClockReading& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d,%d", r.time.year, r.time.month, r.time.day,
                dos_weekday(r.time));
  return text;
}

// Seven hundredths past 9:05:03 gives 09:05:03.07.
std::string time_text(const ClockReading& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", r.time.hour, r.time.minute, r.time.second,
                r.hundredths);
  return text;
}

// Out of line: a traced byte's call would make every byte save registers while nothing traces.
[[gnu::noinline]] void traced_putc(Machine::Devices& d, uint8_t byte) {
  d.trace.console_byte(byte);
  d.console->write(byte);
}

}  // namespace

void fast_putc(Machine& machine, uint8_t byte) {
  Machine::Devices& d = machine.devices();
  if (d.trace.enabled()) return traced_putc(d, byte);
  d.console->write(byte);
}

ClockReading get_date(Machine& machine) {
  // Read once, so that the trace shows the very moment the program gets, even around midnight.
  const ClockReading reading = machine.devices().clock.read();
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_get_date", "", date_text(reading));
  return reading;
}

ClockReading get_time(Machine& machine) {
  const ClockReading reading = machine.devices().clock.read();
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_get_time", "", time_text(reading));
  return reading;
}

int key_wait(Machine& machine) {
  Machine::Devices& d = machine.devices();
  // The keyboards are looked at before the first pump, so a key already waiting returns at once.
  std::optional<int> character;
  while (!(character = take_character(d))) machine.pump_input();
  if (d.trace.enabled())
    d.trace.call("dos_key_wait", "", trace_hex(static_cast<unsigned>(*character), 2));
  return *character;
}

void exit(Machine& machine, int code) {
  Machine::Devices& d = machine.devices();
  for (auto& file : dos_state(machine).files) {
    // Closing is what puts a written file in place; destroying it unclosed would leave the old
    // target.
    if (file) file->close();
    file.reset();
  }
  if (d.trace.enabled()) d.trace.call("dos_exit", std::to_string(code));
  throw ProgramExit{code};
}

// The heap keeps ownership of the block, so the caller must not free it.
void* allocate(Machine& machine, size_t size) {
  void* block = dos_state(machine).heap.allocate(size);
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_alloc", std::to_string(size), block ? "ok" : "null");
  return block;
}

int open(Machine& machine, const char* path, const char* mode) {
  Machine::Devices& d = machine.devices();
  DosState& dos = dos_state(machine);
  int handle = free_handle(dos);
  if (handle >= 0) {
    // A failed open stores nullptr, which leaves the slot free for the next call.
    dos.files[handle] = open_file(d, dos.disk, path, mode);
    if (!dos.files[handle]) handle = -1;
  }
  if (d.trace.enabled())
    d.trace.call("dos_open", trace_quoted(path) + "," + trace_quoted(mode),
                 ok_or_fail(handle >= 0));
  return handle;
}

size_t read_line(Machine& machine, int handle, char* buffer, int size) {
  DosTextFile* file = file_of(machine, handle);
  // One byte and its NUL need a size of 2; anything less returns 0, as at the end of the file, and
  // leaves the buffer untouched.
  const size_t count =
      file != nullptr && size >= 2 ? file->read_line(buffer, static_cast<size_t>(size)) : 0;
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_gets", std::to_string(size),
                                 count > 0 ? trace_quoted(std::string_view(buffer, count)) : "eof");
  return count;
}

bool write(Machine& machine, int handle, std::string_view bytes) {
  DosTextFile* file = file_of(machine, handle);
  const bool ok = file != nullptr && file->write(bytes.data(), bytes.size());
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_write", trace_quoted(bytes), ok_or_fail(ok));
  return ok;
}

// Ends at the first NUL, so text holding NUL bytes has to go through write().
bool puts(Machine& machine, int handle, const char* text) {
  DosTextFile* file = file_of(machine, handle);
  const bool ok = file != nullptr && file->write(text, std::strlen(text));
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_puts", trace_quoted(text), ok_or_fail(ok));
  return ok;
}

bool close(Machine& machine, int handle) {
  DosTextFile* file = file_of(machine, handle);
  // Asked before close(), since a closed file may no longer count as writable.
  const bool writing = file != nullptr && file->writable();
  const bool ok = file != nullptr && file->close();
  // Target and error belong to the file, so they are copied before the reset below destroys it.
  // The DOS path stays empty because the file knows only its host path.
  if (writing && !ok) {
    machine.devices().failed_writes.push_back(FailedOpen{"", file->target(), file->error()});
  }
  // The slot is emptied even when the close failed, so the handle must not be used again.
  if (file != nullptr) dos_state(machine).files[handle].reset();
  machine.devices().trace.call("dos_close", "", ok_or_fail(ok));
  return ok;
}

bool remove(Machine& machine, const char* path) {
  std::optional<std::string> host_path =
      text::resolve_dos_path(path, machine.devices().options.drives, false);
  // A path that does not resolve fails without reaching the host.
  const bool ok = host_path && std::remove(host_path->c_str()) == 0;
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("dos_remove", trace_quoted(path), ok_or_fail(ok));
  return ok;
}

}  // namespace platform::dos
