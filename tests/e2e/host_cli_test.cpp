// The executable's own behaviour: its options, its settings and the headless host's script and
// screen dumps, through whole runs of the binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;
using Environment = std::map<std::string, std::string>;

// Checks what a caller of the binary can see: the exit code, both output streams and the files
// left in a scratch directory. The fixture writes a configuration and a three-slot menu, and its
// run helper adds a clock and a screen dump path to each launch. Several tests then read the dump
// back as lines: the text rows, a line "fg", the foreground rows, a line "bg" and the background
// rows. Runs within one test share the directory, so what one leaves is still there for the next.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Returns a sorted set because directory iteration has no specified order; two listings can then
// be compared with ==.
std::set<std::string> names_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A small menu of three entries in a scratch directory, run with a fixed clock.
class HostCliTest : public testing::Test {
 protected:
  // The configuration is five CRLF lines, of which the third is the work directory and the fifth
  // the path of the definition file. Both point into the scratch directory, so each test has its
  // own copies.
  HostCliTest() {
    dir_.write("menu_at.cfg", "Koyomi test menu\r\nC:\\\r\n" + dir_.path() + "\r\necho done\r\n" +
                                  dir_.file("menu.def") + "\r\n");
    dir_.write("menu.def",
               "#01\r\n Alpha\r\necho alpha\r\n#02\r\n Beta\r\necho beta\r\n"
               "#03\r\n Gamma\r\necho gamma\r\n");
  }

  // emplace keeps a key that is already there, so a test that passes its own KOYOMI_CLOCK or
  // KOYOMI_SCREEN overrides these defaults.
  RunResult run(Environment env, const std::vector<std::string>& args = {"menu_at.cfg"}) {
    env.emplace("KOYOMI_CLOCK", "1991-05-06T10:00:00");
    env.emplace("KOYOMI_SCREEN", dir_.file("screen.txt"));
    return testing_support::run_koyomi(args, env, dir_.path());
  }

  std::vector<std::string> screen() const { return lines_of(dir_.read("screen.txt")); }

  ScratchDir dir_;
};

