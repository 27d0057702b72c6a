// The terminal handed back: after a choice, a cancel, a failed read and the signals that end a
// run, the terminal's modes, cursor and mouse reporting are as they were; a closed terminal is a
// cancel; bytes from the files never drive the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdio>

#include "support/test_support.h"
#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

void expect_handed_back(const TmuxPane& pane) {
  EXPECT_TRUE(pane.modes_restored()) << "stty settings differ after the run";
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1") << "cursor left hidden";
  EXPECT_EQ(pane.format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000")
      << "mouse reporting left on";
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
}

TEST(TerminalExit, ChoiceLeavesThePictureAndTheTerminalAsItWas) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"F3"});
  EXPECT_EQ(pane.wait_exit(), 0);
  expect_handed_back(pane);
  EXPECT_EQ(pane.format("#{cursor_y} #{cursor_x}"), "24 0") << "the prompt starts below the frame";
  EXPECT_TRUE(pane.wait_for_text("┗━━"));
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "3\r\n");
  EXPECT_EQ(pane.stderr_text(), "");
}

TEST(TerminalExit, CancelClearsTheScreenAndHandsTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"Down", "Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
  expect_handed_back(pane);
  for (const std::string& row : pane.rows()) EXPECT_EQ(row, "");
  EXPECT_EQ(pane.format("#{cursor_y} #{cursor_x}"), "0 0");
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "2\r\n");
}

class TerminalSignals : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignals, RestoreTheTerminalThenEndTheRunAsTheSignalWould) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  ASSERT_EQ(kill(pane.launcher_pid(), GetParam()), 0);
  EXPECT_EQ(pane.wait_exit(), 128 + GetParam());
  expect_handed_back(pane);
  EXPECT_FALSE(pane.dir().exists("menu_lt.ini"));
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignals,
                         ::testing::Values(SIGTERM, SIGINT, SIGQUIT, SIGSEGV),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// The pane's terminal settings now, read from outside.
std::string stty_now(const TmuxPane& pane) {
  FILE* pipe = popen(("stty -g < " + pane.format("#{pane_tty}")).c_str(), "r");
  if (pipe == nullptr) return "";
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? line : "";
}

// A stop from outside hands the terminal back before the process stops; going on takes it
// again and draws the picture anew.
TEST(TerminalExit, AStopFromOutsideHandsTheTerminalBackAndAContinueTakesItAgain) {
  SKIP_WITHOUT_TMUX();
  PaneOptions options;
  options.as_a_job = true;
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"Down"});
  ASSERT_TRUE(pane.wait_for_text("2  Bravo"));
  ASSERT_EQ(kill(pane.launcher_pid(), SIGTSTP), 0);
  const auto handed_back = [&](const auto&) { return pane.format("#{cursor_flag}") == "1"; };
  ASSERT_TRUE(pane.wait_for(handed_back)) << "cursor still hidden while stopped";
  EXPECT_EQ(pane.format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
  EXPECT_EQ(stty_now(pane), pane.dir().read("stty.before"));
  const std::string stat =
      testing_support::read_file("/proc/" + std::to_string(pane.launcher_pid()) + "/stat");
  EXPECT_NE(stat.find(") T "), std::string::npos) << "not stopped: " << stat;

  ASSERT_EQ(kill(pane.launcher_pid(), SIGCONT), 0);
  const auto taken_again = [&](const std::vector<std::string>& rows) {
    return pane.format("#{cursor_flag}#{mouse_sgr_flag}") == "01" && rows.size() > 23 &&
           rows[23].starts_with(" ┗━━");
  };
  ASSERT_TRUE(pane.wait_for(taken_again)) << "the picture or the modes did not come back";
  EXPECT_NE(stty_now(pane), pane.dir().read("stty.before")) << "raw mode not taken again";
  pane.keys({"Enter"});  // the highlight is where it was
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(2));
  expect_handed_back(pane);
}

