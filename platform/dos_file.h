// Text-mode files as DOS's C runtime keeps them, on host files.
//
// Reading takes the whole file at open: CR LF becomes one newline and a 0x1A byte ends what the
// program sees. Writing goes through a buffer of 512 bytes, as the runtime's stream buffer: each
// newline is written as CR LF, and the buffer reaches the disk when it is full or the file is
// closed. The disk's free space is shared by all files; a flush that needs more than is left
// writes what fits and fails, and the file then stays failed, so its close reports it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Bytes that writes may still add to the disk; no limit when unset.
struct DiskSpace {
  std::optional<size_t> free;
  // Takes up to `wanted` bytes and returns how many were granted.
  size_t take(size_t wanted);
};

class DosTextFile {
 public:
  static constexpr size_t buffer_size = 512;

  // nullptr when the file is missing, unreadable or a directory.
  static std::unique_ptr<DosTextFile> open_for_reading(const std::string& host_path);
  // Creates or truncates; nullptr when that fails or the path is a directory.
  static std::unique_ptr<DosTextFile> create(const std::string& host_path, DiskSpace& disk);
  ~DosTextFile();
  DosTextFile(const DosTextFile&) = delete;
  DosTextFile& operator=(const DosTextFile&) = delete;

  bool writable() const { return host_ != nullptr; }
  // As fgets: up to size - 1 bytes, up to and including a newline; false at the end.
  bool gets(char* buffer, int size);
  // False when the file is not open for writing or has failed.
  bool write(const char* bytes, size_t count);
  // Flushes and closes; false when any write to the disk failed.
  bool close();

 private:
  DosTextFile() = default;
  bool flush();

  // Reading.
  std::string content_;
  size_t position_ = 0;
  // Writing.
  std::FILE* host_ = nullptr;
  DiskSpace* disk_ = nullptr;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace platform
