/*
 * Turns service calls, input events and console bytes into lines of text and appends them to the
 * trace file. Console bytes gather in run_ until another line is due or the trace is destroyed;
 * line() and the destructor write that run out first, so the file keeps the order in which things
 * happened. A null file_ means that tracing is off, and run_ then stays empty.
 */
#include "platform/machine/trace.h"

#include <stdexcept>

namespace platform {
namespace {

// The escape of each byte that is not shown as itself.
const char* named_escape(uint8_t byte) {
  switch (byte) {
    case 0x1B:
      return "\\e";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    case '\\':
      return "\\\\";
    case '"':
      return "\\\"";
    default:
      return nullptr;
  }
}

}  // namespace

std::string trace_escape(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    // Without the cast, a signed char of 0x80 or more would be negative and byte >> 4 would index
    // outside hex. The byte 0x8A comes out as \x8A.
    const auto byte = static_cast<uint8_t>(c);
    if (const char* escape = named_escape(byte)) {
      text += escape;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
    }
  }
  return text;
}

std::string trace_quoted(std::string_view bytes) {
  return '"' + trace_escape(bytes) + '"';
}

std::string trace_hex(unsigned value, int digits) {
  char text[16];
  // digits is a minimum width: 0x40 gives 0x0040, while 0x12345 keeps all five digits.
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string trace_numbers(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

Trace::Trace(const std::string& path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "a");
  if (file_ == nullptr) throw std::runtime_error("cannot open the trace file " + path);
}

Trace::~Trace() {
  if (file_ == nullptr) return;
  end_run();
  std::fclose(file_);
}

void Trace::call(std::string_view name, std::string_view args, std::string_view result) {
  if (file_ == nullptr) return;
  std::string text;
  text.append(name).append("(").append(args).append(")");
  if (!result.empty()) text.append(" -> ").append(result);
  line(text);
}

void Trace::line(std::string_view text) {
  if (file_ == nullptr) return;
  end_run();
  write_line(text);
}

void Trace::add_to_run(uint8_t byte) {
  run_ += static_cast<char>(byte);
}

void Trace::end_run() {
  if (run_.empty()) return;
  std::string text = "int29 " + trace_quoted(run_);
  run_.clear();
  write_line(text);
}

// Needs an open file_. line() checks it, and end_run() gets here only with bytes in run_, which
// console_byte() adds only while a file is open.
void Trace::write_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace platform
