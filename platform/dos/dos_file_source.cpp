#include "platform/dos/dos_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class HostFileSource final : public ByteSource {
 public:
  explicit HostFileSource(int fd) : fd_(fd) {}
  ~HostFileSource() override { ::close(fd_); }
  HostFileSource(const HostFileSource&) = delete;
  HostFileSource& operator=(const HostFileSource&) = delete;

  size_t read(char* buffer, size_t size) override {
    if (failed_) return 0;
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR) continue;
      failed_ = true;
      return 0;
    }
  }
  bool failed() const override { return failed_; }
  bool rewind() override {
    failed_ = false;
    return ::lseek(fd_, 0, SEEK_SET) == 0;
  }

 private:
  int fd_;
  bool failed_ = false;
};

bool is_regular(const struct stat& status) {
  return S_ISREG(status.st_mode);
}

// What a missing file gives, for anything that is no regular file.
int not_a_file_error(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? EISDIR : ENOENT;
}

}  // namespace

std::unique_ptr<ByteSource> open_host_file(const std::string& host_path) {
  // The path is looked at first, so that no device or FIFO is ever opened; the open itself does
  // not wait and takes no controlling terminal, and what it opened is checked again, in case the
  // path changed in between.
  struct stat status {};
  if (::stat(host_path.c_str(), &status) != 0) return nullptr;
  if (!is_regular(status)) {
    errno = not_a_file_error(status);
    return nullptr;
  }
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &status) != 0 || !is_regular(status)) {
    const int error = not_a_file_error(status);
    ::close(fd);
    errno = error;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, 0);  // clears O_NONBLOCK, the only status flag it was opened with
  return std::make_unique<HostFileSource>(fd);
}

}  // namespace platform
