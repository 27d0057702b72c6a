/*
 * Drives a whole Machine from a scripted list of input events and looks at the devices behind it.
 * The options choose the family, and the machine builds that family's devices and leaves the
 * others' pointers empty. Each pump_input takes one event and passes it to the keyboard, the mouse
 * or the clock, and it throws InputExhausted when the script has run out. Further tests cover the
 * mouse handler a program installs and the trace of the events taken.
 */
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include "platform/machine/input_event_text.h"
#include "platform/machine/machine_devices.h"
#include "support/scripted_input.h"
#include "support/test_support.h"

namespace platform {
namespace {

using namespace testing_support;

MachineOptions options_for(Family family, int rows = 25) {
  MachineOptions options;
  options.family = family;
  options.rows = rows;
  options.clock_start = CivilTime{1991, 5, 6, 10, 0, 0};
  // Time then moves only through tick and set-clock events, so the tests can compare it to the
  // second.
  options.clock_stands_still = true;
  return options;
}

TEST(Machine, BuildsTheDevicesOfItsFamily) {
  ScriptedInput input;
  Machine pc98(options_for(Family::Pc98, 30), input);
  const Machine::Devices& p = pc98.devices();
  EXPECT_TRUE(p.pc98_video && p.pc98_console && p.pc98_keyboard && p.mouse);
  // The pointers of the other family must be empty, since a test for null tells which devices
  // exist.
  EXPECT_FALSE(p.at_video || p.dosv_display || p.at_keyboard);
  EXPECT_EQ(p.pc98_video->text.rows(), 30);
  EXPECT_EQ(pc98.view().family, Family::Pc98);
  EXPECT_EQ(pc98.view().rows, 30);

  Machine at(options_for(Family::At, 31), input);
  const Machine::Devices& a = at.devices();
  EXPECT_TRUE(a.at_video && a.dosv_display && a.at_keyboard);
  EXPECT_FALSE(a.pc98_video || a.mouse || a.pc98_keyboard);
  // The field holds one less than the number of rows: 31 gives 30.
  EXPECT_EQ(a.at_video->bios_rows_minus_one, 30);
  EXPECT_EQ(at.view().family, Family::At);
  EXPECT_EQ(at.now(), (CivilTime{1991, 5, 6, 10, 0, 0}));
}

TEST(Machine, PumpsOneEventAtATimeToTheRightDevice) {
  ScriptedInput input({char_event('B'), tick_event(90), set_clock_event({2000, 1, 2, 3, 4, 5}),
                       mouse_event(700, -5, 3), idle_event()});
  Machine machine(options_for(Family::Pc98), input);
  Machine::Devices& d = machine.devices();

  machine.pump_input();
  // The low byte 0x42 is the letter 'B'; a capital also holds SHIFT down until the next event.
  EXPECT_EQ(d.pc98_keyboard->buffer().peek(), 0x2D42);
  EXPECT_EQ(d.pc98_keyboard->shift_state(), 0x01);
  machine.pump_input();  // the next event lets SHIFT go
  EXPECT_EQ(d.pc98_keyboard->shift_state(), 0);
  // The tick of 90 seconds takes 10:00:00 to 10:01:30.
  EXPECT_EQ(machine.now(), (CivilTime{1991, 5, 6, 10, 1, 30}));
  machine.pump_input();
  EXPECT_EQ(machine.now(), (CivilTime{2000, 1, 2, 3, 4, 5}));
  machine.pump_input();
  // The event's position 700, -5 is brought into the screen's range before the mouse keeps it.
  EXPECT_EQ(d.mouse->state().x, 639);
  EXPECT_EQ(d.mouse->state().y, 0);
  EXPECT_EQ(d.mouse->state().buttons, 3);
  machine.pump_input();
  // The idle event reached no device checked here but still counts as taken.
  EXPECT_EQ(input.taken(), 5);
  EXPECT_THROW(machine.pump_input(), InputExhausted);
}

TEST(Machine, RunsTheInstalledMouseHandlerAndIgnoresTheMouseOnAnAt) {
  ScriptedInput input({mouse_event(100, 200, 1), mouse_event(-1, 999, 0)});
  Machine machine(options_for(Family::Pc98), input);
  std::vector<MouseReport> seen;
  EXPECT_FALSE(machine.interrupt_handler_installed());
  // The handler refers to `seen`, which must live as long as the handler is installed.
  machine.devices().mouse->install_handler([&](const MouseReport& r) { seen.push_back(r); });
  EXPECT_TRUE(machine.interrupt_handler_installed());
  machine.pump_input();
  machine.pump_input();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].x, 100);
  EXPECT_EQ(seen[0].buttons, 1);
  EXPECT_EQ(seen[1].x, 0);
  // Row 999 is held to 399, the last of 400 lines, and the handler gets the limited position.
  EXPECT_EQ(seen[1].y, 399);
  machine.devices().mouse->remove_handler();
  EXPECT_FALSE(machine.interrupt_handler_installed());

  // An AT takes the mouse event and drops it, so a second pump is needed to reach the key.
  ScriptedInput at_input({mouse_event(100, 200, 1), char_event('x')});
  Machine at(options_for(Family::At), at_input);
  at.pump_input();
  at.pump_input();
  EXPECT_FALSE(at.interrupt_handler_installed());
  EXPECT_EQ(at.devices().at_keyboard->buffer().peek(), 0x2D78);
}

TEST(Machine, TracesEveryEventItTakes) {
  testing_support::ScratchDir dir;
  MachineOptions options = options_for(Family::At);
  options.trace_path = dir.file("trace.txt");
  ScriptedInput input({key_event(KeyName::Enter), key_event(KeyName::F1, true),
                       char_event('b', true), char_event('e', false, true), mouse_event(10, 20, 1),
                       tick_event(5), set_clock_event({1991, 5, 6, 10, 0, 0}), idle_event()});
  {
    // The machine lives in a block of its own, so that it is gone, and its trace complete, before
    // the file is read.
    Machine machine(options, input);
    // The exception is the only way out of this loop.
    EXPECT_THROW(while (true) machine.pump_input(), InputExhausted);
  }
  // Eight events give eight lines, and the attempt that finds the script empty adds "event end".
  EXPECT_EQ(dir.read("trace.txt"),
            "event key enter\n"
            "event key shift+f1\n"
            "event key shift+b\n"
            "event key ctrl+e\n"
            "event mouse 10,20,1\n"
            "event tick 5\n"
            "event at 1991-05-06T10:00:00\n"
            "event idle\n"
            "event end\n");
  // A capital already implies SHIFT, so none is written, whereas the small 'b' with SHIFT above is
  // traced as "shift+b".
  EXPECT_EQ(key_event_text({KeyName::Character, 'B', true, false}), "B");
  EXPECT_EQ(key_event_text({KeyName::KeypadEnter}), "keypad_enter");
}

}  // namespace
}  // namespace platform
