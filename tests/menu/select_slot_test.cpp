/*
 * Drives select_slot with queued input and checks how its loop ends: the returned result, the slot
 * left in current_slot and the highlight left on the screen. The tables of key, mouse and
 * end-state cases go through run_menu, which sets the global menu state, queues the events and
 * runs the loop to its return. Since the loop takes its input from that queue, a case has to
 * finish with an event that ends it. The last test queues its own events and counts cursor calls
 * in the machine's trace instead.
 */
#include "menu/select_slot.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "machine/screen_library/screen_library.h"
#include "menu/menu_data.h"
#include "support/test_machine.h"

namespace {

using platform::InputEvent;
using platform::KeyName;
using testing_support::cell_at;
using testing_support::char_event;
using testing_support::Family;
using testing_support::key_event;
using testing_support::mouse_event;
using testing_support::TestMachine;

constexpr int cancelled = 0;
constexpr int chosen = 1;

// Titles 1-12 with gaps: slots 4 and 11 have none; two titles begin with B, one with a
// lower-case b and one with a digit.
const std::map<int, std::string> menu_titles = {
    {1, "Alpha"}, {2, "Beta"},  {3, "Chess"}, {5, "Echo"},  {6, "beta"},
    {7, "Bravo"}, {8, "Hotel"}, {9, "3D"},    {10, "Zulu"}, {12, "Twelve"},
};

// Clears the whole table first, because the map has no entry for slots 4 and 11 and their titles
// must be empty strings whatever an earlier test left there.
void set_titles() {
  std::memset(slot_titles, 0, sizeof slot_titles);
  for (const auto& [slot, title] : menu_titles) std::strcpy(slot_titles[slot], title.c_str());
}

// How a run ended: the return value of select_slot and current_slot at that moment. The slot
// matters after a cancel too, since moves made before ESC stay in it.
struct MenuEnd {
  int result;
  int slot;
};

// select_slot over these events on a menu of `slots` slots with the highlight on `start`.
MenuEnd run_menu(TestMachine& machine, int slots, int start,
                 const std::vector<InputEvent>& events) {
  // The menu lives in globals that outlast a test, so count, highlight and titles are all set
  // again for each run.
  slot_count = static_cast<int16_t>(slots);
  current_slot = static_cast<int16_t>(start);
  set_titles();
  if (machine_mode == MachineMode::at) vga_open(18, 640, 480);
  // The whole list is queued before the call, because select_slot does not return until a choice
  // or a cancel.
  for (const InputEvent& e : events) machine.push(e);
  int result = select_slot();
  // Guards the case tables: without it, a run that ended on an earlier event could still give the
  // expected result and slot, and the later events would go untested.
  EXPECT_EQ(machine.pending_input(), 0u) << "the loop ended before the last event";
  return {result, current_slot};
}

struct KeyCase {
  const char* name;
  Family family;
  int slots;
  int start;
  std::vector<InputEvent> events;
  MenuEnd expected;
};

// These constants stand above the case tables because the tables copy them. Namespace-scope
// objects in one file are initialised in the order of their definitions, so a table placed earlier
// would copy events not yet built.
const InputEvent esc = key_event(KeyName::Esc);
const InputEvent enter = key_event(KeyName::Enter);
const InputEvent up = key_event(KeyName::Up);
const InputEvent down = key_event(KeyName::Down);
// Counts from 1 and relies on the function keys being consecutive in KeyName: f(5) is F1 + 4,
// which is F5.
InputEvent f(int n, bool shift = false) {
  return key_event(static_cast<KeyName>(static_cast<int>(KeyName::F1) + n - 1), shift);
}

// Traces of the less obvious cases. "control keys AT" goes from 2 up to 1, up again to 10 by
// wrapping, down to 1, and CTRL+M chooses 1. "b finds the next B title" starts behind slot 2 and
// passes slot 6, because the typed letter counts as a capital while the title "beta" is compared
// as it stands, so it stops at 7. A second B goes on past 10 and wraps to 2. A search only moves
// the highlight; choosing still takes ENTER.
const KeyCase key_cases[] = {
    // Both modes.
    {"esc cancels", Family::Pc98, 10, 3, {esc}, {cancelled, 3}},
    {"esc cancels AT", Family::At, 10, 3, {esc}, {cancelled, 3}},
    {"enter chooses", Family::Pc98, 10, 2, {enter}, {chosen, 2}},
    {"enter chooses AT", Family::At, 10, 2, {enter}, {chosen, 2}},
    {"enter on an empty title goes on", Family::Pc98, 10, 4, {enter, esc}, {cancelled, 4}},
    {"enter on an empty title AT", Family::At, 10, 4, {enter, esc}, {cancelled, 4}},
    {"up wraps to the last slot", Family::Pc98, 10, 1, {up, esc}, {cancelled, 10}},
    {"up wraps AT 12", Family::At, 12, 1, {up, esc}, {cancelled, 12}},
    {"down wraps to slot 1", Family::Pc98, 12, 12, {down, esc}, {cancelled, 1}},
    {"down wraps AT", Family::At, 10, 10, {down, esc}, {cancelled, 1}},
    {"arrows move over empty slots",
     Family::Pc98,
     10,
     3,
     {down, down, up, down, enter},
     {chosen, 5}},
    {"arrows over empty slots AT",
     Family::At,
     10,
     5,
     {up, up, down, down, down, enter},
     {chosen, 6}},
    {"F5 chooses slot 5", Family::Pc98, 10, 1, {f(5)}, {chosen, 5}},
    {"F10 chooses slot 10 AT", Family::At, 10, 1, {f(10)}, {chosen, 10}},
    {"F4 on an empty title only moves", Family::Pc98, 10, 1, {f(4), esc}, {cancelled, 4}},
    {"F4 on an empty title AT", Family::At, 10, 1, {f(4), esc}, {cancelled, 4}},
    {"SHIFT+F1 with 10 slots does nothing", Family::Pc98, 10, 2, {f(1, true), esc}, {cancelled, 2}},
    {"SHIFT+F1 with 10 slots AT", Family::At, 10, 2, {f(1, true), esc}, {cancelled, 2}},
    {"SHIFT+F2 with 12 slots chooses 12", Family::Pc98, 12, 2, {f(2, true)}, {chosen, 12}},
    {"SHIFT+F2 with 12 slots AT", Family::At, 12, 2, {f(2, true)}, {chosen, 12}},
    {"SHIFT+F1 on the empty slot 11 only moves",
     Family::Pc98,
     12,
     2,
     {f(1, true), esc},
     {cancelled, 11}},
    {"SHIFT+F1 empty 11 AT", Family::At, 12, 2, {f(1, true), esc}, {cancelled, 11}},
    {"SHIFT+F3 does nothing", Family::Pc98, 12, 2, {f(3, true), esc}, {cancelled, 2}},
    {"SHIFT+F3 does nothing AT", Family::At, 12, 2, {f(3, true), esc}, {cancelled, 2}},
    // PC-98: with SHIFT on a twelve-slot menu only SHIFT+F1 and SHIFT+F2 count.
    {"shifted keys do nothing on 12 slots",
     Family::Pc98,
     12,
     2,
     {key_event(KeyName::Esc, true), key_event(KeyName::Enter, true), key_event(KeyName::Up, true),
      key_event(KeyName::Down, true), f(5, true), char_event('B'), esc},
     {cancelled, 2}},
    {"shifted arrows move on 10 slots",
     Family::Pc98,
     10,
     2,
     {key_event(KeyName::Up, true), esc},
     {cancelled, 1}},
    // AT: with SHIFT the arrows give other codes; CTRL+E, CTRL+X and CTRL+M act as up, down, enter.
    {"shifted arrows do nothing AT",
     Family::At,
     10,
     2,
     {key_event(KeyName::Up, true), key_event(KeyName::Down, true), esc},
     {cancelled, 2}},
    {"control keys AT",
     Family::At,
     10,
     2,
     {char_event('e', false, true), char_event('e', false, true), char_event('x', false, true),
      char_event('m', false, true)},
     {chosen, 1}},
    {"keypad enter AT", Family::At, 10, 3, {key_event(KeyName::KeypadEnter)}, {chosen, 3}},
    {"no letter search AT",
     Family::At,
     10,
     1,
     {char_event('b'), char_event('Z'), esc},
     {cancelled, 1}},
    {"left, right, tab and space do nothing",
     Family::Pc98,
     10,
     2,
     {key_event(KeyName::Left), key_event(KeyName::Right), key_event(KeyName::Tab),
      key_event(KeyName::Space), esc},
     {cancelled, 2}},
    // PC-98 letter search.
    {"b finds the next B title", Family::Pc98, 10, 2, {char_event('b'), esc}, {cancelled, 7}},
    {"B again wraps back",
     Family::Pc98,
     10,
     2,
     {char_event('b'), char_event('B'), esc},
     {cancelled, 2}},
    {"letter search starts after the highlight",
     Family::Pc98,
     10,
     7,
     {char_event('b'), esc},
     {cancelled, 2}},
    {"no title begins with the letter",
     Family::Pc98,
     10,
     3,
     {char_event('q'), esc},
     {cancelled, 3}},
    {"a digit finds a title, not a slot",
     Family::Pc98,
     10,
     1,
     {char_event('3'), esc},
     {cancelled, 9}},
    {"the only match is the highlight itself",
     Family::Pc98,
     10,
     10,
     {char_event('z'), esc},
     {cancelled, 10}},
    {"search beyond 10 slots", Family::Pc98, 12, 1, {char_event('t'), enter}, {chosen, 12}},
    {"search then enter", Family::Pc98, 10, 1, {char_event('h'), enter}, {chosen, 8}},
    {"a lower-case title is never found",
     Family::Pc98,
     10,
     5,
     {char_event('b'), esc},
     {cancelled, 7}},
};

class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, EndsWithTheResultAndSlot) {
  const KeyCase& c = GetParam();
  // Slot k is drawn on row 2k + 3, so slot 12 is on row 27 and a 25-row screen would be too short
  // for it.
  TestMachine machine(c.family, c.slots == 12 ? 30 : 25);
  MenuEnd run = run_menu(machine, c.slots, c.start, c.events);
  EXPECT_EQ(run.result, c.expected.result);
  EXPECT_EQ(run.slot, c.expected.slot);
}

