// The order of a whole run in the trace: the set-up of the mode, the three reads, the menu, the
// two writes and the tear-down, and the tear-down of runs that end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher_run.h"

namespace {

using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;

// Each marker must follow the one before it in the trace, on a line that holds it.
void expect_in_order(const LauncherRun& run, const std::vector<std::string>& markers) {
  int at = 0;
  for (const std::string& marker : markers) {
    int found = run.find_containing(marker, at);
    // ASSERT_GE returns from this helper alone, so the first missing marker stops the list while
    // the calling test goes on to its own checks.
    ASSERT_GE(found, 0) << "missing after line " << at << ": " << marker;
    // Stepping past the match keeps one line from serving two markers, so a marker listed twice
    // needs two separate lines. Lines between matches are free.
    at = found + 1;
  }
}

// Holds the call up to its closing bracket and no result, so an attempt to open a file matches
// whether or not it succeeded.
std::string opened(const std::string& name, const char* mode) {
  return std::string("dos_open(\"") + name + "\",\"" + mode + "\")";
}

class LauncherTraceTest : public testing::Test {
 protected:
  // A work file's path as the trace shows it, its backslash escaped.
  std::string work(const std::string& name) const { return scratch.dir().path() + "\\\\" + name; }
  // GoogleTest builds a new fixture object for each test, so every test here gets its own scratch.
  LauncherScratch scratch;
};

TEST_F(LauncherTraceTest, Pc98ChoiceRunsInOrder) {
  LauncherRun run = scratch.run("pc98", 25, "f1");
  ASSERT_EQ(run.exit_code, 0);
  // The trace spells the escape byte as a backslash and an e, hence the doubled backslashes. A
  // marker without its closing quote matches the start of a longer string.
  expect_in_order(run, {"detect_machine() -> 0x0020",
                        "console_25_lines()",
                        "pc98_define_character(0x7621)",
                        "text_rows()",
                        "int29 \"\\e[2J\\e[>1h\"",
                        "pc98_cursor_blink(0)",
                        "pc98_cursor_off()",
                        "lio_start()",
                        "lio_gscreen(3,0,0,1)",
                        "lio_gcolor1(0,0,7,2)",
                        "lio_gcolor2(0,0x226)",
                        "mouse_open(7,6)",
                        "mouse_shape(4,2,7,6)",
                        "mouse_show()",
                        opened(scratch.dir().file("menu.cfg"), "rt"),
                        opened(work("menu_lt.ini"), "rt"),
                        opened(scratch.dir().file("menu.def"), "rt"),
                        "int29 \"\\e[0;36m\\e[2;2H\\x86\\xB1\\x86\\xA3",
                        "pc98_key_read() -> 0x6200",
                        "\\e[7;33m\\e[5;7HAlpha",
                        opened(work("menuwork.bat"), "wt"),
                        opened(work("menu_lt.ini"), "wt"),
                        "int29 \"\\e[0;37m\\e[1;1H\"",
                        "mouse_close()",
                        "lio_gcolor2(0,0x000)",
                        "lio_end()",
                        "pc98_cursor_blink(1)",
                        "pc98_cursor_off()",
                        "int29 \"\\e[>1l\"",
                        "dos_exit(0)"});
  // The ordered list allows further lines after its last marker; this rules them out.
  EXPECT_EQ(run.trace.back(), "dos_exit(0)");
  // The search needs mouse_close() in the trace, as the list above demands: a start of -1 would
  // wrap to a huge size_t and match nothing.
  EXPECT_EQ(run.find("int29 \"\\e[2J\"", run.find("mouse_close()")), -1);
}

TEST_F(LauncherTraceTest, AtCancelRunsInOrderAndClearsLast) {
  LauncherRun run = scratch.run("at", 30, "esc");
  ASSERT_EQ(run.exit_code, 1);
  // cursor_shape_get() and at_text_clear() each stand twice, for set-up and tear-down; the second
  // clear has to come after video_state_restore(). A cancel still writes menu_lt.ini.
  expect_in_order(run, {"detect_machine() -> 0x0010",
                        "at_text_open()",
                        "at_text_clear()",
                        "cursor_shape_get()",
                        "cursor_shape_set(0x2607)",
                        "video_state_save()",
                        "int29 \"\\e[=18h\"",
                        "text_rows() -> 30",
                        "vga_open(18,640,480)",
                        opened(scratch.dir().file("menu.cfg"), "rt"),
                        opened(work("menu_lt.ini"), "rt"),
                        opened(scratch.dir().file("menu.def"), "rt"),
                        "at_key_poll()",
                        "at_key_translate(",
                        opened(work("menu_lt.ini"), "wt"),
                        "int29 \"\\e[0;37m\"",
                        "at_set_cursor(0,0)",
                        "vga_close()",
                        "cursor_shape_get()",
                        "cursor_shape_set(0x0607)",
                        "video_state_restore(",
                        "at_text_clear()",
                        "dos_exit(1)"});
  EXPECT_EQ(run.find("mouse_open"), -1);
  EXPECT_EQ(run.find(opened(work("menuwork.bat"), "wt")), -1);
}

TEST_F(LauncherTraceTest, EarlyEndsTearDownWithoutClearing) {
  struct Case {
    const char* machine;
    const char* last_tear_down;
  };
  for (const Case& c : {Case{"pc98", "int29 \"\\e[>1l\""}, Case{"at", "video_state_restore("}}) {
    SCOPED_TRACE(c.machine);
    // Names a configuration that was never written, in place of the scratch's own menu.cfg. The
    // script is empty because the run ends before it reads a key.
    LauncherRun run = scratch.run_with_args(c.machine, 25, "", {scratch.dir().file("absent.cfg")});
    ASSERT_EQ(run.exit_code, 1);
    int end = run.find("dos_exit(1)");
    // At least 1, not 0, so that the line before the exit exists for the next check.
    ASSERT_GE(end, 1);
    EXPECT_EQ(run.trace[end - 1].rfind(c.last_tear_down, 0), 0u) << run.trace[end - 1];
    EXPECT_EQ(run.find("int29 \"\\e[2J\"", run.find("int29 \"ERR cfg read\"")), -1);
    // Starting at the message leaves out the clear that belongs to the AT set-up.
    EXPECT_EQ(run.find("at_text_clear()", run.find("int29 \"ERR cfg read\"")), -1);
    // The bare prefix covers every file and mode: once the configuration fails, nothing else is
    // opened, for reading or writing.
    EXPECT_EQ(run.find("dos_open", run.find("int29 \"ERR cfg read\"")), -1);
  }
}

}  // namespace