TEST_F(HostCliTest, HelpAndVersionArePrintedAndNothingRuns) {
  const RunResult help = run({}, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text and
  // leaves the rest of the help free to change.
  EXPECT_EQ(help.stdout_text.rfind("Usage: koyomi [CONFIG]\n", 0), 0u) << help.stdout_text;
  EXPECT_NE(help.stdout_text.find("KOYOMI_INPUT"), std::string::npos);
  EXPECT_EQ(help.stderr_text, "");

  const RunResult version = run({}, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.stdout_text, "koyomi 1.0.0\n");
  EXPECT_EQ(version.stderr_text, "");
  // The run helper named a dump path for both runs, so the missing file shows that neither reached
  // the point of writing a screen.
  EXPECT_FALSE(dir_.exists("screen.txt"));
}

TEST_F(HostCliTest, AnyOtherFirstArgumentIsTheConfigurationPath) {
  // An option-like word is taken as a file name: the run ends with 1 and still dumps its screen,
  // whereas a bad setting ends with 2 and leaves no file.
  const RunResult result = run({}, {"--verbose"});
  EXPECT_EQ(result.exit_code, 1);  // no such configuration file
  ASSERT_TRUE(dir_.exists("screen.txt"));
  EXPECT_NE(dir_.read("screen.txt").find("ERR cfg read"), std::string::npos);
}

struct BadSetting {
  Environment env;
  std::string message;
};

TEST_F(HostCliTest, EachBadSettingExitsWithTwoAndWritesNothing) {
  const BadSetting cases[] = {
      {{{"KOYOMI_MACHINE", "pc88"}}, "koyomi: KOYOMI_MACHINE must be pc98 or at: pc88\n"},
      {{{"KOYOMI_ROWS", "40"}}, "koyomi: KOYOMI_ROWS must be 20 to 31: 40\n"},
      {{{"KOYOMI_ROWS", "many"}}, "koyomi: KOYOMI_ROWS must be 20 to 31: many\n"},
      {{{"KOYOMI_HOST", "desk"}},
       "koyomi: KOYOMI_HOST must be headless, terminal or window: desk\n"},
      {{{"KOYOMI_CLOCK", "yesterday"}},
       "koyomi: KOYOMI_CLOCK must be a date and time YYYY-MM-DDTHH:MM:SS: yesterday\n"},
      {{{"KOYOMI_INPUT", "down shift+f11 enter"}},
       "koyomi: KOYOMI_INPUT token does not parse: shift+f11\n"},
      {{{"KOYOMI_INPUT", "@" + dir_.file("no-script.txt")}},
       "koyomi: KOYOMI_INPUT cannot read " + dir_.file("no-script.txt") +
           ": No such file or directory\n"},
      {{{"KOYOMI_INPUT", "@" + dir_.file("script.fifo")}},
       "koyomi: KOYOMI_INPUT cannot read " + dir_.file("script.fifo") + ": not a regular file\n"},
      {{{"KOYOMI_SCREEN", dir_.file("script.fifo")}},
       "koyomi: KOYOMI_SCREEN cannot write " + dir_.file("script.fifo") + ": not a regular file\n"},
      {{{"KOYOMI_SCREEN", "/dev/null"}},
       "koyomi: KOYOMI_SCREEN cannot write /dev/null: not a regular file\n"},
      {{{"KOYOMI_INPUT", "@/dev/zero"}},
       "koyomi: KOYOMI_INPUT cannot read /dev/zero: not a regular file\n"},
      {{{"KOYOMI_AMBIGUOUS", "both"}},
       "koyomi: KOYOMI_AMBIGUOUS must be narrow, wide or ascii: both\n"},
      {{{"KOYOMI_TRACE", dir_.file("no/trace.txt")}},
       "koyomi: KOYOMI_TRACE cannot write " + dir_.file("no/trace.txt") +
           ": No such file or directory\n"},
      // The window's settings stop every host alike, headless too.
      {{{"KOYOMI_SCALE", "99"}}, "koyomi: KOYOMI_SCALE must be a whole number from 1 to 8: 99\n"},
      {{{"KOYOMI_ASPECT", "wide"}}, "koyomi: KOYOMI_ASPECT must be square or 4:3: wide\n"},
  };
  // The table above holds only the path, so the FIFO can be made here, but it must exist before
  // the first run. It must also precede the listing below, or it would count as a file written by
  // the run.
  ASSERT_EQ(mkfifo(dir_.file("script.fifo").c_str(), 0600), 0);  // no one ever writes to it
  const std::set<std::string> fixture = names_in(dir_.path());
  for (const BadSetting& c : cases) {
    SCOPED_TRACE(c.message);
    Environment env = c.env;
    // Gives each case a trace path that would work, except the one that sets its own. A trace
    // opened before the settings were all checked would then show up in the directory listing.
    env.emplace("KOYOMI_TRACE", dir_.file("trace.txt"));
    const RunResult result = run(env);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.stderr_text, c.message);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(names_in(dir_.path()), fixture);
  }
}

