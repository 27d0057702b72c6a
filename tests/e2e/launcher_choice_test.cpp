// Choices in both machine modes and with both menu sizes: the exit code, the bytes of the two
// work files and the screen that the run leaves.
#include <gtest/gtest.h>

#include <string>

#include "launcher_run.h"

namespace {

using launcher_e2e::batch_for;
using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;

// Plays key and click scripts against the launcher and checks which slot's commands reach the
// batch file and which number is stored. Each table row may plant a stored selection, then names
// the script and the slot expected to win. Further tests cover the slot count for each screen
// height, the colours of the progress box and the replacement of an old batch file.
struct ChoiceCase {
  const char* name;
  const char* machine;
  int rows;
  const char* stored;  // menu_lt.ini before the run; nullptr: none
  const char* script;
  int slot;
};

// Movement wraps: on twelve slots, three ups from 2 pass 1 and 12 to reach 11; on ten, two downs
// from 10 reach 2. Stored numbers follow C notation, so 010 is 8 and 0x0B is 11. A value out of
// range falls back to 1: 65541 is 65536 + 5 and must not be cut to 5. Function keys and clicks run
// a filled slot without enter, but only highlight an empty one.
const ChoiceCase choice_cases[] = {
    {"enter_on_slot_1", "pc98", 25, nullptr, "enter", 1},
    {"enter_on_slot_1_at", "at", 25, nullptr, "enter", 1},
    {"enter_on_the_stored_slot", "pc98", 25, "7\r\n", "enter", 7},
    {"enter_on_the_stored_slot_at_12", "at", 30, "12\r\n", "enter", 12},
    {"arrows", "pc98", 30, "2\r\n", "up up up enter", 11},
    {"arrows_at", "at", 25, "10\r\n", "down down enter", 2},
    {"function_key", "pc98", 25, nullptr, "f9", 9},
    {"function_key_at_12", "at", 30, nullptr, "f10", 10},
    {"function_key_on_an_empty_slot_then_enter", "pc98", 25, nullptr, "f6 enter down enter", 7},
    {"shift_f1_on_12", "pc98", 31, nullptr, "shift+f1", 11},
    {"shift_f2_on_12_at", "at", 30, nullptr, "shift+f2", 12},
    {"shift_f1_on_10_does_nothing", "pc98", 25, "4\r\n", "shift+f1 enter", 4},
    {"shift_f1_on_10_at", "at", 28, "4\r\n", "shift+f1 enter", 4},
    {"letters", "pc98", 25, nullptr, "h enter", 8},
    {"upper_case_letter", "pc98", 25, nullptr, "J enter", 10},
    {"upper_case_letter_is_shifted_on_12", "pc98", 30, nullptr, "L enter", 1},
    {"letters_do_nothing_at", "at", 25, "3\r\n", "h enter", 3},
    {"click", "pc98", 25, nullptr, "click:100,125", 3},
    {"click_an_empty_slot_then_enter", "pc98", 25, nullptr, "click:100,220 down enter", 7},
    {"click_does_nothing_at", "at", 25, nullptr, "click:100,125 enter", 1},
    {"mended_stored_zero", "pc98", 25, "0\r\n", "enter", 1},
    {"mended_stored_negative", "at", 25, "-2\r\n", "enter", 1},
    {"mended_stored_text", "pc98", 25, "menu\r\n", "enter", 1},
    {"mended_stored_beyond_16_bits", "pc98", 25, "65541\r\n", "enter", 1},
    {"stored_octal", "pc98", 25, "010\r\n", "enter", 8},
    {"stored_hex_at_12", "at", 30, "0x0B\r\n", "enter", 11},
    {"stored_12_with_10_slots", "pc98", 25, "12\r\n", "enter", 1},
};

class LauncherChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LauncherChoiceTest, WritesTheBatchFileAndEndsWithCode0) {
  const ChoiceCase& c = GetParam();
  LauncherScratch scratch;
  // A null entry leaves the file absent, which is a different start from a file with unusable
  // text.
  if (c.stored) scratch.dir().write("menu_lt.ini", c.stored);
  LauncherRun run = scratch.run(c.machine, c.rows, c.script);
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(run.batch, batch_for(c.slot));
  EXPECT_EQ(run.ini, std::to_string(c.slot) + "\r\n");
  // The screen is left as it was: the frame, the titles and the progress box.
  ASSERT_EQ(static_cast<int>(run.screen.text.size()), c.rows);
  EXPECT_NE(run.screen.row(2).find("┏"), std::string::npos);
  EXPECT_NE(run.screen.row(5).find("Alpha"), std::string::npos);
  EXPECT_NE(run.screen.row(14).find("実行ファイル作成中..."), std::string::npos);
  EXPECT_NE(run.screen.row(12).find("┏━━━━━━━━━━━━━━━━━━━━━━━━━━━┓"), std::string::npos);
}

// The name field becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Choices, LauncherChoiceTest, testing::ValuesIn(choice_cases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(LauncherChoice, TwelveSlotsOnlyOnMoreThan28Rows) {
  for (int rows : {24, 25, 28, 29, 31}) {
    SCOPED_TRACE(testing::Message() << rows << " rows");
    LauncherScratch scratch;
    // Up from slot 1 wraps to the last slot, so the batch file reveals how many slots there are.
    LauncherRun run = scratch.run("at", rows, "up enter");
    int last = rows > 28 ? 12 : 10;
    EXPECT_EQ(run.batch, batch_for(last));
    // The last slot's row also carries the version text, and the bottom border follows: rows 23
    // and 24 for ten slots, 27 and 28 for twelve.
    EXPECT_NE(run.screen.row(2 * last + 3).find("Koyomi launcher v1.0"), std::string::npos);
    EXPECT_NE(run.screen.row(2 * last + 4).find("┗"), std::string::npos);
  }
}

TEST(LauncherChoice, Pc98ProgressBoxIsReverseYellow) {
  LauncherScratch scratch;
  LauncherRun run = scratch.run("pc98", 25, "f1");
  // The blanks inside the box on row 13 (columns 27 to 52) show yellow as their background.
  EXPECT_EQ(run.screen.bg.at(12).substr(26, 26), std::string(26, '6'));
  // Index 55 is column 56, just right of the box, where the background must still be 0.
  EXPECT_EQ(run.screen.bg.at(12).substr(55, 1), "0");
}

TEST(LauncherChoice, ChoosingReplacesAnEarlierBatchFile) {
  LauncherScratch scratch;
  // The old content is longer than the new, so writing over it without truncating would leave a
  // tail and fail the comparison.
  scratch.dir().write("menuwork.bat", "old content that is longer than the new one\r\n");
  LauncherRun run = scratch.run("pc98", 25, "f2");
  EXPECT_EQ(run.batch, batch_for(2));
}

}  // namespace
