// Two runs of the launcher inside one process leave what two processes leave: each run starts
// from a new machine and from the program's initial state.
#include <gtest/gtest.h>

#include <string>

#include "launcher_run.h"

namespace {

using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;

void expect_same(const LauncherRun& in_process, const LauncherRun& separate) {
  EXPECT_EQ(in_process.exit_code, separate.exit_code);
  EXPECT_EQ(in_process.stderr_text, separate.stderr_text);
  EXPECT_EQ(in_process.screen.text, separate.screen.text);
  EXPECT_EQ(in_process.screen.fg, separate.screen.fg);
  EXPECT_EQ(in_process.screen.bg, separate.screen.bg);
  EXPECT_EQ(in_process.trace.size(), separate.trace.size());
  for (size_t i = 0; i < std::min(in_process.trace.size(), separate.trace.size()); ++i) {
    if (in_process.trace[i] != separate.trace[i]) {
      ADD_FAILURE() << "trace line " << i + 1 << ": " << in_process.trace[i] << " | "
                    << separate.trace[i];
      break;
    }
  }
  EXPECT_EQ(in_process.batch_exists, separate.batch_exists);
  EXPECT_EQ(in_process.batch, separate.batch);
  EXPECT_EQ(in_process.ini, separate.ini);
}

struct Rerun {
  const char* machine;
  const char* first;   // the first run's script
  const char* second;  // the second's, on the files the first left
};

TEST(LauncherRerun, TwoRunsInOneProcessMatchTwoProcesses) {
  const Rerun cases[] = {
      // A choice with the mouse button still down, then a cancel a day later.
      {"pc98", "tick:3 down down mouse:40,72,1 enter", "at:1991-05-07T23:59:58 tick:3 esc"},
      {"pc98", "f3", "mouse:40,72,1 mouse:40,72,0 enter"},
      {"at", "tick:3 down enter", "at:1991-05-07T23:59:58 tick:3 esc"},
      {"at", "f12 esc", "up enter"},
  };
  for (const Rerun& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + ": " + c.first + " / " + c.second);
    LauncherScratch scratch;
    const LauncherRun first = scratch.run(c.machine, 25, c.first);
    const LauncherRun second = scratch.run(c.machine, 25, c.second);
    scratch.remove_work_files();
    {
      SCOPED_TRACE("first run");
      expect_same(scratch.run_in_process(c.machine, 25, c.first), first);
    }
    {
      SCOPED_TRACE("second run");
      expect_same(scratch.run_in_process(c.machine, 25, c.second), second);
    }
  }
}

}  // namespace
