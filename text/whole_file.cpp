#include "text/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace text {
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

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr int kTemporaryNameAttempts = 100;

}  // namespace

std::string replacement_name(const std::string& target, int attempt) {
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return directory + "." + name + ".new-" + std::to_string(::getpid()) + "-" +
         std::to_string(attempt);
}

// The run's own standard output or error, named as a path: written straight, as a stream.
std::optional<std::string> write_stream(int fd, const FileWriter& write) {
  std::FILE* stream = ::fdopen(::dup(fd), "wb");
  if (stream == nullptr) return std::strerror(errno);
  std::optional<std::string> why = write(stream);
  if (std::fclose(stream) != 0 && !why) why = std::strerror(errno);
  return why;
}

std::optional<std::string> replace_whole_file(const std::string& path, const FileWriter& write) {
  if (path == kStandardOutput) return write_stream(STDOUT_FILENO, write);
  if (path == kStandardError) return write_stream(STDERR_FILENO, write);
  std::string target = path;
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) return not_regular(status);
  if (exists) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::strerror(errno);
    target = resolved;  // a link stays a link to the new file
  }
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = replacement_name(target, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                kNewFileMode);
    if (fd < 0 && errno != EEXIST) return std::strerror(errno);
  }
  if (fd < 0) return std::strerror(EEXIST);
  if (exists) ::fchmod(fd, status.st_mode & 07777);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::strerror(error);
  }
  std::optional<std::string> why = write(file);
  int error = 0;
  if (std::fflush(file) != 0 || std::ferror(file) != 0) error = errno != 0 ? errno : EIO;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (!why && error != 0) why = std::strerror(error);
  if (!why && ::rename(temporary.c_str(), target.c_str()) != 0) why = std::strerror(errno);
  if (why) ::unlink(temporary.c_str());
  return why;
}

}  // namespace text
