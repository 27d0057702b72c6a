/*
 * Checks how EscapeParser splits a byte stream into single characters, two-byte characters,
 * controls and escape sequences. A Recorder receives the parser's callbacks and turns them into
 * one line of text, which the table of streams compares with the expected tokens. Further tests
 * cover parameter defaults and state kept between calls. The last one runs two parsers side by
 * side on random streams, one through feed alone and one through the take_ shortcuts first, and
 * requires the same output and state from both.
 */
#include "platform/console/escape_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// A compact picture of what the parser hands on, in order: P41 (print), D86B1 (double), C0A
// (control), S>1;?h (sequence: marker, parameters with ? for empty, final byte).
class Recorder final : public EscapeHandler {
 public:
  void print(int width, uint16_t code) override { add(width == 1 ? "P%02X" : "D%04X", code); }
  void control(uint8_t code) override { add("C%02X", code); }
  void sequence(const EscapeToken& t) override {
    // Keeps a copy, so that a test can query the parameters after parsing has moved on.
    sequences.push_back(t);
    std::string s = "S";
    if (t.marker) s += static_cast<char>(t.marker);
    for (int i = 0; i < t.param_count; ++i) {
      if (i) s += ';';
      // A negative value stands for a parameter left empty, which has to stay distinct from a
      // written 0.
      s += t.params[i] < 0 ? "?" : std::to_string(t.params[i]);
    }
    s += static_cast<char>(t.final_byte);
    add_text(s);
  }

  std::string text;
  std::vector<EscapeToken> sequences;

 private:
  void add(const char* format, unsigned code) {
    // The longest text is five characters, such as D86B1, plus the terminating zero.
    char buf[8];
    snprintf(buf, sizeof buf, format, code);
    add_text(buf);
  }
  void add_text(const std::string& s) {
    if (!text.empty()) text += ' ';
    text += s;
  }
};

// The parser belongs to the caller and keeps its state from call to call, while the recorder is
// new, so the result holds only the tokens completed by these bytes.
std::string parse(EscapeParser& parser, std::string_view bytes) {
  Recorder recorder;
  for (char c : bytes) parser.feed(static_cast<uint8_t>(c), recorder);
  return recorder.text;
}

// Starts from a fresh parser, so no case can be affected by the one before.
std::string parse(std::string_view bytes) {
  EscapeParser parser;
  return parse(parser, bytes);
}

struct Case {
  const char* name;
  std::string bytes;
  std::string tokens;
};

class EscapeParserCases : public testing::TestWithParam<Case> {};

TEST_P(EscapeParserCases, Tokens) {
  EXPECT_EQ(parse(GetParam().bytes), GetParam().tokens);
}

