// Cancelling: exit code 1, a cleared screen, the highlighted slot remembered and the batch file
// left as it was.
#include <gtest/gtest.h>

#include <string>

#include "launcher_run.h"

namespace {

using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;

// Drives the launcher to a cancel from various highlighted slots and compares the exit code, the
// stored slot and the batch file with what was there before. The parameterised test covers
// machines and row counts; two single tests cover a directory without a batch file and a script
// that ends with no cancel.
struct CancelCase {
  const char* machine;
  int rows;
  const char* script;
  int slot;
};

class LauncherCancelTest : public testing::TestWithParam<CancelCase> {};

TEST_P(LauncherCancelTest, ClearsTheScreenAndRemembersTheSlot) {
  const CancelCase& c = GetParam();
  LauncherScratch scratch;
  // Known bytes are planted first, so that a rewritten, emptied or deleted file would show.
  scratch.dir().write("menuwork.bat", "earlier\r\n");
  LauncherRun run = scratch.run(c.machine, c.rows, c.script);
  EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
  EXPECT_EQ(run.ini, std::to_string(c.slot) + "\r\n");
  EXPECT_EQ(run.batch, "earlier\r\n");
  ASSERT_EQ(static_cast<int>(run.screen.text.size()), c.rows);
  EXPECT_TRUE(run.screen.blank());
}

// On 30 rows, up from slot 1 wraps to 12. Slot 6 is empty: f6 moves the highlight there, and enter
// does not end the run, so esc still cancels with 6 stored.
INSTANTIATE_TEST_SUITE_P(BothModes, LauncherCancelTest,
                         testing::Values(CancelCase{"pc98", 25, "esc", 1},
                                         CancelCase{"pc98", 30, "up esc", 12},
                                         CancelCase{"at", 25, "down down esc", 3},
                                         CancelCase{"at", 31, "f6 up esc", 5},
                                         CancelCase{"pc98", 25, "f6 enter esc", 6}));

TEST(LauncherCancel, WithoutABatchFileLeavesNone) {
  LauncherScratch scratch;
  LauncherRun run = scratch.run("pc98", 25, "down esc");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(run.batch_exists);
  EXPECT_EQ(run.ini, "2\r\n");
}

TEST(LauncherCancel, AScriptThatRunsOutEndsWithCode3AndWritesNothing) {
  LauncherScratch scratch;
  // The highlight has moved to slot 2, yet no slot is stored, because the run ended without a
  // choice or a cancel.
  LauncherRun run = scratch.run("pc98", 25, "down");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_FALSE(run.ini_exists);
  EXPECT_FALSE(run.batch_exists);
}

}  // namespace
