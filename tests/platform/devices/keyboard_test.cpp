/*
 * Checks how key events turn into the 16-bit codes and modifier bits a program reads, for a PC-98
 * and an AT layout. A table of hand-written expectations drives a whole Keyboard: press an event,
 * take the code from its buffer, then read the shift state. Broader sweeps call key_code directly
 * to check rules that hold over the named keys and printable ASCII. The last tests cover
 * characters that yield no code and a KeyBuffer that is overfilled and then drained.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/at_keyboard.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/pc98_keyboard.h"

namespace platform {
namespace {

// A named key carries character 0, so the layouts have to find its code from the name alone.
KeyEvent key(KeyName name, bool shift = false, bool ctrl = false) {
  return {name, 0, shift, ctrl};
}
// Capitals imply SHIFT here, but shifted symbols do not: typed('!') leaves shift false, and the
// layout itself must report the SHIFT that the table expects.
KeyEvent typed(char c, bool shift = false, bool ctrl = false) {
  return {KeyName::Character, static_cast<uint8_t>(c), shift || (c >= 'A' && c <= 'Z'), ctrl};
}

// One event with its expected result on each keyboard. The PC-98 code is split into scan and
// character, while at_word holds both: 0x3062 for b is scan 0x30 over character 0x62.
struct KeyCase {
  const char* name;  // as a script names it
  KeyEvent event;
  uint8_t pc98_scan;
  uint8_t pc98_character;
  uint16_t at_word;
  // The SHIFT each layout reports, which can differ from the event's and between the two: @ needs
  // it only on the AT, ` only on the PC-98.
  bool pc98_shift;
  bool at_shift;
};

const KeyCase key_cases[] = {
    {"esc", key(KeyName::Esc), 0x00, 0x1B, 0x011B, false, false},
    {"enter", key(KeyName::Enter), 0x1C, 0x0D, 0x1C0D, false, false},
    {"keypad enter", key(KeyName::KeypadEnter), 0x1C, 0x0D, 0xE00D, false, false},
    {"up", key(KeyName::Up), 0x3A, 0x0B, 0x48E0, false, false},
    {"down", key(KeyName::Down), 0x3D, 0x0A, 0x50E0, false, false},
    {"left", key(KeyName::Left), 0x3B, 0x08, 0x4BE0, false, false},
    {"right", key(KeyName::Right), 0x3C, 0x0C, 0x4DE0, false, false},
    {"shift+up", key(KeyName::Up, true), 0x3A, 0x0B, 0x48E0, true, true},
    {"shift+down", key(KeyName::Down, true), 0x3D, 0x0A, 0x50E0, true, true},
    {"f1", key(KeyName::F1), 0x62, 0x00, 0x3B00, false, false},
    {"f5", key(KeyName::F5), 0x66, 0x00, 0x3F00, false, false},
    {"f10", key(KeyName::F10), 0x6B, 0x00, 0x4400, false, false},
    {"shift+f1", key(KeyName::F1, true), 0x82, 0x00, 0x5400, true, true},
    {"shift+f2", key(KeyName::F2, true), 0x83, 0x00, 0x5500, true, true},
    {"shift+f10", key(KeyName::F10, true), 0x8B, 0x00, 0x5D00, true, true},
    {"space", key(KeyName::Space), 0x34, 0x20, 0x3920, false, false},
    {"tab", key(KeyName::Tab), 0x0F, 0x09, 0x0F09, false, false},
    {"bs", key(KeyName::Backspace), 0x0E, 0x08, 0x0E08, false, false},
    {"b", typed('b'), 0x2D, 'b', 0x3062, false, false},
    {"B", typed('B'), 0x2D, 'B', 0x3042, true, true},
    {"shift+b", typed('b', true), 0x2D, 'B', 0x3042, true, true},
    {"e", typed('e'), 0x12, 'e', 0x1265, false, false},
    {"ctrl+e", typed('e', false, true), 0x12, 0x05, 0x1205, false, false},
    {"ctrl+x", typed('x', false, true), 0x2A, 0x18, 0x2D18, false, false},
    {"ctrl+m", typed('m', false, true), 0x2F, 0x0D, 0x320D, false, false},
    {"3", typed('3'), 0x03, '3', 0x0433, false, false},
    {"0", typed('0'), 0x0A, '0', 0x0B30, false, false},
    {"!", typed('!'), 0x01, '!', 0x0221, true, true},
    {"\"", typed('"'), 0x02, '"', 0x2822, true, true},
    {"@", typed('@'), 0x1A, '@', 0x0340, false, true},
    {"`", typed('`'), 0x0C, '`', 0x2960, true, false},
    {"~", typed('~'), 0x1A, '~', 0x297E, true, true},
    {"\\", typed('\\'), 0x0D, '\\', 0x2B5C, false, false},
    {"_", typed('_'), 0x33, '_', 0x0C5F, false, true},
    {"*", typed('*'), 0x27, '*', 0x092A, true, true},
    {"?", typed('?'), 0x32, '?', 0x353F, true, true},
    {"]", typed(']'), 0x28, ']', 0x1B5D, false, false},
};

TEST(Keyboard, EachScriptedKeyGivesTheCodesOfBothKeyboards) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    // A new keyboard for each case, so no code or modifier is carried over from the one before.
    Keyboard pc98(pc98_key_layout());
    pc98.press(c.event);
    ASSERT_TRUE(pc98.buffer().key_waiting());
    // The scan goes in the high byte: for ! it is 0x01 << 8 | 0x21, or 0x0121.
    EXPECT_EQ(pc98.buffer().take(), c.pc98_scan << 8 | c.pc98_character);
    // Read after take(), so taking the code must not clear the modifiers. SHIFT and CTRL are bits
    // 0x01 and 0x10 here, but 0x0002 and 0x0004 on the AT.
    EXPECT_EQ(pc98.shift_state(), (c.pc98_shift ? 0x01 : 0) | (c.event.ctrl ? 0x10 : 0));

    Keyboard at(at_key_layout());
    at.press(c.event);
    ASSERT_TRUE(at.buffer().key_waiting());
    EXPECT_EQ(at.buffer().take(), c.at_word);
    EXPECT_EQ(at.shift_state(), (c.at_shift ? 0x0002 : 0) | (c.event.ctrl ? 0x0004 : 0));
  }
}

// Every key a script can name, with and without SHIFT.
std::vector<KeyEvent> every_key() {
  std::vector<KeyEvent> keys;
  // Relies on the named keys being numbered without gaps from Esc to Backspace, with Character
  // outside that range. A name added beyond either end would not be covered.
  for (int n = static_cast<int>(KeyName::Esc); n <= static_cast<int>(KeyName::Backspace); ++n) {
    keys.push_back(key(static_cast<KeyName>(n)));
    keys.push_back(key(static_cast<KeyName>(n), true));
  }
  // Starts at 0x21 because the space is a named key, already added above. The 94 characters up to
  // 0x7E each come plain, with SHIFT and with CTRL.
  for (int c = 0x21; c < 0x7F; ++c) {
    keys.push_back(typed(static_cast<char>(c)));
    keys.push_back(typed(static_cast<char>(c), true));
    keys.push_back(typed(static_cast<char>(c), false, true));
  }
  return keys;
}

TEST(Keyboard, OnlyEscGivesScanZeroAndOnlyReturnGives1C) {
  for (const KeyEvent& k : every_key()) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.name) << " '" << k.character << "' shift "
                                    << k.shift << " ctrl " << k.ctrl);
    std::optional<KeyCode> code = key_code(pc98_key_layout(), k);
    ASSERT_TRUE(code);
    const bool enter = k.name == KeyName::Enter || k.name == KeyName::KeypadEnter;
    // Comparing two truths checks both directions: Esc must give scan zero, and no other key may.
    EXPECT_EQ(code->word >> 8 == 0x00, k.name == KeyName::Esc);
    EXPECT_EQ(code->word >> 8 == 0x1C, enter);
    EXPECT_TRUE(key_code(at_key_layout(), k));
  }
}

TEST(Keyboard, EveryPrintableCharacterIsTypedAsItself) {
  for (int c = 0x20; c < 0x7F; ++c) {
    SCOPED_TRACE(c);
    const KeyEvent k = c == ' ' ? key(KeyName::Space) : typed(static_cast<char>(c));
    EXPECT_EQ(key_code(pc98_key_layout(), k)->word & 0xFF, c);
    EXPECT_EQ(key_code(at_key_layout(), k)->word & 0xFF, c);
  }
}

TEST(Keyboard, CharactersNoKeyGivesAreDropped) {
  Keyboard pc98(pc98_key_layout());
  Keyboard at(at_key_layout());
  // Both buffers are kept through the loop, so a code from any one of the five characters would
  // still be waiting at the end.
  for (uint8_t c : {0x00, 0x7F, 0x80, 0xB1, 0xFF}) {
    pc98.press({KeyName::Character, c});
    at.press({KeyName::Character, c});
  }
  EXPECT_FALSE(pc98.buffer().key_waiting());
  EXPECT_FALSE(at.buffer().key_waiting());
}

TEST(KeyBuffer, HoldsSixteenKeysAndTheLastKeysModifiersUntilReleased) {
  KeyBuffer buffer;
  // Only press 20 has SHIFT. Keys 17 to 20 find the buffer full and are lost, yet the modifiers
  // must still follow the last press. Counting from 1 keeps the codes distinct from the 0 that an
  // empty buffer gives.
  for (uint16_t i = 1; i <= 20; ++i) buffer.press(i, i == 20, false);
  EXPECT_TRUE(buffer.shift());
  buffer.release_modifiers();
  EXPECT_FALSE(buffer.shift());
  for (uint16_t i = 1; i <= 16; ++i) EXPECT_EQ(buffer.take(), i);
  EXPECT_FALSE(buffer.key_waiting());
  EXPECT_EQ(buffer.take(), 0);
}

}  // namespace
}  // namespace platform
