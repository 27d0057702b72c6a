/*
 * Runs screen set-up and tear-down on a simulated PC-98 or AT machine and checks them from two
 * sides. The order tests compare the machine's trace with expected lists of service calls, built
 * up from shared pieces so that cases differ just where the hardware does. The other tests look at
 * the device state between set-up and tear-down and again afterwards. The early exit test checks
 * that leaving through end_run_early ends with the same tear-down steps before the program exits.
 */
#include "app/machine_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_testing.h"
#include "platform/machine/machine_devices.h"

namespace {

using app_testing::Family;
using app_testing::TestMachine;
using platform::MachineOptions;
using Lines = std::vector<std::string>;

// The first list is taken by value, so extending it leaves the shared constants below as they
// were.
Lines with(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Must stay above lio_sixteen_colours, which copies it during static initialization in order of
// definition. Colour 0 is black here; pc98_end later sets it to 0x226.
const Lines sixteen_colour_palette = {
    "lio_gcolor2(0,0x000)",  "lio_gcolor2(1,0x00F)",  "lio_gcolor2(2,0x0F0)",
    "lio_gcolor2(3,0x0FF)",  "lio_gcolor2(4,0xF00)",  "lio_gcolor2(5,0xF0F)",
    "lio_gcolor2(6,0xFF0)",  "lio_gcolor2(7,0xFFF)",  "lio_gcolor2(8,0x777)",
    "lio_gcolor2(9,0x00A)",  "lio_gcolor2(10,0x0A0)", "lio_gcolor2(11,0x0AA)",
    "lio_gcolor2(12,0xA00)", "lio_gcolor2(13,0xA0A)", "lio_gcolor2(14,0xAA0)",
    "lio_gcolor2(15,0xAAA)",
};
const Lines pc98_start = {
    "detect_machine() -> 0x0020",    "console_25_lines()", "int29 \"\\e[>3l\"",
    "pc98_define_character(0x7621)", "text_rows() -> 25",  "int29 \"\\e[2J\\e[>1h\"",
    "pc98_cursor_blink(0)",          "pc98_cursor_off()",
};
const Lines pc98_end = {
    "lio_gscreen(3,0,0,1)", "lio_gcolor1(0,0,7,2)", "lio_gcolor2(0,0x226)",
    "mouse_open(7,6)",      "mouse_shape(4,2,7,6)", "mouse_show()",
};
// The probe for sixteen colours writes colour 8 at (0,0) and reads it back. Getting 8 means the
// fourth plane exists, so the pixel is cleared and all sixteen palette entries are loaded.
const Lines lio_sixteen_colours =
    with({"lio_start() -> ok", "lio_ginit()", "lio_gcolor1(0,0,7,2)", "lio_gpset(0,0,8)",
          "lio_gpoint(0,0) -> 8", "lio_gpset(0,0,0)", "lio_gscreen(3,0,0,1)"},
         sixteen_colour_palette);
// Here the same probe reads back 0, since colour 8 needs a fourth bit. The palette is then left
// alone apart from colour 0 in pc98_end.
const Lines lio_eight_colours = {
    "lio_start() -> ok",    "lio_ginit()",      "lio_gcolor1(0,0,7,2)", "lio_gpset(0,0,8)",
    "lio_gpoint(0,0) -> 0", "lio_gpset(0,0,0)", "lio_gcolor1(0,0,7,0)", "lio_gscreen(3,0,0,1)",
};
const Lines pc98_tear_down = {
    "mouse_close()",        "lio_gcolor2(0,0x000)", "lio_end()",
    "pc98_cursor_blink(1)", "pc98_cursor_off()",    "int29 \"\\e[>1l\"",
};
// The cursor shape and video state are read before vga_open changes the mode, so that tear-down
// has something to restore. 0x0607 with bit 0x2000 added gives 0x2607, which hides the cursor.
const Lines at_set_up = {
    "detect_machine() -> 0x0010",
    "at_text_open()",
    "at_text_clear()",
    "cursor_shape_get() -> 0x0607",
    "cursor_shape_set(0x2607) -> written",
    "video_state_save() -> 3,25,80",
    "int29 \"\\e[=18h\"",
    "text_rows() -> 25",
    "vga_open(18,640,480) -> 1",
};
// VGA closes first, then bit 0x2000 is taken out again (0x2607 back to 0x0607) and the saved mode
// 3 with 25 rows and 80 columns returns.
const Lines at_tear_down = {
    "vga_close()",
    "cursor_shape_get() -> 0x2607",
    "cursor_shape_set(0x0607) -> written",
    "video_state_restore(3,25,80)",
};

struct OrderCase {
  const char* name;
  Family family;
  bool sixteen_colours;
  std::optional<size_t> heap;
  Lines set_up;
  Lines tear_down;
};

// With the heap held to 100, lio_start fails: set-up goes straight on to pc98_end, and tear-down
// must leave out lio_end, as there is nothing to end.
const OrderCase order_cases[] = {
    {"pc98", Family::Pc98, true, std::nullopt,
     with(with(pc98_start, lio_sixteen_colours), pc98_end), pc98_tear_down},
    {"pc98_eight_colours", Family::Pc98, false, std::nullopt,
     with(with(pc98_start, lio_eight_colours), pc98_end), pc98_tear_down},
    {"pc98_no_lio_work_area",
     Family::Pc98,
     true,
     100,
     with(with(pc98_start, {"lio_start() -> fail"}), pc98_end),
     {"mouse_close()", "lio_gcolor2(0,0x000)", "pc98_cursor_blink(1)", "pc98_cursor_off()",
      "int29 \"\\e[>1l\""}},
    {"at", Family::At, true, std::nullopt, at_set_up, at_tear_down},
};

class SetUpOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(SetUpOrderTest, CallsTheServicesInOrder) {
  const OrderCase& c = GetParam();
  MachineOptions setting;
  setting.family = c.family;
  setting.heap_limit = c.heap;
  TestMachine machine(setting);
  // The colour flag has to be set before set_up_screen probes for it, and it belongs to the PC-98
  // video device alone.
  if (c.family == Family::Pc98) {
    machine.machine().devices().pc98_video->sixteen_colours = c.sixteen_colours;
  }
  // Starts from the wrong mode, so the expected trace can come about only if detection overwrites
  // it.
  machine_mode = c.family == Family::Pc98 ? MachineMode::at : MachineMode::pc98;  // detection
  detect_machine_mode();
  set_up_screen();
  EXPECT_EQ(machine.trace_lines(), c.set_up);
  tear_down_screen();
  // Holds the tear-down calls alone, so reading the trace above must already have used up the
  // set-up lines.
  EXPECT_EQ(machine.trace_lines(), c.tear_down);
  EXPECT_FALSE(machine.machine().interrupt_handler_installed());
}

INSTANTIATE_TEST_SUITE_P(Modes, SetUpOrderTest, testing::ValuesIn(order_cases),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SetUp, SlotCountFollowsTheTextRows) {
  // Rows and the slots expected for them: the step from 10 to 12 lies between 28 and 29 rows.
  const std::pair<int, int> cases[] = {{20, 10}, {25, 10}, {28, 10}, {29, 12}, {30, 12}, {31, 12}};
  for (Family family : {Family::Pc98, Family::At}) {
    for (auto [rows, slots] : cases) {
      SCOPED_TRACE(testing::Message() << rows << " rows" << (family == Family::At ? " AT" : ""));
      TestMachine machine(family, rows);
      set_up_screen();
      EXPECT_EQ(slot_count, slots);
      tear_down_screen();
    }
  }
}

TEST(SetUp, Pc98ScreenWhileTheMenuIsUpAndAfter) {
  TestMachine machine(Family::Pc98);
  set_up_screen();
  platform::DisplayView view = machine.view();
  ASSERT_NE(view.user_characters, nullptr);
  std::array<uint8_t, 32> checkerboard;
  // Two bytes make one 16-dot row, so bytes 0 and 1 are 0xAA, bytes 2 and 3 are 0x55, and so on
  // for 16 rows.
  for (int i = 0; i < 32; ++i) checkerboard[i] = (i / 2) % 2 == 0 ? 0xAA : 0x55;
  // 0xEB9F is the Shift JIS form of JIS 0x7621, the code the trace shows being defined.
  EXPECT_EQ(view.user_characters->at(0xEB9F), checkerboard);
  EXPECT_EQ(view.palette.rgb[0], 0x222266u);  // GRB 2, 2, 6
  EXPECT_TRUE(view.mouse.visible);
  EXPECT_TRUE(machine.machine().interrupt_handler_installed());
  const platform::Pc98Video& video = *machine.machine().devices().pc98_video;
  EXPECT_FALSE(video.function_key_row_shown);
  EXPECT_FALSE(video.cursor_visible);

  tear_down_screen();
  // The view has to be fetched again, while video is a reference and follows the device by itself.
  view = machine.view();
  EXPECT_EQ(view.palette.rgb[0], 0u);
  EXPECT_FALSE(view.mouse.visible);
  EXPECT_TRUE(video.function_key_row_shown);
  EXPECT_FALSE(video.cursor_blinks);
}

TEST(SetUp, AtModeOpensVgaAndComesBackToTextMode) {
  TestMachine machine(Family::At);
  set_up_screen();
  const platform::AtVideo& video = *machine.machine().devices().at_video;
  EXPECT_TRUE(video.graphics_mode());
  EXPECT_NE(video.cursor_shape & 0x2000, 0);
  tear_down_screen();
  EXPECT_FALSE(video.graphics_mode());
  EXPECT_EQ(video.cursor_shape & 0x2000, 0);
}

TEST(EndRunEarly, TearsDownAndExitsWithTheCode) {
  for (Family family : {Family::Pc98, Family::At}) {
    TestMachine machine(family);
    set_up_screen();
    try {
      // Leaves by an exception that stands for the DOS exit; the trace check on dos_exit(1) below
      // also shows that the exit was reached.
      end_run_early(1);
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_FALSE(machine.machine().interrupt_handler_installed());
    Lines trace = machine.trace_lines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "dos_exit(1)");
    // The line before the exit must be the last step of the family's normal tear-down.
    EXPECT_EQ(trace[trace.size() - 2],
              family == Family::At ? "video_state_restore(3,25,80)" : "int29 \"\\e[>1l\"");
  }
}

}  // namespace
