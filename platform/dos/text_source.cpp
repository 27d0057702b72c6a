#include "platform/dos/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

constexpr size_t chunk_bytes = 4096;
constexpr char32_t byte_order_mark = 0xFEFF;

// What one look through the file found.
struct Survey {
  bool valid = true;  // UTF-8 throughout
  bool non_ascii = false;
  int malformed_line = 0;                 // where it stopped being UTF-8
  std::optional<char32_t> unconvertible;  // the first character with no Shift_JIS form
  int unconvertible_line = 0;
  bool read_failed = false;
};

Survey survey(ByteSource& source, const SjisEncoder& encoder) {
  Survey found;
  Utf8Decoder decoder;
  char chunk[chunk_bytes];
  int line = 1;
  bool first = true;
  for (size_t got; (got = source.read(chunk, sizeof chunk)) > 0;) {
    for (size_t i = 0; i < got; ++i) {
      const Utf8Decoder::Step step = decoder.feed(static_cast<uint8_t>(chunk[i]));
      if (step == Utf8Decoder::Step::Malformed) {
        found.valid = false;
        found.malformed_line = line;
        return found;
      }
      if (step == Utf8Decoder::Step::Partial) continue;
      const char32_t c = decoder.character();
      const bool mark = first && c == byte_order_mark;
      first = false;
      if (c == '\n') ++line;
      if (c < 0x80 || mark) continue;
      found.non_ascii = true;
      if (!found.unconvertible && !encoder(c)) {
        found.unconvertible = c;
        found.unconvertible_line = line;
      }
    }
  }
  if (decoder.midway()) {
    found.valid = false;
    found.malformed_line = line;
  }
  found.read_failed = source.failed();
  return found;
}

// Hands out the Shift_JIS form of a UTF-8 source.
class Utf8ToSjisSource : public ByteSource {
 public:
  Utf8ToSjisSource(std::unique_ptr<ByteSource> source, SjisEncoder encoder)
      : source_(std::move(source)), encoder_(std::move(encoder)) {}

  size_t read(char* buffer, size_t size) override {
    while (pending_.size() - taken_ < size && !failed_ && fill()) {
    }
    const size_t count = std::min(size, pending_.size() - taken_);
    std::copy_n(pending_.data() + taken_, count, buffer);
    taken_ += count;
    return count;
  }
  bool failed() const override { return failed_; }

 private:
  // Converts the next chunk of the source; false at its end or on a failure (the file changed
  // since it was looked through, or a read failed).
  bool fill() {
    if (taken_ > 0) {
      pending_.erase(0, taken_);
      taken_ = 0;
    }
    char chunk[chunk_bytes];
    const size_t got = source_->read(chunk, sizeof chunk);
    if (got == 0) {
      failed_ = source_->failed() || decoder_.midway();
      return false;
    }
    for (size_t i = 0; i < got && !failed_; ++i) add(static_cast<uint8_t>(chunk[i]));
    return !failed_;
  }
  void add(uint8_t byte) {
    const Utf8Decoder::Step step = decoder_.feed(byte);
    if (step == Utf8Decoder::Step::Partial) return;
    const bool first = first_;
    first_ = false;
    if (step == Utf8Decoder::Step::Malformed) {
      failed_ = true;
      return;
    }
    const char32_t c = decoder_.character();
    if (c < 0x80) {
      pending_ += static_cast<char>(c);
    } else if (!(first && c == byte_order_mark)) {
      const std::optional<std::string> sjis = encoder_(c);
      if (sjis) {
        pending_ += *sjis;
      } else {
        failed_ = true;
      }
    }
  }

  std::unique_ptr<ByteSource> source_;
  SjisEncoder encoder_;
  Utf8Decoder decoder_;
  std::string pending_;
  size_t taken_ = 0;
  bool first_ = true;
  bool failed_ = false;
};

std::string describe(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return std::string(code) + " (" + utf8(c) + ")";
}

}  // namespace

std::unique_ptr<ByteSource> open_text_source(const std::string& host_path,
                                             const TextReading& reading, std::string& problem) {
  if (reading.encoding == TextEncoding::ShiftJis || !reading.encoder) {
    return open_host_file(host_path);
  }
  // The file is looked through and then read from its start again, through the same open file.
  std::unique_ptr<ByteSource> source = open_host_file(host_path);
  if (!source) return nullptr;
  const Survey found = survey(*source, reading.encoder);
  if (found.read_failed || !source->rewind()) {
    errno = EIO;
    return nullptr;
  }
  const bool as_utf8 = reading.encoding == TextEncoding::Utf8 || (found.valid && found.non_ascii);
  if (!as_utf8) return source;
  if (!found.valid) {
    problem = "line " + std::to_string(found.malformed_line) + ": bytes that are not UTF-8";
  } else if (found.unconvertible) {
    problem = "line " + std::to_string(found.unconvertible_line) + ": " +
              describe(*found.unconvertible) + " has no Shift_JIS form";
  }
  if (!problem.empty()) {
    errno = EILSEQ;
    return nullptr;
  }
  return std::make_unique<Utf8ToSjisSource>(std::move(source), reading.encoder);
}

}  // namespace platform
