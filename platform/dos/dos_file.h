// Text-mode files as DOS's C runtime keeps them, on host files.
//
// Reading streams the file through a buffer: CR LF becomes one newline and a 0x1A byte ends what
// the program sees. Only regular files open; a FIFO, a device or a socket is not there.
//
// Writing goes through a buffer of 512 bytes, as the runtime's stream buffer: each newline is
// written as CR LF, and the buffer reaches the disk when it is full or the file is closed. The
// bytes go to a new file beside the target; the close syncs it and renames it over the target,
// so the target is always either the old file or the whole new one. A write that failed leaves
// the old file and no new one; so does a file given up without a close. A target that is a
// symbolic link is replaced by the file, never written through; an existing target that may not
// be written fails the create. From create to close the host's hold is taken (a host holds back
// SIGHUP, SIGINT and SIGTERM, so that they end the process only with every file whole).
//
// The emulated disk's free space is shared by all files; a flush that needs more than is left
// fails, and the file then stays failed, so its close reports it.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos/dos_file_source.h"

namespace platform {

// The emulated disk that all files share: the bytes writes may still add to it (no limit when
// unset), and the host's hold while any file on it is open for writing (none when unset).
class DiskSpace {
 public:
  explicit DiskSpace(std::optional<size_t> free = std::nullopt,
                     std::function<void(bool holding)> hold = nullptr)
      : free_(free), hold_(std::move(hold)) {}

  const std::optional<size_t>& free() const { return free_; }
  // Takes up to `wanted` bytes and returns how many were granted.
  size_t take(size_t wanted);
  // A file opened for writing, and one closed or given up: the first takes the hold, the last
  // gives it back.
  void writing_began();
  void writing_ended();

 private:
  std::optional<size_t> free_;
  std::function<void(bool holding)> hold_;
  int files_writing_ = 0;
};

class DosTextFile {
 public:
  static constexpr size_t kBufferSize = 512;

  // Reads through `source`, which is open and positioned at the file's first byte.
  static std::unique_ptr<DosTextFile> reading_from(std::unique_ptr<ByteSource> source);
  // A new file that will replace `host_path` on close; nullptr with errno set when it cannot
  // be made there or the target is a directory or may not be written.
  static std::unique_ptr<DosTextFile> create(const std::string& host_path, DiskSpace& disk);
  // A file still open for writing is given up: the target stays as it was.
  ~DosTextFile();
  DosTextFile(const DosTextFile&) = delete;
  DosTextFile& operator=(const DosTextFile&) = delete;

  bool writable() const { return out_fd_ >= 0; }
  // The file a writing file replaces on close, and why its writing failed (errno; ENOSPC for the
  // emulated disk's limit), 0 while it has not.
  const std::string& target() const { return target_; }
  int error() const { return error_; }
  // As fgets: up to size - 1 bytes, up to and including a newline, and a NUL after them. Returns
  // the number of bytes read, NUL bytes of the file among them; 0 at the end.
  size_t read_line(char* buffer, size_t size);
  // False when the file is not open for writing or has failed.
  bool write(const char* bytes, size_t count);
  // Writing: flushes, syncs and puts the file in place; false when any of it failed, and the
  // target is then as it was. Reading: false when a read failed.
  bool close();

 private:
  DosTextFile() = default;
  bool flush();
  void fail(int error);
  // The next byte as a text-mode read sees it, or -1 at the end.
  int next_byte();
  // Copies the plain bytes waiting in the buffer, up to `room`, into `out`; returns how many.
  size_t take_plain(char* out, size_t room);
  bool fill();
  void give_up();

  // Reading.
  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<char[]> chunk_;
  size_t chunk_length_ = 0;
  size_t chunk_position_ = 0;
  bool at_end_ = false;
  // Writing.
  int out_fd_ = -1;
  std::string target_;
  std::string temporary_;
  DiskSpace* disk_ = nullptr;
  std::string pending_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace platform
