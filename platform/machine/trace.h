// The service trace (KOYOMI_TRACE): one line per service call, in call order, appended to a file
// and flushed at once, so that a run that ends by an exception leaves everything before it.
//
//   name(args) -> result      a service call; " -> result" only when it returns something
//   int29 "\e[2J\e[>1h"      bytes written to the console, one line per unbroken run
//   event key enter           an input event the machine took
//
// Bytes in quotes are escaped: \e \r \n \\ \" for ESC, CR, LF, backslash and quote, printable
// ASCII as is, any other byte as \xNN (upper-case hex). Numbers in hex are 0xNNNN.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

std::string trace_escape(std::string_view bytes);
std::string trace_quoted(std::string_view bytes);  // "..." around trace_escape
std::string trace_hex(unsigned value, int digits = 4);
std::string trace_numbers(std::initializer_list<int> values);  // decimal, comma-separated

class Trace {
 public:
  // An empty path traces nothing. Throws std::runtime_error when the file cannot be opened.
  explicit Trace(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool enabled() const { return file_ != nullptr; }
  // Callers spell out arguments and results only when enabled(): most runs trace nothing, and
  // building the strings would cost more than many of the calls themselves.
  void call(std::string_view name, std::string_view args, std::string_view result = {});
  void line(std::string_view text);
  // Inline, and only the check: every byte the program writes to the console comes here, and
  // the string's append, inlined, would cost each byte its registers saved while nothing traces.
  void console_byte(uint8_t byte) {
    if (file_ != nullptr) add_to_run(byte);
  }
  // Writes the pending console run, if any.
  void end_run();

 private:
  void write_line(std::string_view text);
  void add_to_run(uint8_t byte);

  std::FILE* file_ = nullptr;
  std::string run_;
};

}  // namespace platform
