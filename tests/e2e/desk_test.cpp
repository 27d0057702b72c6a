// The example desk in a real terminal, started as the README starts it (scripts/run-examples),
// and the batch runner's Ctrl+C question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The build directory the tests belong to: the desk runs from its binaries.
std::string build_dir() {
  return std::filesystem::path(KOYOMI_BINARY).parent_path().string();
}

// The coloured row that shows the slot titled `title`, "" when none does. (How the slot's
// number shows depends on the terminal.)
std::string row_showing(const TmuxPane& pane, const std::string& title) {
  const std::vector<std::string> plain = pane.rows();
  const std::vector<std::string> coloured = pane.rows(true);
  for (size_t i = 0; i < plain.size() && i < coloured.size(); ++i) {
    if (contains(plain[i], title)) return coloured[i];
  }
  return "";
}

TEST(Desk, AnEntryRunsInTheTerminalAndTheMenuComesBackWithItsSlotHighlighted) {
  SKIP_WITHOUT_TMUX();
  const testing_support::ScratchDir desk;
  PaneOptions options =
      sized(80, 24, {{"KOYOMI_BUILD_DIR", build_dir()}, {"KOYOMI_DESK_DIR", desk.path()}});
  options.command = std::string(KOYOMI_SOURCE_DIR) + "/scripts/run-examples";
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_text("Help        使い方", 60000ms)) << pane.stderr_text();
  EXPECT_TRUE(shows_highlight(row_showing(pane, "Editor      文書を書く")));

  pane.keys({"F5"});  // Diary: writes a line into C:\DOC\DIARY.TXT and shows it
  ASSERT_TRUE(pane.wait_for_text("Press any key to continue")) << pane.stderr_text();
  EXPECT_TRUE(pane.wait_for_text("desk visited"));
  const std::string diary = desk.read("c/DOC/DIARY.TXT");
  EXPECT_TRUE(contains(diary, "desk visited")) << diary;

  pane.keys({"Space"});
  ASSERT_TRUE(pane.wait_for([](const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
      if (contains(row, "Press any key")) return false;
    }
    return true;
  }));
  ASSERT_TRUE(pane.wait_for_text("Help        使い方"));
  EXPECT_TRUE(pane.wait_for(
      [&](const auto&) { return shows_highlight(row_showing(pane, "Diary       日記に一行")); }));
  EXPECT_FALSE(shows_highlight(row_showing(pane, "Editor      文書を書く")));

  // A full-screen program gets a sane terminal, and the menu after it draws its whole screen.
  pane.keys({"F4"});  // Processes: top
  ASSERT_TRUE(pane.wait_for_text("load average")) << pane.stderr_text();
  pane.keys({"q"});
  EXPECT_TRUE(pane.wait_for([&](const auto&) {
    return shows_highlight(row_showing(pane, "Processes   動いているプログラム"));
  }));
  EXPECT_TRUE(pane.wait_for_text("Help        使い方"));
  EXPECT_TRUE(pane.wait_for_text("Koyomi メインメニュー"));

  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);  // the desk ends as its last command, the cancelled menu
  EXPECT_TRUE(pane.modes_restored());
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
}

// Two desks at once: each in a folder of its own, so a second run of the script, headless here,
// takes nothing from under the first, whose ESC still writes its menu_lt.ini.
TEST(Desk, ASecondDeskLeavesTheFirstOneItsFolder) {
  SKIP_WITHOUT_TMUX();
  const std::string script = std::string(KOYOMI_SOURCE_DIR) + "/scripts/run-examples";
  PaneOptions options = sized(80, 24, {{"KOYOMI_BUILD_DIR", build_dir()}});
  options.command = script;
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_text("Help        使い方", 60000ms)) << pane.stderr_text();

  const testing_support::RunResult second =
      testing_support::run_binary(script, {}, {{"KOYOMI_BUILD_DIR", build_dir()}}, build_dir());
  EXPECT_EQ(second.exit_code, 0) << second.stderr_text;
  EXPECT_TRUE(contains(second.stdout_text, "Help        使い方")) << second.stdout_text;

  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
  for (const std::string& row : pane.rows()) EXPECT_FALSE(contains(row, "ERR ini write")) << row;
  EXPECT_EQ(pane.stderr_text(), "");
}

struct InterruptCase {
  const char* answer;
  bool goes_on;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
  *os << "answer " << c.answer;
}

class BatchInterruptTest : public testing::TestWithParam<InterruptCase> {};

// Ctrl+C ends the running command; the runner then asks, and ends the job or goes on.
TEST_P(BatchInterruptTest, CtrlCReachesTheCommandAndTheRunnerAsks) {
  SKIP_WITHOUT_TMUX();
  PaneOptions options = sized(80, 24);
  // Job control, as an interactive shell starts a command: the runner in its own process group.
  // The command itself says it has started, so that Ctrl+C surely comes while it runs; the line
  // after the job shows that all the job wrote has reached the pane.
  options.command =
      std::string("set -m; printf '@echo off\\r\\nsh -c \"echo started; exec sleep 30\"\\r\\n") +
      "echo went on\\r\\n' > job.bat; " + KOYOMI_BATCH_BINARY +
      " job; status=$?; echo job ended; exit $status";
  TmuxPane pane(options);
  ASSERT_TRUE(pane.wait_for_text("started"));
  pane.keys({"C-c"});
  ASSERT_TRUE(pane.wait_for_text("Terminate batch job (Y/N)?")) << pane.stderr_text();
  pane.keys({GetParam().answer});
  EXPECT_EQ(pane.wait_exit(), 130);  // either way the errorlevel of the interrupted command
  ASSERT_TRUE(pane.wait_for_text("job ended"));
  EXPECT_EQ(pane.wait_for_text("went on", 0ms), GetParam().goes_on);
  EXPECT_TRUE(pane.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Answers, BatchInterruptTest,
                         testing::Values(InterruptCase{"y", false}, InterruptCase{"N", true}));

}  // namespace
}  // namespace terminal_e2e