// A test name from a case's description.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  // GoogleTest wants names made of letters, digits and underscores, so other characters become
  // underscores. The index keeps names apart when two descriptions turn into the same text. "esc
  // cancels" at index 0 becomes esc_cancels_0.
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(key_cases), case_name<KeyCase>);

// Has no family, slot count or start, because the test that uses it fixes them at PC-98, 10 slots
// and slot 5. An expected slot of 5 with a cancel therefore means that the mouse events changed
// nothing.
struct MouseCase {
  const char* name;
  std::vector<InputEvent> events;
  MenuEnd expected;
};

// Slot k's row band is pixel lines 32k + 23 to 32k + 54; columns 2 to 53 are x 8 to 423.
const MouseCase mouse_cases[] = {
    {"click on slot 3", {mouse_event(100, 125, 1)}, {chosen, 3}},
    {"top line of slot 1's band", {mouse_event(8, 55, 1)}, {chosen, 1}},
    {"bottom line of slot 10's band", {mouse_event(423, 374, 1)}, {chosen, 10}},
    {"above slot 1", {mouse_event(100, 54, 1), mouse_event(100, 54, 0), esc}, {cancelled, 5}},
    {"top of the screen", {mouse_event(100, 0, 1), mouse_event(100, 0, 0), esc}, {cancelled, 5}},
    {"below slot 10", {mouse_event(100, 375, 1), mouse_event(100, 375, 0), esc}, {cancelled, 5}},
    {"right panel", {mouse_event(424, 125, 1), mouse_event(424, 125, 0), esc}, {cancelled, 5}},
    {"empty slot only moves",
     {mouse_event(100, 32 * 4 + 30, 1), mouse_event(100, 158, 0), esc},
     {cancelled, 4}},
    {"left and right buttons",
     {mouse_event(100, 125, 3), mouse_event(100, 125, 0), esc},
     {cancelled, 5}},
    {"right button", {mouse_event(100, 125, 2), mouse_event(100, 125, 0), esc}, {cancelled, 5}},
    {"column 1 latches until release",
     {mouse_event(7, 125, 1), mouse_event(100, 125, 1), mouse_event(100, 190, 1), esc},
     {cancelled, 5}},
    {"column 80 latches, release clears it",
     {mouse_event(632, 125, 1), mouse_event(100, 125, 1), mouse_event(100, 125, 0),
      mouse_event(100, 125, 1)},
     {chosen, 3}},
    {"the right button alone keeps the latch",
     {mouse_event(0, 125, 1), mouse_event(100, 125, 2), mouse_event(100, 125, 1), esc},
     {cancelled, 5}},
    {"a press dragged onto a slot chooses it",
     {mouse_event(500, 300, 1), mouse_event(100, 125, 1)},
     {chosen, 3}},
};

