/*
 * Carries text between a host file handled in binary mode and a program that sees plain newlines.
 * A file from open_for_reading holds the converted text and no host_, so write refuses it; one
 * from create has host_ and disk_ but empty content_, so gets returns false. In the latter, write
 * collects bytes in pending_, flush charges them against the shared DiskSpace, and close, which
 * the destructor also calls, sends the rest. The DiskSpace must therefore outlive the file.
 */
#include "platform/dos_file.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

constexpr char end_of_file_mark = 0x1A;

bool is_directory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// What a text-mode read sees of the file's bytes.
std::string text_mode_content(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size() && bytes[i] != end_of_file_mark; ++i) {
    // "a\r\nb" becomes "a\nb"; a CR with no LF after it, even as the last byte, is kept.
    const bool cr_lf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (!cr_lf) text += bytes[i];
  }
  return text;
}

}  // namespace

size_t DiskSpace::take(size_t wanted) {
  if (!free) return wanted;
  const size_t granted = std::min(wanted, *free);
  *free -= granted;
  return granted;
}

std::unique_ptr<DosTextFile> DosTextFile::open_for_reading(const std::string& host_path) {
  if (is_directory(host_path)) return nullptr;
  std::FILE* in = std::fopen(host_path.c_str(), "rb");
  if (in == nullptr) return nullptr;
  std::string bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return nullptr;
  std::unique_ptr<DosTextFile> file(new DosTextFile);
  file->content_ = text_mode_content(bytes);
  return file;
}

std::unique_ptr<DosTextFile> DosTextFile::create(const std::string& host_path, DiskSpace& disk) {
  if (is_directory(host_path)) return nullptr;
  std::FILE* host = std::fopen(host_path.c_str(), "wb");
  if (host == nullptr) return nullptr;
  std::unique_ptr<DosTextFile> file(new DosTextFile);
  file->host_ = host;
  file->disk_ = &disk;
  return file;
}

DosTextFile::~DosTextFile() {
  close();
}

bool DosTextFile::gets(char* buffer, int size) {
  // With size 1 the count would be 0 and the position would never move, yet the call would return
  // true.
  assert(buffer != nullptr && size >= 2);
  if (position_ >= content_.size()) return false;
  const size_t limit = std::min(static_cast<size_t>(size - 1), content_.size() - position_);
  const size_t newline = content_.find('\n', position_);
  const size_t count =
      newline == std::string::npos ? limit : std::min(limit, newline - position_ + 1);
  std::memcpy(buffer, content_.data() + position_, count);
  buffer[count] = '\0';
  position_ += count;
  return true;
}

bool DosTextFile::write(const char* bytes, size_t count) {
  if (host_ == nullptr || failed_) return false;
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') pending_ += '\r';
    pending_ += bytes[i];
    // Tested after the whole CR LF pair: a newline arriving at 511 pending bytes makes 513,
    // flushed together.
    if (pending_.size() >= buffer_size && !flush()) return false;
  }
  return true;
}

bool DosTextFile::flush() {
  const size_t granted = disk_->take(pending_.size());
  const size_t written = std::fwrite(pending_.data(), 1, granted, host_);
  if (written < pending_.size() || std::fflush(host_) != 0) failed_ = true;
  // Dropped even after a failure, so close does not try the same bytes again.
  pending_.clear();
  return !failed_;
}

bool DosTextFile::close() {
  if (host_ == nullptr) return true;
  if (!pending_.empty()) flush();
  if (std::fclose(host_) != 0) failed_ = true;
  host_ = nullptr;
  return !failed_;
}

}  // namespace platform