// A lead byte without a valid second byte comes out as a single character, and the byte that cut
// it off is then handled normally: 88 0D gives P88 C0D. A broken sequence is dropped without a
// token, but a control, pair or new ESC that broke it still counts. Numbers stop at 65535, and a
// seventeenth parameter discards the whole sequence. The literal holding ESC 7 b is split because
// a hex escape would otherwise swallow the digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Streams, EscapeParserCases,
    testing::Values(
        Case{"ascii_and_kana", "A \xb1\x80\xfd\xff", "P41 P20 PB1 P80 PFD PFF"},
        Case{"line_piece_and_circled_number", "\x86\xb1\x87\x40", "D86B1 D8740"},
        Case{"block_character", "\xeb\x9f", "DEB9F"},
        Case{"lead_pairs_with_a_lead", "\x81\x81", "D8181"},
        Case{"controls", "\r\n\b\t\x07\x7f", "C0D C0A C08 C09 C07 C7F"},
        Case{"cursor_position", "\x1b[3;54H", "S3;54H"}, Case{"rendition", "\x1b[7;33m", "S7;33m"},
        Case{"no_parameters", "\x1b[m\x1b[2J", "Sm S2J"},
        Case{"empty_parameters", "\x1b[;5H\x1b[5;H", "S?;5H S5;?H"},
        Case{"private_markers", "\x1b[>1h\x1b[>3l\x1b[=18h\x1b[?25l", "S>1h S>3l S=18h S?25l"},
        Case{"cut_pair_before_escape", "\x88\x1b[0;33mA", "P88 S0;33m P41"},
        Case{"ascii_letters_can_trail", "\x88\x41\x88\x7e", "D8841 D887E"},
        Case{"cut_pair_before_control", "\x88\r\n", "P88 C0D C0A"},
        Case{"cut_pair_before_blank", "\x88 \x88\x9f", "P88 P20 D889F"},
        Case{"escape_without_bracket_drops_the_pair",
             "\x1bXa\x1b"
             "7b",
             "P61 P62"},
        Case{"escape_escape_restarts", "\x1b\x1b[2J", "S2J"},
        Case{"control_breaks_a_sequence", "\x1b[3\nA", "C0A P41"},
        Case{"high_byte_breaks_a_sequence", "\x1b[3\x86\xb1", "D86B1"},
        Case{"escape_breaks_a_sequence", "\x1b[3;\x1b[1m", "S1m"},
        Case{"intermediate_byte_drops_it", "\x1b[1 qZ", "P5A"},
        Case{"misplaced_marker_drops_it", "\x1b[1>hZ", "P5A"},
        Case{"large_number_saturates", "\x1b[99999999;7H", "S65535;7H"},
        Case{"sixteen_parameters_fit", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m",
             "S1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
        Case{"seventeen_parameters_are_dropped", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mZ",
             "P5A"},
        Case{"overlong_sequence_is_dropped", "\x1b[" + std::string(100, '1') + "HZ", "P5A"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(EscapeParserTest, ParamFallsBackWhenAbsentOrEmpty) {
  EscapeParser parser;
  Recorder recorder;
  for (char c : std::string_view("\x1b[;0;7m")) parser.feed(static_cast<uint8_t>(c), recorder);
  ASSERT_EQ(recorder.sequences.size(), 1u);
  const EscapeToken& t = recorder.sequences[0];
  // The parameters are empty, 0 and 7. The fallback replaces the empty one but not the written 0,
  // and it also answers for indexes past the end or below zero.
  EXPECT_EQ(t.param(0, 1), 1);
  EXPECT_EQ(t.param(1, 1), 0);
  EXPECT_EQ(t.param(2, 1), 7);
  EXPECT_EQ(t.param(3, 9), 9);
  EXPECT_EQ(t.param(-1, 9), 9);
}

TEST(EscapeParserTest, StateCarriesAcrossFeedsAndResetsAfterASequence) {
  EscapeParser parser;
  EXPECT_EQ(parse(parser, "\x1b[1"), "");
  EXPECT_EQ(parse(parser, ";5"), "");
  // The lead byte after H is held back and yields no token until its second byte arrives in the
  // next call.
  EXPECT_EQ(parse(parser, "H\x86"), "S1;5H");
  EXPECT_EQ(parse(parser, "\xa3\x1b[m"), "D86A3 Sm");
  // The next sequence starts with no marker or parameters left over.
  EXPECT_EQ(parse(parser, "\x1b[>1h\x1b[K"), "S>1h SK");
}

// Random streams of sequences (long ones, many parameters, big numbers, markers, stray bytes
// inside), pairs, cut pairs and other bytes: a parser that is offered each byte through its
// shortcuts first hands on the same, and is left in the same state, as one fed everything.
std::string random_stream(std::mt19937& random) {
  const std::string finals = "HmJKhlf@~";
  const std::string strays = "\x1b[<=>?: !/\r\n\x7f\x88\xa0\xfd";
  std::string bytes;
  // Stops at the first item that reaches 300 bytes, so a stream can be somewhat longer and still
  // ends with a whole item.
  while (bytes.size() < 300) {
    switch (random() % 5) {
      case 0: {
        bytes += "\x1b[";
        if (random() % 4 == 0) bytes += "<=>?"[random() % 4];
        // Up to 19 parameters go past the limit of sixteen. One sequence in eight allows up to 11
        // digits per number, enough to saturate it; the others allow up to 3. No digits at all
        // gives an empty parameter.
        const int params = random() % 20, digits = random() % 8 == 0 ? 12 : 4;
        for (int i = 0; i < params; ++i) {
          if (i) bytes += ';';
          for (int d = random() % digits; d > 0; --d)
            bytes += static_cast<char>('0' + random() % 10);
        }
        // Sometimes puts a stray byte before the final one, to break the sequence at its end.
        if (random() % 8 == 0) bytes += strays[random() % strays.size()];
        bytes += finals[random() % finals.size()];
        break;
      }
      case 1:
        // The lead is 0x81 to 0x9E and the second byte 0x30 to 0xFF. This also gives values such
        // as 0x30 that cannot complete a pair, so cut pairs turn up as well.
        bytes += static_cast<char>(0x81 + random() % 30);
        bytes += static_cast<char>(0x30 + random() % 0xD0);
        break;
      case 2:
        bytes += strays[random() % strays.size()];
        break;
      default:
        bytes += static_cast<char>(random() % 256);
    }
  }
  return bytes;
}

TEST(EscapeParserTest, ShortcutsTakeWhatFeedWould) {
  // The seed is fixed and the engine's raw output is defined by the standard, so each run sees the
  // same streams and the counts at the end do not vary.
  std::mt19937 random(2024);
  // Count the bytes that each shortcut accepted. If the shortcuts always declined, feed would do
  // all the work and both parsers would agree without testing them.
  int openings = 0, parameters = 0, finals = 0, trails = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::string bytes = random_stream(random);
    EscapeParser fed, offered;
    Recorder fed_out, offered_out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const uint8_t byte = static_cast<uint8_t>(bytes[i]);
      fed.feed(byte, fed_out);
      // Each shortcut either consumes the byte or declines it and leaves the state fit for the
      // next attempt; feed takes what all four decline. A byte must go to exactly one of them,
      // hence the else chain.
      if (offered.take_opening(byte)) {
        ++openings;
      } else if (offered.take_parameter(byte)) {
        ++parameters;
      } else if (const EscapeToken* token = offered.take_final(byte)) {
        ++finals;
        // The token is passed on at once, before the parser is given another byte.
        offered_out.sequence(*token);
      } else if (const uint16_t pair = offered.take_trail(byte)) {
        ++trails;
        offered_out.print(2, pair);
      } else {
        offered.feed(byte, offered_out);
      }
      // Compared after each byte and not just at the end, so a difference is reported where it
      // arises.
      ASSERT_EQ(offered.in_ground(), fed.in_ground()) << "round " << round << " byte " << i;
      ASSERT_EQ(offered.lead_pending(), fed.lead_pending()) << "round " << round << " byte " << i;
    }
    ASSERT_EQ(offered_out.text, fed_out.text) << "round " << round;
  }
  // The shortcuts were taken, not merely declined.
  EXPECT_GT(openings, 20000);
  EXPECT_GT(parameters, 100000);
  EXPECT_GT(finals, 10000);
  EXPECT_GT(trails, 10000);
}

}  // namespace
}  // namespace platform
