#include "text/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::optional<std::string> not_regular(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  return "not a regular file";
}

std::string too_large(size_t max_bytes) {
  return "larger than " + std::to_string(max_bytes) + " bytes";
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::string& text,
                                           size_t max_bytes) {
  // The path is looked at before it is opened, so that no FIFO or device is opened at all; the
  // open does not wait (a FIFO put there in between) and what it opened is looked at again.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return not_regular(status);
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::strerror(errno);
  if (::fstat(file.get(), &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return not_regular(status);
  if (static_cast<unsigned long long>(status.st_size) > max_bytes) return too_large(max_bytes);
  ::fcntl(file.get(), F_SETFL, 0);  // clears O_NONBLOCK, the only status flag it was opened with

  // The size is only a hint: the file may grow while it is read; one byte past the bound tells.
  std::string bytes;
  bytes.resize(max_bytes < 65536 ? max_bytes + 1 : 65536);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > max_bytes) return too_large(max_bytes);
      bytes.resize(std::min(max_bytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  if (filled > max_bytes) return too_large(max_bytes);
  text.append(bytes, 0, filled);
  return std::nullopt;
}

}  // namespace host
