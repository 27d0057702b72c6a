/*
 * Checks what a program reads from a text file opened through open_text_source: the file's own
 * bytes, or UTF-8 lines turned into Shift_JIS by an encoder the caller passes in. A test writes a
 * scratch file, and read_through opens it, drains it in small chunks and hands back the bytes, the
 * problem text and errno together. One parameterized test runs the table of cases; two more cover
 * a file far longer than a chunk, and an open without an encoder or without a file. A character
 * that cannot be converted must fail the open itself, not a later read.
 */
#include "platform/dos/text_source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::ScratchDir;
using text::TextEncoding;
using text::TextReading;

// A few characters of the host's table: enough to tell converted bytes from the file's own.
std::optional<std::string> small_table(char32_t c) {
  static const std::map<char32_t, std::string> table = {
      {U'あ', "\x82\xa0"}, {U'文', "\x95\xb6"}, {U'～', "\x81\x60"}};
  // ASCII maps to itself, so the table needs only the characters from 0x80 up.
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const auto found = table.find(c);
  // No value tells the reader that the character has no form: U+2603 is not in the table, which is
  // what the snowman case relies on.
  if (found == table.end()) return std::nullopt;
  return found->second;
}

struct Read {
  std::optional<std::string> bytes;  // what the program sees; nothing when the open failed
  std::string problem;
  // errno as the open left it; it has a meaning only when `bytes` holds nothing.
  int error = 0;
};

Read read_through(const std::string& path, const TextReading& reading) {
  Read read;
  // A successful call need not reset errno, so an earlier failure could otherwise show up in
  // `error`.
  errno = 0;
  std::unique_ptr<ByteSource> source = open_text_source(path, reading, read.problem);
  read.error = errno;
  if (!source) return read;
  // An empty string, unlike no value, says that the open succeeded: an empty file gives "" here.
  read.bytes.emplace();
  char chunk[100];  // small reads, so that conversions cross them
  for (size_t got; (got = source->read(chunk, sizeof chunk)) > 0;) read.bytes->append(chunk, got);
  // A read of 0 ends the loop, so failed() is asked whether that was the end of the file or an
  // error.
  EXPECT_FALSE(source->failed());
  return read;
}

struct EncodingCase {
  const char* name;
  std::string file;
  TextEncoding encoding;
  std::optional<std::string> seen;  // nothing: the open fails with `problem`
  std::string problem;
};

