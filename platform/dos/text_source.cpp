#include "platform/dos/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

using text::SjisEncoder;
using text::TextEncoding;
using text::TextReading;
using text::utf8;
using text::Utf8Decoder;

constexpr size_t chunk_bytes = 4096;
constexpr char32_t byte_order_mark = 0xFEFF;

std::string describe(char32_t c);

// One line as the look through the file follows it.
class LineLook {
 public:
  explicit LineLook(bool first_of_file) : first_of_file_(first_of_file) {}

  void feed(uint8_t byte, const SjisEncoder& encoder) {
    if (!valid_) return;
    const Utf8Decoder::Step step = decoder_.feed(byte);
    if (step == Utf8Decoder::Step::Malformed) valid_ = false;
    if (step != Utf8Decoder::Step::Character) return;
    const char32_t c = decoder_.character();
    const bool mark = first_of_file_ && !seen_character_ && c == byte_order_mark;
    seen_character_ = true;
    if (c < 0x80) return;
    non_ascii_ = true;  // a byte order mark too: it says the line is UTF-8
    if (!mark && !unconvertible_ && !encoder(c)) unconvertible_ = c;
  }
  bool valid() const { return valid_ && !decoder_.midway(); }
  bool non_ascii() const { return non_ascii_; }
  const std::optional<char32_t>& unconvertible() const { return unconvertible_; }

 private:
  Utf8Decoder decoder_;
  bool first_of_file_;
  bool seen_character_ = false;
  bool valid_ = true;
  bool non_ascii_ = false;
  std::optional<char32_t> unconvertible_;
};

// What one look through the file found, line by line. A line ends after its LF; the bytes after
// the last LF, if any, are the last line.
struct Survey {
  std::vector<bool> converted;  // per line: read as UTF-8 and converted to Shift_JIS
  bool linux_text = false;      // a bare LF line end, or a line read as UTF-8
  char last_byte = '\n';        // of the file; an empty file counts as ended
  std::string problem;          // why a line to be converted cannot be
  bool read_failed = false;

  bool any_converted() const {
    return std::find(converted.begin(), converted.end(), true) != converted.end();
  }
};

class Surveyor {
 public:
  Surveyor(TextEncoding encoding, const SjisEncoder& encoder)
      : encoding_(encoding), encoder_(encoder) {}

  void feed(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const char byte = bytes[i];
      line_.feed(static_cast<uint8_t>(byte), encoder_);
      if (byte == '\n') {
        if (found_.last_byte != '\r') found_.linux_text = true;
        end_line();
      }
      found_.last_byte = byte;
    }
  }
  Survey finish(bool read_failed) {
    if (found_.last_byte != '\n') end_line();
    found_.read_failed = read_failed;
    return std::move(found_);
  }

 private:
  // Under `auto` a line is UTF-8 when it is valid UTF-8 and holds a non-ASCII character; under
  // `utf-8` every line is, and one that is not valid makes the file unreadable.
  void end_line() {
    const bool convert = encoding_ == TextEncoding::Utf8 || (line_.valid() && line_.non_ascii());
    found_.converted.push_back(convert);
    if (convert && line_.non_ascii()) found_.linux_text = true;
    if (convert && found_.problem.empty()) {
      const std::string where = "line " + std::to_string(found_.converted.size()) + ": ";
      if (!line_.valid()) {
        found_.problem = where + "bytes that are not UTF-8";
      } else if (line_.unconvertible()) {
        found_.problem = where + describe(*line_.unconvertible()) + " has no Shift_JIS form";
      }
    }
    line_ = LineLook(false);
  }

  TextEncoding encoding_;
  const SjisEncoder& encoder_;
  LineLook line_{true};
  Survey found_;
};

Survey survey(ByteSource& source, TextEncoding encoding, const SjisEncoder& encoder) {
  Surveyor surveyor(encoding, encoder);
  char chunk[chunk_bytes];
  for (size_t got; (got = source.read(chunk, sizeof chunk)) > 0;) surveyor.feed(chunk, got);
  return surveyor.finish(source.failed());
}

// Hands out the file as DOS is to see it: the lines the survey found to be UTF-8 in their
// Shift_JIS form, the others as they are, and, for Linux text whose last line has no line end,
// the CR LF its DOS twin would end with.
class LinuxTextSource : public ByteSource {
 public:
  LinuxTextSource(std::unique_ptr<ByteSource> source, SjisEncoder encoder, Survey found)
      : source_(std::move(source)), encoder_(std::move(encoder)), found_(std::move(found)) {}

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
    if (ended_) return false;
    char chunk[chunk_bytes];
    const size_t got = source_->read(chunk, sizeof chunk);
    if (got == 0) return finish();
    for (size_t at = 0; at < got && !failed_;) at = take(chunk, got, at);
    return !failed_;
  }
  // Takes the bytes of the current line from `at` on, up to the chunk's end or the line's LF;
  // returns where it stopped.
  size_t take(const char* chunk, size_t got, size_t at) {
    const char* newline = static_cast<const char*>(std::memchr(chunk + at, '\n', got - at));
    const size_t end = newline ? static_cast<size_t>(newline - chunk) + 1 : got;
    if (converting()) {
      for (size_t i = at; i < end && !failed_; ++i) add(static_cast<uint8_t>(chunk[i]));
    } else {
      pending_.append(chunk + at, end - at);
      first_ = false;
    }
    if (newline) {
      if (decoder_.midway()) failed_ = true;
      decoder_ = Utf8Decoder();
      ++line_;
    }
    last_byte_ = chunk[end - 1];
    return end;
  }
  bool finish() {
    ended_ = true;
    failed_ = source_->failed() || decoder_.midway();
    if (failed_ || !found_.linux_text || last_byte_ == '\n') return false;
    pending_ += last_byte_ == '\r' ? "\n" : "\r\n";
    return true;
  }
  bool converting() const { return line_ < found_.converted.size() && found_.converted[line_]; }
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
  Survey found_;
  Utf8Decoder decoder_;
  std::string pending_;
  size_t taken_ = 0;
  size_t line_ = 0;
  char last_byte_ = '\n';
  bool first_ = true;
  bool ended_ = false;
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
  Survey found = survey(*source, reading.encoding, reading.encoder);
  if (found.read_failed || !source->rewind()) {
    errno = EIO;
    return nullptr;
  }
  if (!found.problem.empty()) {
    problem = found.problem;
    errno = EILSEQ;
    return nullptr;
  }
  const bool supplies_line_end = found.linux_text && found.last_byte != '\n';
  if (!found.any_converted() && !supplies_line_end) return source;
  return std::make_unique<LinuxTextSource>(std::move(source), reading.encoder, std::move(found));
}

}  // namespace platform
