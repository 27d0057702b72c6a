/*
 * Checks the PC-98 keyboard, cursor and user character services, mainly for how many scripted
 * events a call uses up. Sensing takes at most one event and leaves a key waiting, while reading
 * takes events until a key comes and then removes it. The order of calls in a test therefore
 * decides which event is met next.
 */
#include "machine/pc98_bios.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace {

using platform::Family;
using platform::KeyName;
using testing_support::TestMachine;
using namespace testing_support;

TEST(Pc98Rom, KeySenseTakesExactlyOneEventWhenNoKeyWaits) {
  TestMachine m(Family::Pc98, 25,
                {idle_event(), key_event(KeyName::F3), mouse_event(1, 2, 0), tick_event(1)});
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(m.input_taken(), 1);
  EXPECT_TRUE(pc98_key_sense());
  EXPECT_EQ(m.input_taken(), 2);
  EXPECT_TRUE(pc98_key_sense());  // the key still waits: nothing more is taken
  EXPECT_EQ(m.input_taken(), 2);
  EXPECT_EQ(pc98_key_read(), 0x6400);
  EXPECT_EQ(m.input_taken(), 2);
  // The mouse and tick events are used up one per call, without giving a key.
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(m.input_taken(), 4);
  EXPECT_THROW(pc98_key_sense(), platform::InputExhausted);
  const std::vector<std::string> trace = m.trace();
  EXPECT_EQ(trace.at(0), "event idle");
  EXPECT_EQ(trace.at(1), "pc98_key_sense() -> 0");
  EXPECT_EQ(trace.at(2), "event key f3");
  EXPECT_EQ(trace.at(3), "pc98_key_sense() -> 1");
  EXPECT_EQ(trace.at(5), "pc98_key_read() -> 0x6400");
}

TEST(Pc98Rom, KeyReadWaitsForAKeyAndShiftStaysDownUntilTheNextEvent) {
  TestMachine m(Family::Pc98, 25,
                {idle_event(), tick_event(5), key_event(KeyName::F1, true), idle_event()});
  EXPECT_EQ(pc98_key_read(), 0x8200);
  EXPECT_EQ(m.input_taken(), 3);
  // Shift is still down after its key was read. Only the next event, the idle one taken by the
  // sense below, releases it.
  EXPECT_EQ(pc98_shift_state(), 0x01);
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(pc98_shift_state(), 0x00);
  EXPECT_EQ(m.last_trace(), "pc98_shift_state() -> 0x00");
}

TEST(Pc98Rom, ShiftStateReportsCtrlInBit4) {
  TestMachine m(Family::Pc98, 25, {char_event('e', false, true)});
  // The high byte 0x12 is the key and the low byte 5 is the control character of E.
  EXPECT_EQ(pc98_key_read(), 0x1205);
  EXPECT_EQ(pc98_shift_state(), 0x10);
}

TEST(Pc98Rom, CursorServicesSetTheCrtState) {
  TestMachine m(Family::Pc98);
  platform::Pc98Video& video = *m.devices().pc98_video;
  // The argument is inverted: 0 turns blinking on and 1 turns it off.
  pc98_cursor_blink(0);
  EXPECT_TRUE(video.cursor_blinks);
  pc98_cursor_off();
  EXPECT_FALSE(video.cursor_visible);
  pc98_cursor_blink(1);
  EXPECT_FALSE(video.cursor_blinks);
  pc98_cursor_on();
  EXPECT_TRUE(video.cursor_visible);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"pc98_cursor_blink(0)", "pc98_cursor_off()",
                                                 "pc98_cursor_blink(1)", "pc98_cursor_on()"}));
}

TEST(Pc98Rom, DefineCharacterStoresThePatternUnderItsShiftJisCode) {
  TestMachine m(Family::Pc98);
  uint8_t record[34] = {0, 0};
  // Pairs of differing bytes make a shifted copy show up in the comparison.
  for (int i = 0; i < 32; ++i) record[2 + i] = (i % 4 < 2) ? 0xAA : 0x55;
  record[0] = 0xFF;  // the two leading bytes are not part of the pattern
  pc98_define_character(0x7621, record);
  const auto& characters = m.devices().pc98_video->user_characters;
  // JIS 0x7621 is 0xEB9F in Shift JIS, the code under which the console looks characters up.
  ASSERT_EQ(characters.count(0xEB9F), 1u);
  const std::array<uint8_t, 32>& pattern = characters.at(0xEB9F);
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), record + 2));
  EXPECT_EQ(m.last_trace(), "pc98_define_character(0x7621)");
}

TEST(Pc98Rom, AnAtAnswersNothing) {
  TestMachine m(Family::At, 25, {key_event(KeyName::Enter)});
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(pc98_shift_state(), 0);
  pc98_cursor_off();
  // The waiting Enter is not touched, since these services take no input on an AT.
  EXPECT_EQ(m.input_taken(), 0);
}

}  // namespace