class MouseTest : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseTest, Pc98ClicksOnSlotRows) {
  const MouseCase& c = GetParam();
  TestMachine machine(Family::Pc98);
  mouse_open(7, 6);
  MenuEnd run = run_menu(machine, 10, 5, c.events);
  // Reached even when the check inside run_menu fails, since EXPECT records a failure without
  // leaving the function.
  mouse_close();
  EXPECT_EQ(run.result, c.expected.result);
  EXPECT_EQ(run.slot, c.expected.slot);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseTest, testing::ValuesIn(mouse_cases), case_name<MouseCase>);

// A plain TEST may share the name MouseTest with the fixture above, because the parameterised
// suite is registered as Mouse/MouseTest. By the band formula the presses at y 382 and 414 would
// fall on slots 11 and 12. Slot 12 has a title, so an accepted click would end the loop with a
// choice, and one on the empty slot 11 would move the highlight.
TEST(MouseTest, SlotsElevenAndTwelveCannotBeClicked) {
  TestMachine machine(Family::Pc98, 30);
  mouse_open(7, 6);
  MenuEnd run =
      run_menu(machine, 12, 5,
               {mouse_event(100, 32 * 11 + 30, 1), mouse_event(100, 32 * 11 + 30, 0),
                mouse_event(100, 32 * 12 + 30, 1), mouse_event(100, 32 * 12 + 30, 0), esc});
  mouse_close();
  EXPECT_EQ(run.result, cancelled);
  EXPECT_EQ(run.slot, 5);
}

