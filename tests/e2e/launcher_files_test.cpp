// The configuration, last-selection and definition files as whole runs meet them: the default
// path, DOS paths, the messages of failed reads and writes, and the exit codes they lead to.
#include <gtest/gtest.h>

#include <string>

#include "launcher_run.h"

namespace {

using launcher_e2e::batch_for;
using launcher_e2e::Environment;
using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;

class LauncherFilesTest : public testing::TestWithParam<const char*> {
 protected:
  const char* machine() const { return GetParam(); }
  LauncherScratch scratch;
};

TEST_P(LauncherFilesTest, WithoutAnArgumentReadsMenuAtCfgInTheCurrentDirectory) {
  scratch.write_config(scratch.dir().path(), "menu_at.cfg");
  scratch.dir().write("menu.cfg", "");  // would fail if it were read
  LauncherRun run = scratch.run_with_args(machine(), 25, "f3", {});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.batch, batch_for(3));
}

TEST_P(LauncherFilesTest, OnlyTheFirstArgumentCounts) {
  scratch.write_config(scratch.dir().path(), "menu_at.cfg");
  scratch.dir().write("menu.cfg", "");
  LauncherRun two =
      scratch.run_with_args(machine(), 25, "f5", {"menu_at.cfg", "menu.cfg", "--help"});
  EXPECT_EQ(two.exit_code, 0);
  EXPECT_EQ(two.batch, batch_for(5));
  LauncherRun refused = scratch.run_with_args(machine(), 25, "f5", {"menu.cfg", "menu_at.cfg"});
  EXPECT_EQ(refused.exit_code, 1);
}

TEST_P(LauncherFilesTest, MissingConfigurationEndsWithCode1BeforeTheMenu) {
  LauncherRun run = scratch.run_with_args(machine(), 25, "", {scratch.dir().file("absent.cfg")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR cfg read");
  EXPECT_EQ(run.screen.row(2).find_first_not_of(' '), std::string::npos);  // no frame drawn
  EXPECT_FALSE(run.ini_exists);
  // The line on standard error says how to get a configuration; one that is there but cannot
  // be read gets no such advice.
  EXPECT_EQ(run.stderr_text, "koyomi: ERR cfg read: cannot read the configuration file " +
                                 scratch.dir().file("absent.cfg") +
                                 ": No such file or directory (koyomi-desk makes a desk of your "
                                 "own and runs it; or name one: koyomi CONFIG)\n");
  scratch.dir().write("snow.cfg", "Snow \u2603\n");  // a character with no Shift_JIS form
  LauncherRun unreadable = scratch.run_with_args(machine(), 25, "", {"snow.cfg"});
  EXPECT_EQ(unreadable.exit_code, 1);
  EXPECT_NE(unreadable.stderr_text.find("snow.cfg"), std::string::npos) << unreadable.stderr_text;
  EXPECT_EQ(unreadable.stderr_text.find("koyomi-desk"), std::string::npos)
      << unreadable.stderr_text;
}

TEST_P(LauncherFilesTest, MendedShortOrOverlongConfigurationIsRefused) {
  const std::string def = scratch.dir().file("menu.def");
  const std::string cases[] = {
      "Test\r\nC:\\MENU\r\n" + scratch.dir().path() + "\r\nmenu\r\n",  // four lines
      "Test\r\nC:\\MENU\r\n" + scratch.dir().path() + "\r\n" + std::string(300, 'm') + "\r\n" +
          def + "\r\n",
  };
  for (const std::string& config : cases) {
    scratch.dir().write("menu.cfg", config);
    LauncherRun run = scratch.run(machine(), 25, "");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR cfg read");
    EXPECT_FALSE(run.ini_exists);
  }
}

TEST_P(LauncherFilesTest, MissingDefinitionFileWaitsForAKeyAndEndsWithCode1) {
  scratch.dir().write("menu.cfg", "Test\r\nC:\\MENU\r\n" + scratch.dir().path() + "\r\nmenu\r\n" +
                                      scratch.dir().file("menu.de") + "\r\n");
  LauncherRun waiting = scratch.run(machine(), 25, "");
  EXPECT_EQ(waiting.exit_code, 3);  // it asked for the key
  LauncherRun run = scratch.run(machine(), 25, "x");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR def read");
  EXPECT_FALSE(run.ini_exists);
}

TEST_P(LauncherFilesTest, ALastLineWithoutNewlineLosesItsLastCharacter) {
  scratch.dir().write("menu.cfg", "Test\r\nC:\\MENU\r\n" + scratch.dir().path() + "\r\nmenu\r\n" +
                                      scratch.dir().file("menu.def"));
  LauncherRun run = scratch.run(machine(), 25, "x");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR def read");
}

TEST_P(LauncherFilesTest, DosPathsThroughADriveMapping) {
  scratch.dir().write("Work/keep", "");
  scratch.dir().write("MENU/MENU.DEF", scratch.dir().read("menu.def"));
  scratch.dir().write("menu.cfg", "Test\r\nC:\\MENU\r\nC:\\WORK\r\nmenu\r\nC:\\MENU\\MENU.DEF\r\n");
  Environment env = {{"KOYOMI_DRIVE_C", scratch.dir().path()}};
  LauncherRun run = scratch.run(machine(), 25, "f8", env);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(scratch.dir().read("Work/menuwork.bat"), batch_for(8));
  EXPECT_EQ(scratch.dir().read("Work/menu_lt.ini"), "8\r\n");
}

TEST_P(LauncherFilesTest, MendedBatchFileThatCannotBeCreatedEndsWithCode1) {
  scratch.write_config(scratch.dir().file("no-such-dir"));
  // The message and its key, then the last-selection file's message and its key.
  LauncherRun run = scratch.run(machine(), 25, "f2 x y");
  EXPECT_EQ(run.exit_code, 1);
  // After the progress box, from column 55: the second message wraps at the screen's edge.
  EXPECT_NE(run.screen.row(16).find("┛ ERR make batchfileERR ini "), std::string::npos);
  EXPECT_EQ(run.screen.row(17).substr(0, 6), "write ");
  EXPECT_NE(run.screen.row(2).find("┏"), std::string::npos);  // the screen is not cleared
  int waits = 0;
  for (const std::string& line : run.trace) waits += line.rfind("dos_key_wait", 0) == 0;
  EXPECT_EQ(waits, 2);
  EXPECT_FALSE(run.ini_exists);
  // The messages name no file; standard error does, one line each.
  const std::string work = scratch.dir().file("no-such-dir");
  EXPECT_EQ(run.stderr_text, "koyomi: cannot write " + work +
                                 "\\menuwork.bat: No such file or directory\n"
                                 "koyomi: cannot write " +
                                 work + "\\menu_lt.ini: No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(BothModes, LauncherFilesTest, testing::Values("pc98", "at"));

}  // namespace