// A hang-up is a cancel that completes: the last selection is written, the exit code is 1.
TEST(TerminalExit, AHangUpIsACancel) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"Down", "Down"});
  ASSERT_TRUE(pane.wait_for_highlight(3));  // the keys taken
  ASSERT_EQ(kill(pane.launcher_pid(), SIGHUP), 0);
  EXPECT_EQ(pane.wait_exit(), 1);
  expect_handed_back(pane);
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "3\r\n");
  EXPECT_FALSE(pane.dir().exists("menuwork.bat"));
}

TEST(TerminalExit, AnIgnoredHangUpStaysIgnored) {
  SKIP_WITHOUT_TMUX();
  PaneOptions options;
  options.hangup_ignored = true;
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_menu());
  ASSERT_EQ(kill(pane.launcher_pid(), SIGHUP), 0);
  pane.keys({"Down"});  // the marker: taken after the hang-up
  ASSERT_TRUE(pane.wait_for_highlight(2));
  EXPECT_TRUE(pane.running());
  pane.keys({"F2"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "2\r\n");
}

// Without a configuration, the line on standard error says how to get one.
constexpr const char* kConfigurationHint =
    " (koyomi-desk makes a desk of your own and runs it; or name one: koyomi CONFIG)";

TEST(TerminalExit, FailedReadKeepsTheMessageAndNamesTheFileOnStandardError) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* message;
    const char* missing;  // the file taken away
    bool key_wait;
  };
  for (const Case& c :
       {Case{"ERR cfg read", "menu.cfg", false}, Case{"ERR def read", "menu.def", true}}) {
    SCOPED_TRACE(c.message);
    PaneOptions options;
    options.config_present = std::string(c.missing) != "menu.cfg";
    options.definition = std::string(c.missing) == "menu.def" ? "-" : "";
    TmuxPane pane(options);
    if (c.key_wait) {
      ASSERT_TRUE(pane.wait_for_text(c.message));
      pane.keys({"Enter"});
    }
    EXPECT_EQ(pane.wait_exit(), 1);
    expect_handed_back(pane);
    EXPECT_EQ(pane.rows()[0], c.message);
    EXPECT_EQ(pane.stderr_text(), "koyomi: " + std::string(c.message) + ": cannot read the " +
                                      (c.key_wait ? "menu definition" : "configuration") +
                                      " file " + pane.dir().file(c.missing) +
                                      ": No such file or directory" +
                                      (c.key_wait ? "" : kConfigurationHint) + "\n");
  }
}

TEST(TerminalExit, TitleBytesCannotDriveTheTerminal) {
  SKIP_WITHOUT_TMUX();
  PaneOptions options;
  // Written raw, this title would set the window title, ring the bell, clear the screen and
  // switch to the alternate screen. The emulated console clears its own screen; the terminal
  // only shows the cells.
  options.definition =
      "#01\r\n \x1b]2;pwned\x07\x1b[2J\x1b[?1049h\x07"
      "Evil\r\nrun 1\r\n";
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_text("1991 年  5 月"));
  ASSERT_TRUE(pane.wait_for_text("Evil"));
  EXPECT_NE(pane.format("#{pane_title}"), "pwned");
  EXPECT_EQ(pane.format("#{alternate_on}#{window_bell_flag}"), "00");
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

// A closed terminal ends the run as a cancel: standard input at its end from the start.
TEST(TerminalExit, ClosedInputIsACancel) {
  testing_support::ScratchDir dir;
  dir.write("menu.def", "#01\r\n Alpha\r\nrun 1\r\n");
  dir.write("menu.cfg",
            "Test\r\nC:\\MENU\r\n" + dir.path() + "\r\nmenu\r\n" + dir.file("menu.def") + "\r\n");
  const testing_support::RunResult result = testing_support::run_koyomi(
      {dir.file("menu.cfg")}, {{"KOYOMI_HOST", "terminal"}}, dir.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(dir.read("menu_lt.ini"), "1\r\n");
  EXPECT_NE(result.stdout_text.find("Alpha"), std::string::npos) << "the picture went out";
}

}  // namespace
}  // namespace terminal_e2e