TEST(MouseTest, HasNoEffectInAtMode) {
  TestMachine machine(Family::At);
  // The same press chooses slot 3 on PC-98. Here the loop has to run on until ESC.
  MenuEnd run = run_menu(machine, 10, 5, {mouse_event(100, 125, 1), mouse_event(100, 125, 0), esc});
  EXPECT_EQ(run.result, cancelled);
}

// Which slots show the highlight: a reverse yellow bar on PC-98, an inverted box in AT mode.
std::vector<int> highlighted_slots(const platform::DisplayView& view) {
  // Samples one cell per slot, column 30 of row 2 * slot + 3. It reads slot_count and
  // machine_mode, so it is meaningful only after a run has set up the menu. An inverted black
  // background reads as 7, the yellow bar as 6.
  std::vector<int> slots;
  for (int slot = 1; slot <= slot_count; ++slot) {
    int background = cell_at(view, 30, 2 * slot + 3).bg;
    if (background == (machine_mode == MachineMode::at ? 7 : 6)) slots.push_back(slot);
  }
  return slots;
}

struct EndCase {
  const char* name;
  Family family;
  std::vector<InputEvent> events;
  // Slots in rising order, as highlighted_slots collects them; empty when no bar may be left.
  std::vector<int> highlighted;
};

// All cases start on slot 2 of 12. A cancel removes the highlight in both modes, ENTER removes it
// in AT mode only, and a function key leaves it on the chosen slot. The AT highlight is an
// inversion, so one drawing too many or too few leaves a bar behind. The last case covers this: F4
// moves to the empty slot 4, ENTER is refused there, down goes to 5 and ENTER chooses it, after
// which no slot may still be inverted.
const EndCase end_cases[] = {
    {"esc", Family::Pc98, {down, esc}, {}},
    {"esc AT", Family::At, {down, esc}, {}},
    {"return", Family::Pc98, {down, enter}, {3}},
    {"return AT", Family::At, {down, enter}, {}},
    {"F5", Family::Pc98, {f(5)}, {5}},
    {"F5 AT", Family::At, {f(5)}, {5}},
    {"SHIFT F2", Family::Pc98, {f(4), down, f(2, true)}, {12}},
    {"SHIFT F2 AT", Family::At, {f(4), up, f(1, true), f(2, true)}, {12}},
    {"refused choices keep the pairs AT", Family::At, {f(4), enter, down, enter}, {}},
};

class EndStateTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndStateTest, HighlightWhenTheLoopReturns) {
  const EndCase& c = GetParam();
  TestMachine machine(c.family, 30);
  run_menu(machine, 12, 2, c.events);
  EXPECT_EQ(highlighted_slots(machine.view()), c.highlighted);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndStateTest, testing::ValuesIn(end_cases), case_name<EndCase>);

TEST(SelectSlot, EveryIdlePassHidesTheCursorAndPollsWithoutPause) {
  for (Family family : {Family::Pc98, Family::At}) {
    SCOPED_TRACE(family == Family::At ? "AT" : "PC-98");
    TestMachine machine(family);
    slot_count = 10;
    current_slot = 1;
    set_titles();
    // An event that carries no key or button, so the loop gets a pass with nothing to act on.
    platform::InputEvent idle;
    idle.kind = InputEvent::Kind::AdvanceClock;
    idle.seconds = 1;
    machine.push(idle);
    machine.push(idle);
    machine.push(esc);
    // Empties the trace just before the call, so that cursor calls made during setup are not
    // counted.
    machine.trace_lines();
    EXPECT_EQ(select_slot(), cancelled);
    std::string trace;
    for (const std::string& line : machine.trace_lines()) trace += line + "\n";
    const char* hide = family == Family::At ? "cursor_shape_set" : "pc98_cursor_off";
    size_t hides = 0;
    for (size_t at = trace.find(hide); at != std::string::npos; at = trace.find(hide, at + 1)) {
      ++hides;
    }
    // Two idle events and ESC make three passes, with one hide in each.
    EXPECT_EQ(hides, 3u);
  }
}

}  // namespace
