/*
 * Feeds raw terminal bytes to a KeyDecoder at chosen times and compares what comes out with the
 * expected keys, mouse reports and terminal reports. The tables pair byte strings with their keys
 * and run through one parameterised test, which feeds a whole string at t0 and expires the decoder
 * one delay later. The separate tests drive feed, deadline and expire by hand, where the time
 * between calls matters or the result is not a key. Time is passed in as an argument, so no test
 * has to sleep.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace host::terminal {
namespace {

using platform::KeyEvent;
using platform::KeyName;
using namespace std::chrono_literals;

// The EscapeDelay test at the end spells out its own 25ms fallback, so changing this value does
// not change what that test expects.
constexpr auto delay = 25ms;
const Clock::time_point t0{};

KeyEvent key(KeyName name, bool shift = false, bool ctrl = false) {
  return {name, 0, shift, ctrl};
}
// The cast keeps the braces from narrowing a char that may be signed. Control keys are written as
// the lower-case letter plus the ctrl flag, so byte 0x03 is expected as character('c', false,
// true).
KeyEvent character(char c, bool shift = false, bool ctrl = false) {
  return {KeyName::Character, static_cast<uint8_t>(c), shift, ctrl};
}

std::vector<KeyEvent> keys_of(const std::vector<DecodedInput>& decoded) {
  std::vector<KeyEvent> keys;
  for (const DecodedInput& d : decoded) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that has
    // a result. An entry of another kind is still pushed, so the caller's comparison sees the full
    // count.
    EXPECT_EQ(d.kind, DecodedInput::Kind::Key);
    keys.push_back(d.key);
  }
  return keys;
}

// Everything the bytes give, the escape delay included.
std::vector<KeyEvent> decode_all(const std::string& bytes) {
  KeyDecoder decoder(delay);
  // Keys from feed go before those from expire, which keeps them in byte order: "a" and then ESC
  // gives the letter at once and the ESC key only when the delay runs out.
  std::vector<KeyEvent> keys = keys_of(decoder.feed(bytes, t0));
  for (const KeyEvent& k : keys_of(decoder.expire(t0 + delay))) keys.push_back(k);
  return keys;
}

struct SequenceCase {
  // This also becomes the test's name through case_name, so it must stay unique within its suite
  // after punctuation turns into underscores: "shift+F1" and "shift F1" would collide.
  const char* family;
  // Built from a plain literal, this ends at the first NUL byte. A hex escape also swallows any
  // hex digits after it, so ESC followed by a letter from a to f needs a split literal.
  std::string bytes;
  std::vector<KeyEvent> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the
// parameter's contents.
void PrintTo(const SequenceCase& c, std::ostream* out) {
  *out << c.family;
}

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

// "xterm shift+F1" becomes "xterm_shift_F1".
std::string case_name(const ::testing::TestParamInfo<SequenceCase>& info) {
  std::string name;
  // The cast matters because isalnum is undefined for negative values other than EOF. The
  // replacement is needed because GoogleTest accepts only letters, digits and underscores here.
  for (char c : std::string(info.param.family))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

TEST_P(KeySequences, DecodeToTheKeysTheyStandFor) {
  const SequenceCase& c = GetParam();
  // Whole vectors are compared, so a missing, extra or misplaced key fails, and an empty list
  // demands that the bytes give no key at all.
  EXPECT_EQ(decode_all(c.bytes), c.keys) << c.family;
}

// The modifier number is one plus a sum of bits, shift 1 and ctrl 4: ";2" is shift and ";5" is
// ctrl. Since F11 and F12 serve as shift+F1 and shift+F2, F13 lands on shift+F3 and F20 on
// shift+F10.
const SequenceCase function_keys[] = {
    // xterm, VTE, tmux and screen: SS3 for F1-F4, VT220 numbers above, modifiers as ";2".
    {"xterm F1", "\x1bOP", {key(KeyName::F1)}},
    {"xterm F4", "\x1bOS", {key(KeyName::F4)}},
    {"xterm F5", "\x1b[15~", {key(KeyName::F5)}},
    {"xterm F6", "\x1b[17~", {key(KeyName::F6)}},
    {"xterm F10", "\x1b[21~", {key(KeyName::F10)}},
    {"xterm shift+F1", "\x1b[1;2P", {key(KeyName::F1, true)}},
    {"xterm shift+F2", "\x1b[1;2Q", {key(KeyName::F2, true)}},
    {"xterm shift+F5", "\x1b[15;2~", {key(KeyName::F5, true)}},
    {"old xterm shift+F1", "\x1bO2P", {key(KeyName::F1, true)}},
    {"xterm F11 serves as shift+F1", "\x1b[23~", {key(KeyName::F1, true)}},
    {"xterm F12 serves as shift+F2", "\x1b[24~", {key(KeyName::F2, true)}},
    {"xterm ctrl+F3", "\x1b[1;5R", {key(KeyName::F3, false, true)}},
    // rxvt and PuTTY: VT220 numbers from F1 on; shifted F1-F10 are F11-F20.
    {"rxvt F1", "\x1b[11~", {key(KeyName::F1)}},
    {"rxvt F4", "\x1b[14~", {key(KeyName::F4)}},
    {"rxvt shift+F3 (F13)", "\x1b[25~", {key(KeyName::F3, true)}},
    {"rxvt shift+F10 (F20)", "\x1b[34~", {key(KeyName::F10, true)}},
    {"rxvt shift+F11", "\x1b[23$", {key(KeyName::F1, true)}},
    {"rxvt ctrl+F1", "\x1b[11^", {key(KeyName::F1, false, true)}},
    // The Linux console: F1-F5 as "CSI [ A" to "CSI [ E".
    {"linux F1", "\x1b[[A", {key(KeyName::F1)}},
    {"linux F5", "\x1b[[E", {key(KeyName::F5)}},
    {"linux shift+F1 (F11)", "\x1b[23~", {key(KeyName::F1, true)}},
};
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeySequences, ::testing::ValuesIn(function_keys), case_name);

// Control bytes map back by an offset: 0x03 + 0x60 is 'c', and 0x1d + 0x40 is ']'. In the "u" and
// "27;" forms the key is a decimal code, so 120 is 'x' and 13 is Enter.
const SequenceCase cursor_and_other_keys[] = {
    {"up, normal mode", "\x1b[A", {key(KeyName::Up)}},
    {"down, application mode", "\x1bOB", {key(KeyName::Down)}},
    {"xterm shift+up", "\x1b[1;2A", {key(KeyName::Up, true)}},
    {"rxvt shift+down", "\x1b[b", {key(KeyName::Down, true)}},
    {"rxvt ctrl+left", "\x1bOd", {key(KeyName::Left, false, true)}},
    {"keypad enter", "\x1bOM", {key(KeyName::KeypadEnter)}},
    {"back-tab", "\x1b[Z", {key(KeyName::Tab, true)}},
    {"enter", "\r", {key(KeyName::Enter)}},
    {"tab", "\t", {key(KeyName::Tab)}},
    {"space", " ", {key(KeyName::Space)}},
    {"backspace as DEL", "\x7f", {key(KeyName::Backspace)}},
    {"backspace as BS", "\x08", {key(KeyName::Backspace)}},
    {"ctrl+c is a key", "\x03", {character('c', false, true)}},
    {"ctrl+z is a key", "\x1a", {character('z', false, true)}},
    {"ctrl+e", "\x05", {character('e', false, true)}},
    {"ctrl+]", "\x1d", {character(']', false, true)}},
    {"letters and digits", "bB3", {character('b'), character('B', true), character('3')}},
    {"CSI u shift+enter", "\x1b[13;2u", {key(KeyName::Enter, true)}},
    {"modifyOtherKeys ctrl+x", "\x1b[27;5;120~", {character('x', false, true)}},
    {"CSI u escape", "\x1b[27u", {key(KeyName::Esc)}},
    {"keypad digit, application mode", "\x1bOq", {character('1')}},
    {"a lone ESC after the delay", "\x1b", {key(KeyName::Esc)}},
    {"a key, then a lone ESC", "a\x1b", {character('a'), key(KeyName::Esc)}},
    {"ESC ESC together is two presses", "\x1b\x1b", {key(KeyName::Esc), key(KeyName::Esc)}},
    {"ESC, then ALT+q", "\x1b\x1bq", {key(KeyName::Esc)}},
    {"three ESCs", "\x1b\x1b\x1b", {key(KeyName::Esc), key(KeyName::Esc), key(KeyName::Esc)}},
    // With the keyboard enhancement on (flag 1) ESC and CTRL keys come as "CSI code ; mods u",
    // and F3 as "CSI 13 ~".
    {"enhanced ctrl+e", "\x1b[101;5u", {character('e', false, true)}},
    {"enhanced F3", "\x1b[13~", {key(KeyName::F3)}},
};
INSTANTIATE_TEST_SUITE_P(CursorAndOtherKeys, KeySequences,
                         ::testing::ValuesIn(cursor_and_other_keys), case_name);

// None of these is a cancel: an ESC that starts something else never becomes the ESC key.
const SequenceCase not_a_cancel[] = {
    {"alt+x", "\x1bx", {}},
    {"alt+enter", "\x1b\r", {}},
    {"alt+up", "\x1b\x1b[A", {}},
    {"xterm alt+F1", "\x1b[1;3P", {}},
    {"home", "\x1b[H", {}},
    {"insert", "\x1b[2~", {}},
    {"page down", "\x1b[6~", {}},
    {"unknown final", "\x1b[5y", {}},
    {"private parameters", "\x1b[?1;2c", {}},
    {"unfinished CSI at the delay", "\x1b[1;", {}},
    {"unfinished SS3 at the delay", "\x1bO", {}},
    {"a character beyond ASCII", "\xe3\x81\x82", {}},
    {"a broken sequence drops only itself", "\x1b[1\x01", {character('a', false, true)}},
    {"an overlong sequence", "\x1b[" + std::string(80, '1') + "~", {}},
};
// Expiring an unfinished sequence must drop it without giving ESC. In the broken one, byte 0x01
// ends the sequence and is then decoded by itself as ctrl+a; in the overlong one, none of the 80
// digits may leak out as characters.
INSTANTIATE_TEST_SUITE_P(NotACancel, KeySequences, ::testing::ValuesIn(not_a_cancel), case_name);

TEST(KeyDecoder, LoneEscWaitsForTheDelayAndNoLonger) {
  KeyDecoder decoder(delay);
  EXPECT_TRUE(decoder.feed("\x1b", t0).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), t0 + delay);
  // The two expire calls pin the boundary: nothing at 24ms, the key at exactly 25ms.
  EXPECT_TRUE(decoder.expire(t0 + delay - 1ms).empty());
  EXPECT_EQ(keys_of(decoder.expire(t0 + delay)), std::vector<KeyEvent>{key(KeyName::Esc)});
  // Once the key is out nothing is pending, so the deadline must be gone too.
  EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  KeyDecoder decoder(delay);
  EXPECT_TRUE(decoder.feed("\x1b", t0).empty());
  // This read moves the deadline from 25ms to 45ms, so the expire at 30ms gives nothing and the
  // rest, at 40ms, still completes the sequence.
  EXPECT_TRUE(decoder.feed("[1", t0 + 20ms).empty());
  // The delay counts from the last byte, so a slow link does not cut the sequence.
  EXPECT_TRUE(decoder.expire(t0 + 30ms).empty());
  EXPECT_EQ(keys_of(decoder.feed(";2P", t0 + 40ms)), std::vector<KeyEvent>{key(KeyName::F1, true)});
}

TEST(KeyDecoder, EscFollowedByAnotherEscAfterTheDelayIsTwoCancels) {
  KeyDecoder decoder(delay);
  decoder.feed("\x1b", t0);
  // The first ESC has to be expired before the second is fed, so that this covers two separate
  // waits and not the "ESC ESC together" case of the table.
  std::vector<KeyEvent> keys = keys_of(decoder.expire(t0 + delay));
  decoder.feed("\x1b", t0 + 100ms);
  for (const KeyEvent& k : keys_of(decoder.expire(t0 + 100ms + delay))) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<KeyEvent>{key(KeyName::Esc), key(KeyName::Esc)}));
}

TEST(KeyDecoder, TerminalDescriptionSequencesComeFirst) {
  // The first entry overrides a built-in meaning: "CSI 24 ~" is shift+F2 in the table above but
  // F10 here. "CSI 23 ~" is not listed, so it keeps its built-in shift+F1.
  ExtraSequences extra{{"\x1b[24~", key(KeyName::F10)}, {"\x1bOw", key(KeyName::F9)}};
  KeyDecoder decoder(delay, extra);
  EXPECT_EQ(keys_of(decoder.feed("\x1b[24~\x1bOw\x1b[23~", t0)),
            (std::vector<KeyEvent>{key(KeyName::F10), key(KeyName::F9), key(KeyName::F1, true)}));
}

TEST(KeyDecoder, MouseReportsComeOutAsMouse) {
  KeyDecoder decoder(delay);
  // The last report is the older form, three bytes after "CSI M", each offset by 32: a space is
  // button 0 and "!" (33) is column or row 1. In the first two, the final "M" or "m" tells press
  // from release.
  const std::vector<DecodedInput> decoded = decoder.feed("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!", t0);
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(decoded[0].kind, DecodedInput::Kind::Mouse);
  EXPECT_EQ(decoded[0].mouse, (MouseReport{0, 10, 5, false}));
  EXPECT_EQ(decoded[1].mouse, (MouseReport{0, 10, 5, true}));
  EXPECT_EQ(decoded[2].mouse, (MouseReport{0, 1, 1, false}));
}

TEST(KeyDecoder, TerminalAnswersAreReportsAndNeverKeys) {
  KeyDecoder decoder(delay);
  // A cursor position report after a probe on row 2, the keyboard flags, the secondary device
  // attributes (xterm's, VTE's, and one with no ROM number), and between them the one form that
  // stays a key: xterm's SHIFT+F3 on row "1".
  const std::vector<DecodedInput> decoded = decoder.feed(
      "\x1b[2;3R\x1b[1;2R\x1b[?1u\x1b[?0u\x1b[12;80R\x1b[>41;379;0c\x1b[>65;7000;1c\x1b[>1;2c", t0);
  // One result per sequence; this is fatal because the checks below index up to 7.
  ASSERT_EQ(decoded.size(), 8u);
  const auto position = [](int row, int column) {
    return DecodedInput{
        DecodedInput::Kind::Report, {}, {}, {TerminalReport::Kind::CursorPosition, row, column, 0}};
  };
  const auto flags = [](int value) {
    return DecodedInput{
        DecodedInput::Kind::Report, {}, {}, {TerminalReport::Kind::KeyboardFlags, 0, 0, value}};
  };
  EXPECT_EQ(decoded[0], position(2, 3));
  EXPECT_EQ(decoded[1], (DecodedInput{DecodedInput::Kind::Key, key(KeyName::F3, true), {}, {}}));
  EXPECT_EQ(decoded[2], flags(1));
  EXPECT_EQ(decoded[3], flags(0));
  EXPECT_EQ(decoded[4], position(12, 80));
  const auto attributes = [](int terminal, int version) {
    TerminalReport report{TerminalReport::Kind::SecondaryAttributes};
    report.terminal = terminal;
    report.version = version;
    return DecodedInput{DecodedInput::Kind::Report, {}, {}, report};
  };
  // The first two numbers of the answer become terminal and version, so "41;379;0" gives 41 and
  // 379. The answer without a third number must give the same kind of report.
  EXPECT_EQ(decoded[5], attributes(41, 379));
  EXPECT_EQ(decoded[6], attributes(65, 7000));
  EXPECT_EQ(decoded[7], attributes(1, 2));
}

TEST(EscapeDelay, UsersSettingIsKeptUnlessItIsNotAPositiveNumber) {
  // Text is taken whole or not at all, so "10x" falls back to 25ms and does not count as 10. A
  // number that is too large is cut to 10000ms, not refused.
  const std::pair<const char*, std::chrono::milliseconds> cases[] = {
      {nullptr, 25ms}, {"", 25ms},     {"0", 25ms}, {"-5", 25ms},       {"abc", 25ms},
      {"10x", 25ms},   {"100", 100ms}, {"1", 1ms},  {"99999", 10000ms},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text ? text : "(unset)");
    EXPECT_EQ(escape_delay_from(text), expected);
  }
}

}  // namespace
}  // namespace host::terminal
