/*
 * Checks the trace's text helpers against fixed strings, then writes traces into a scratch
 * directory and compares the files byte for byte. Console bytes gather into an open run, which
 * reaches the file as one int29 line once another entry follows or the trace ends. The cases
 * therefore depend on the order of the calls and on when the file is read.
 */
#include "platform/machine/trace.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

TEST(Trace, EscapesBytesForOneLine) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // The last entry passes its length, 5, because its first byte is NUL and a plain literal would
  // convert to an empty string.
  const Case cases[] = {
      {"\x1b[2J\x1b[>1h", "\\e[2J\\e[>1h"},
      {"a\r\nb", "a\\r\\nb"},
      {"C:\\MENU", "C:\\\\MENU"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"\x86\xa2\xeb\x9f", "\\x86\\xA2\\xEB\\x9F"},
      {std::string("\0\x1f\x7f ~", 5), "\\x00\\x1F\\x7F ~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trace_escape(c.bytes), c.text);
    EXPECT_EQ(testing_support::unescape_trace(c.text), c.bytes) << "the tests read it back";
  }
  EXPECT_EQ(trace_quoted("rt"), "\"rt\"");
  EXPECT_EQ(trace_hex(0x20), "0x0020");
  EXPECT_EQ(trace_hex(0xAB, 2), "0xAB");
  EXPECT_EQ(trace_numbers({48, 128, -1}), "48,128,-1");
}

TEST(Trace, WritesCallsAndConsoleRunsInOrder) {
  ScratchDir dir;
  const std::string path = dir.file("trace.txt");
  const std::string expected =
      "detect_machine() -> 0x0020\n"
      "int29 \"\\e[2J\\e[>1h\"\n"
      "pc98_cursor_blink(0)\n"
      "int29 \"A\"\n"
      "event key enter\n";
  {
    Trace trace(path);
    EXPECT_TRUE(trace.enabled());
    trace.call("detect_machine", "", "0x0020");
    // No other entry comes between these two loops, so both sequences must end up in a single
    // int29 line.
    for (char c : std::string("\x1b[2J")) trace.console_byte(static_cast<uint8_t>(c));
    for (char c : std::string("\x1b[>1h")) trace.console_byte(static_cast<uint8_t>(c));
    trace.call("pc98_cursor_blink", "0");
    trace.console_byte('A');
    trace.line("event key enter");
    // Opens a run that nothing closes before the next read, so the file must not show it yet.
    trace.console_byte('\\');
    // The trace is still alive here, so finished lines must reach the file without waiting for its
    // destructor.
    EXPECT_EQ(testing_support::read_file(path), expected);
  }
  // The run still open when the trace ends is written then.
  EXPECT_EQ(testing_support::read_file(path), expected + "int29 \"\\\\\"\n");
}

TEST(Trace, AppendsToAnExistingFile) {
  ScratchDir dir;
  dir.write("trace.txt", "earlier\n");
  {
    Trace trace(dir.file("trace.txt"));
    trace.call("vga_box", "48,128,424,144");
  }
  EXPECT_EQ(dir.read("trace.txt"), "earlier\nvga_box(48,128,424,144)\n");
}

TEST(Trace, AnEmptyPathTracesNothingAndABadPathThrows) {
  Trace off("");
  EXPECT_FALSE(off.enabled());
  off.call("detect_machine", "", "0x0020");
  off.console_byte('x');
  ScratchDir dir;
  EXPECT_THROW(Trace(dir.file("no/such/dir/trace.txt")), std::runtime_error);
}

}  // namespace
}  // namespace platform
