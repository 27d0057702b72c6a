#include "platform/dos/dos_file.h"

#include "text/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr char kEndOfFileMark = 0x1A;

// The bytes a text-mode read hands on as they are: all but CR, LF and the end mark. Text is
// mostly bytes above all three, told by one comparison.
bool is_plain(char byte) {
  return static_cast<unsigned char>(byte) > kEndOfFileMark ||
         (byte != '\r' && byte != '\n' && byte != kEndOfFileMark);
}
constexpr size_t kReadChunkBytes = 4096;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr int kTemporaryNameAttempts = 100;

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why the target may not be replaced, or 0. A symbolic link is replaced, whatever it points to.
int target_error(const std::string& target, struct stat& status, bool& exists) {
  exists = ::lstat(target.c_str(), &status) == 0;
  if (!exists) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (S_ISREG(status.st_mode) && ::access(target.c_str(), W_OK) != 0) return errno;
  return 0;
}

int create_temporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    name = text::replacement_name(target, attempt);
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_all(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// The rename reaches the disk with the directory's own sync.
void sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

size_t DiskSpace::take(size_t wanted) {
  if (!free_) return wanted;
  const size_t granted = std::min(wanted, *free_);
  *free_ -= granted;
  return granted;
}

void DiskSpace::writing_began() {
  if (files_writing_++ == 0 && hold_) hold_(true);
}

void DiskSpace::writing_ended() {
  assert(files_writing_ > 0);
  if (--files_writing_ == 0 && hold_) hold_(false);
}

std::unique_ptr<DosTextFile> DosTextFile::reading_from(std::unique_ptr<ByteSource> source) {
  std::unique_ptr<DosTextFile> file(new DosTextFile);
  file->source_ = std::move(source);
  // Only what a read put there is ever looked at: the buffer is not cleared first, and its pages
  // are touched only as far as the file fills them.
  file->chunk_ = std::make_unique_for_overwrite<char[]>(kReadChunkBytes);
  return file;
}

std::unique_ptr<DosTextFile> DosTextFile::create(const std::string& host_path, DiskSpace& disk) {
  struct stat status {};
  bool exists = false;
  if (const int error = target_error(host_path, status, exists)) {
    errno = error;
    return nullptr;
  }
  disk.writing_began();
  std::string temporary;
  const int fd = create_temporary(host_path, temporary);
  if (fd < 0) {
    const int error = errno;
    disk.writing_ended();
    errno = error;
    return nullptr;
  }
  // The new file keeps the permissions of the one it replaces.
  if (exists && S_ISREG(status.st_mode)) ::fchmod(fd, status.st_mode & 07777);
  std::unique_ptr<DosTextFile> file(new DosTextFile);
  file->out_fd_ = fd;
  file->target_ = host_path;
  file->temporary_ = std::move(temporary);
  file->disk_ = &disk;
  return file;
}

DosTextFile::~DosTextFile() {
  if (writable()) give_up();
}

bool DosTextFile::fill() {
  chunk_position_ = 0;
  chunk_length_ = at_end_ ? 0 : source_->read(chunk_.get(), kReadChunkBytes);
  if (chunk_length_ == 0) at_end_ = true;
  return chunk_length_ > 0;
}

int DosTextFile::next_byte() {
  if (chunk_position_ == chunk_length_ && !fill()) return -1;
  char byte = chunk_[chunk_position_++];
  if (byte == kEndOfFileMark) {
    at_end_ = true;
    chunk_position_ = chunk_length_ = 0;
    return -1;
  }
  if (byte == '\r') {
    if (chunk_position_ == chunk_length_ && !fill()) return '\r';
    if (chunk_[chunk_position_] == '\n') byte = chunk_[chunk_position_++];
  }
  return static_cast<unsigned char>(byte);
}

size_t DosTextFile::take_plain(char* out, size_t room) {
  const char* from = chunk_.get() + chunk_position_;
  const size_t available = std::min(room, chunk_length_ - chunk_position_);
  size_t count = 0;
  while (count < available && is_plain(from[count])) {
    out[count] = from[count];
    ++count;
  }
  chunk_position_ += count;
  return count;
}

// A run of plain bytes is copied from the buffer at once; only the byte that ends it goes through
// next_byte, which joins CR LF, stops at the end mark and fills the buffer again.
size_t DosTextFile::read_line(char* buffer, size_t size) {
  assert(buffer != nullptr && size >= 2);
  size_t count = 0;
  if (!source_) return 0;
  while (count + 1 < size) {
    count += take_plain(buffer + count, size - 1 - count);
    if (count + 1 == size) break;
    const int byte = next_byte();
    if (byte < 0) break;
    buffer[count++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  buffer[count] = '\0';
  return count;
}

bool DosTextFile::write(const char* bytes, size_t count) {
  if (!writable() || failed_) return false;
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') pending_ += '\r';
    pending_ += bytes[i];
    if (pending_.size() >= kBufferSize && !flush()) return false;
  }
  return true;
}

bool DosTextFile::flush() {
  const size_t granted = disk_->take(pending_.size());
  if (granted < pending_.size()) {
    fail(ENOSPC);
  } else if (!write_all(out_fd_, pending_.data(), pending_.size())) {
    fail(errno);
  }
  pending_.clear();
  return !failed_;
}

void DosTextFile::fail(int error) {
  if (!failed_) error_ = error != 0 ? error : EIO;
  failed_ = true;
}

void DosTextFile::give_up() {
  ::close(out_fd_);
  ::unlink(temporary_.c_str());
  out_fd_ = -1;
  disk_->writing_ended();
}

bool DosTextFile::close() {
  if (source_) {
    const bool read_ok = !source_->failed();
    source_.reset();
    return read_ok;
  }
  if (!writable()) return true;
  if (!pending_.empty()) flush();
  if (!failed_ && ::fsync(out_fd_) != 0) fail(errno);
  if (failed_) {
    give_up();
    return false;
  }
  const bool closed = ::close(out_fd_) == 0;
  out_fd_ = -1;
  const bool in_place = closed && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (in_place) {
    sync_directory(directory_of(target_));
  } else {
    fail(errno);
    ::unlink(temporary_.c_str());
  }
  disk_->writing_ended();
  return in_place;
}

}  // namespace platform