TEST_F(HostCliTest, AUsedUpScriptExitsWithThreeAndWritesTheScreen) {
  for (const char* machine : {"pc98", "at"}) {
    SCOPED_TRACE(machine);
    const RunResult result =
        run({{"KOYOMI_MACHINE", machine}, {"KOYOMI_INPUT", "# nothing to press\n"}});
    EXPECT_EQ(result.exit_code, 3) << result.stderr_text;
    EXPECT_EQ(result.stderr_text, "");
    const std::vector<std::string> lines = screen();
    // With 25 rows the dump has 77 lines: text at indices 0 to 24, "fg" at 25, foreground at 26 to
    // 50, "bg" at 51 and background at 52 to 76.
    ASSERT_EQ(lines.size(), 3u * 25 + 2);
    EXPECT_EQ(lines[1].rfind(" ┏━━━", 0), 0u) << lines[1];
    EXPECT_NE(lines[2].find("Koyomi test menu"), std::string::npos) << lines[2];
    // Slot n stands on screen row 2n + 3, counted from 1, so slot 1 is on row 5, which is index 4.
    EXPECT_EQ(lines[4].rfind(" ┃ ①  Alpha ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[25], "fg");
    EXPECT_EQ(lines[51], "bg");
    // Colour rows hold one character per column, so their size is the screen width. Text rows hold
    // UTF-8 with several bytes per frame character, so their size would not be.
    EXPECT_EQ(lines[26].size(), 80u);
    EXPECT_FALSE(dir_.exists("menuwork.bat"));
    // Without this, the second machine's checks could pass on the dump of the first.
    std::filesystem::remove(dir_.file("screen.txt"));
  }
}

TEST_F(HostCliTest, TheRowsSettingSizesTheScreen) {
  // No script is set at all, and the run still ends with 3, as it does for a script that is used
  // up.
  const RunResult result = run({{"KOYOMI_ROWS", "30"}});
  EXPECT_EQ(result.exit_code, 3);
  const std::vector<std::string> lines = screen();
  ASSERT_EQ(lines.size(), 3u * 30 + 2);
  // Slot 12 is on row 2 * 12 + 3 = 27, index 26; it exists here because 30 rows give room for
  // twelve slots.
  EXPECT_EQ(lines[26].rfind(" ┃ ⑫ ", 0), 0u) << lines[26];
}

TEST_F(HostCliTest, ASnapShowsTheScreenOfItsMoment) {
  // The highlight starts on slot 1, so the snap is taken with slot 2 highlighted and the final
  // dump with slot 3.
  const RunResult result = run({{"KOYOMI_INPUT", "down snap:" + dir_.file("snap.txt") + " down"}});
  EXPECT_EQ(result.exit_code, 3) << result.stderr_text;
  const std::vector<std::string> snap = lines_of(dir_.read("snap.txt"));
  const std::vector<std::string> end = screen();
  ASSERT_EQ(snap.size(), 3u * 25 + 2);
  ASSERT_EQ(end.size(), 3u * 25 + 2);
  // Background of the title columns of slots 2 (row 7) and 3 (row 9): the highlight moved on.
  const auto bg = [](const std::vector<std::string>& dump, int row) { return dump[51 + row][10]; };
  // The two colours must differ first; if they were equal, the swap checked below would hold even
  // for a highlight that never moved.
  EXPECT_NE(bg(snap, 7), bg(snap, 9));
  EXPECT_EQ(bg(end, 9), bg(snap, 7));
  EXPECT_EQ(bg(end, 7), bg(snap, 9));
}

TEST_F(HostCliTest, TheProgramsExitWritesTheScreenAndTheTrace) {
  for (const char* machine : {"pc98", "at"}) {
    SCOPED_TRACE(machine);
    const RunResult result = run({{"KOYOMI_MACHINE", machine},
                                  {"KOYOMI_INPUT", "esc"},
                                  {"KOYOMI_TRACE", dir_.file("trace.txt")}});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.stderr_text, "");
    const std::vector<std::string> lines = screen();
    ASSERT_EQ(lines.size(), 3u * 25 + 2);
    // Each row must be exactly 80 blanks, so a leftover frame piece or a row of another width
    // fails.
    for (int row = 0; row < 25; ++row) EXPECT_EQ(lines[row], std::string(80, ' ')) << row;
    EXPECT_NE(dir_.read("trace.txt").find("detect_machine"), std::string::npos);
    // The scratch directory serves both passes, so a trace left here could satisfy the second
    // machine's check.
    std::filesystem::remove(dir_.file("trace.txt"));
  }
}

}  // namespace