// Under Auto each line is judged by itself: in ShiftJisLinesAmongUtf8Lines the middle line becomes
// 82 A0 while its neighbours, Shift_JIS already, pass unchanged. E3 81 is a three-byte UTF-8
// sequence cut short, so that line passes as Shift_JIS too.
const EncodingCase kCases[] = {
    {"AsciiIsReadAsItIs", "menu\r\n#01\n", TextEncoding::Auto, "menu\r\n#01\n", ""},
    {"ShiftJisIsReadAsItIs", "\x95\xb6\x8f\x91\r\n", TextEncoding::Auto, "\x95\xb6\x8f\x91\r\n",
     ""},
    {"Utf8IsConverted", "a\r\n文あ\n", TextEncoding::Auto, "a\r\n\x95\xb6\x82\xa0\n", ""},
    {"AByteOrderMarkIsDropped", "\xef\xbb\xbf文\n", TextEncoding::Auto, "\x95\xb6\n", ""},
    {"AByteOrderMarkAloneMakesTheLineUtf8", "\xef\xbb\xbfmenu\r\n", TextEncoding::Auto, "menu\r\n",
     ""},
    {"AByteOrderMarkLaterIsAnyCharacter", "\x95\xb6\r\n\xef\xbb\xbf\r\n", TextEncoding::Auto,
     std::nullopt, "line 2: U+FEFF (\xef\xbb\xbf) has no Shift_JIS form"},
    {"TheWaveDashOfTheTable", "～\n", TextEncoding::Auto, "\x81\x60\n", ""},
    {"ShiftJisLinesAmongUtf8Lines", "\x95\xb6\r\nあ\r\n\x82\xa0\r\n", TextEncoding::Auto,
     "\x95\xb6\r\n\x82\xa0\r\n\x82\xa0\r\n", ""},
    {"AMalformedLineAmongUtf8LinesIsShiftJis", "文\n\xe3\x81\n文", TextEncoding::Auto,
     "\x95\xb6\n\xe3\x81\n\x95\xb6\r\n", ""},
    {"ForcedShiftJisLeavesUtf8", "文\n", TextEncoding::ShiftJis, "文\n", ""},
    {"ForcedShiftJisKeepsAnOpenLastLine", "menu\nmenu.def", TextEncoding::ShiftJis,
     "menu\nmenu.def", ""},
    {"ForcedUtf8ReadsAscii", "menu\n", TextEncoding::Utf8, "menu\n", ""},
    {"ForcedUtf8RefusesShiftJis", "menu\n\x95\xb6\n", TextEncoding::Utf8, std::nullopt,
     "line 2: bytes that are not UTF-8"},
    {"ACharacterWithoutAShiftJisFormFailsTheOpen", "#01\n あ\n snow ☃\n", TextEncoding::Auto,
     std::nullopt, "line 3: U+2603 (☃) has no Shift_JIS form"},
    {"ACutOffSequenceIsNotUtf8", "文\n\xe3\x81", TextEncoding::Auto, "\x95\xb6\n\xe3\x81\r\n", ""},
    {"AnOverlongFormIsNotUtf8", "\xc0\xaf\n", TextEncoding::Auto, "\xc0\xaf\n", ""},
    // The last line's end: supplied for Linux text, the machine's own for a DOS file.
    {"AnOpenLastLineOfLfTextGetsItsEnd", "a\nmenu.def", TextEncoding::Auto, "a\nmenu.def\r\n", ""},
    {"AnOpenLastLineOfUtf8TextGetsItsEnd", "a\r\n文", TextEncoding::Auto, "a\r\n\x95\xb6\r\n", ""},
    {"AnOpenLastLineAfterACarriageReturnGetsItsLf", "a\nb\r", TextEncoding::Auto, "a\nb\r\n", ""},
    {"AnOpenLastLineOfDosTextStaysOpen", "a\r\n\x95\xb6menu.def", TextEncoding::Auto,
     "a\r\n\x95\xb6menu.def", ""},
    {"AnAsciiLineAloneStaysOpen", "menu.def", TextEncoding::Auto, "menu.def", ""},
    {"AnEmptyFileStaysEmpty", "", TextEncoding::Auto, "", ""},
};

class TextEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncodingTest, ReadsWhatTheProgramIsToSee) {
  const EncodingCase& c = GetParam();
  ScratchDir dir;
  dir.write("menu.def", c.file);
  const Read read = read_through(dir.file("menu.def"), {c.encoding, small_table});
  EXPECT_EQ(read.bytes, c.seen);
  EXPECT_EQ(read.problem, c.problem);
  // errno is compared for failed opens only, as its value after a success says nothing.
  if (!c.seen) {
    EXPECT_EQ(read.error, EILSEQ);
  }
}

// The case's name becomes the test's name, so it must be unique in the table and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Files, TextEncodingTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoding, ConvertsAcrossTheReadChunks) {
  ScratchDir dir;
  std::string file, seen;
  for (int i = 0; i < 5000; ++i) {
    // Seven rounds make 19 bytes of UTF-8 and 13 of Shift_JIS, neither of which divides the chunk
    // of 100. The fourth chunk ends at output byte 400 = 30 * 13 + 10, in the middle of a two-byte
    // character.
    file += i % 7 == 0 ? "\n" : "あ";
    seen += i % 7 == 0 ? "\n" : "\x82\xa0";
  }
  file += "\n\x95\xb6\n";  // a Shift_JIS line after them all
  seen += "\n\x95\xb6\n";
  dir.write("long.def", file);
  EXPECT_EQ(read_through(dir.file("long.def"), {TextEncoding::Auto, small_table}).bytes, seen);
}

TEST(TextEncoding, WithoutAnEncoderOrAFileNothingIsConverted) {
  ScratchDir dir;
  dir.write("menu.def", "文\n");
  // Utf8 is forced, yet with a null encoder the bytes of the character come through as they are.
  EXPECT_EQ(read_through(dir.file("menu.def"), {TextEncoding::Utf8, nullptr}).bytes, "文\n");
  const Read missing = read_through(dir.file("missing.def"), {TextEncoding::Auto, small_table});
  EXPECT_FALSE(missing.bytes);
  EXPECT_EQ(missing.error, ENOENT);
}

}  // namespace
}  // namespace platform
