// Where a file's bytes come from when the program reads it: a source hands them out a buffer at a
// time, so that no read ever holds a whole file. A text-mode file (dos_file.h) reads through one;
// a conversion of the bytes belongs in a source that wraps another.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end of the file or after a read error.
  virtual size_t read(char* buffer, size_t size) = 0;
  // True once a read failed.
  virtual bool failed() const = 0;
  // Back to the first byte, for a second pass over the same file; false when the source cannot.
  virtual bool rewind() { return false; }
};

// A regular host file, opened for reading. Anything else (missing, unreadable, a directory, a
// FIFO, a device, a socket) gives nullptr with errno set; opening never blocks, as a FIFO
// without a writer would.
std::unique_ptr<ByteSource> open_host_file(const std::string& host_path);

}  // namespace platform
