// koyomi-batch end to end: batch files in a scratch disk (drive C: and drive D: mapped to two
// directories), run from C:\MENU, with what each must print, leave on the disk and exit with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::ScratchDir;

// DOS text: each line ends in CR LF.
std::string dos(const std::vector<std::string>& lines) {
  return testing_support::dos_text(lines);
}

// Filled in with designated initializers, so a case must name its fields in the order they stand
// here. The fields with a default may be left out, but their defaults are still checked: a case
// without .err demands that standard error stays empty, and one without .exit_code demands 0.
struct BatchCase {
  std::string name;
  // At least one of them must lie under c/MENU, because the run starts in that directory; a case
  // that needs no batch file there writes c/MENU/.keep instead.
  std::map<std::string, std::string> files;  // under the scratch directory: c/..., d/...
  // Handed over as written, so "menu" and "menu.bat" are different inputs: with "menu.bat" the
  // job's %0 reads menu.bat.
  std::vector<std::string> args;             // the batch file, then its arguments
  std::string out{};                         // standard output, exactly
  std::string err{};                         // standard error, exactly
  // The errorlevel the job ends with, not a sign of failure: in EachIfAndItsNot the first command
  // exits with 4, the IF and ECHO lines after it leave that alone, and 4 is expected here.
  int exit_code = 0;
  // "@C@" is replaced in these bytes too: pwd run in C:\DOC writes the host's path, so where.txt
  // is given as "@C@/DOC".
  std::map<std::string, std::string> left{};  // files the run must leave, with their bytes
};

// Each batch file is written so that a wrong step shows in the output. In the first case "goto
// Second" finds :SECOND and prints second, "goto first" jumps back up to :first and prints first,
// "goto :THIRD" passes over the second block to :third, and "goto nowhere" ends the job before
// "echo not run". A line that must not run therefore has an echo of its own, which would spoil the
// exact comparison.
const BatchCase kCases[] = {
    {.name = "LabelsAreFoundWhateverTheirCaseAndAMissingOneEndsTheJob",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "goto Second", ":first", "echo first", "goto :THIRD", ":SECOND",
                     "echo second", "goto first", ":third", "goto nowhere", "echo not run"})}},
     .args = {"menu.bat"},
     .out = "second\nfirst\n",
     .err = "Label not found\n"},
    {.name = "EachIfAndItsNot",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "sh -c \"exit 4\"", "if errorlevel 4 echo errorlevel 4",
                     "if errorlevel 5 echo errorlevel 5",
                     "if not errorlevel 5 echo not errorlevel 5",
                     "if exist menu.bat echo exist file",
                     "if exist \\MENU\\MENU.BAT echo exist dos path",
                     "if exist missing echo exist missing",
                     "if not exist missing echo not exist missing",
                     "if exist \\MENU\\NUL echo exist directory", "if %1==a echo equal",
                     "if \"%2\"==\"\" echo empty second", "if not A==a echo case matters",
                     "if x==x if not y==z echo nested"})}},
     .args = {"menu", "a"},
     .out = "errorlevel 4\nnot errorlevel 5\nexist file\nexist dos path\nnot exist missing\n"
            "exist directory\nequal\nempty second\ncase matters\nnested\n",
     .exit_code = 4},
    {.name = "TheErrorlevelComesFromTheLastCommandAndIsTheExitCode",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "sh -c \"exit 7\"", "if errorlevel 7 echo seven",
                     "echo internal commands keep it", "sh -c \"exit 3\""})}},
     .args = {"menu"},
     .out = "seven\ninternal commands keep it\n",
     .err = "",
     .exit_code = 3},
    {.name = "CallReturnsWhileABatchFileNamedAloneReplacesTheRunningOne",
     .files = {{"c/MENU/menu.bat", dos({"@echo off", "call sub one", "echo back from sub",
                                        "next two", "echo not run"})},
               {"c/MENU/SUB.BAT", dos({"echo in %0 with %1"})},
               {"c/MENU/Next.Bat", dos({"echo in %0 with %1"})}},
     .args = {"menu"},
     .out = "in sub with one\nback from sub\nin next with two\n"},
    {.name = "PercentExpansion",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "echo [%0] [%1] [%2] [%9]", "set Greeting=hello there",
                     "echo %GREETING%, %greeting%! 100%% [%UNSET%]", "set greeting=",
                     "echo [%Greeting%]", "shift", "echo [%0] [%1]", "sh -c \"echo $GREETING2\"",
                     "set greeting2=passed on", "sh -c \"echo $GREETING2\""})}},
     .args = {"menu.bat", "a", "b"},
     .out = "[menu.bat] [a] [b] []\nhello there, hello there! 100% []\n[]\n[a] [b]\n\npassed on\n"},
    {.name = "DriveAndDirectoryChangesGoThroughTheMapping",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "cd", "cd \\DOC", "cd", "pwd > where.txt", "D:", "cd", "cd data",
                     "cd", "cd C:\\", "cd C:", "C:", "cd", "cd ..", "cd", "cd \\nowhere", "cd",
                     "E:", "echo still running"})},
               {"c/DOC/.keep", ""},
               {"d/DATA/.keep", ""}},
     .args = {"menu"},
     .out = "C:\\MENU\nC:\\DOC\nD:\\\nD:\\DATA\nC:\\\nC:\\\nC:\\\nC:\\\nstill running\n",
     .err = "Invalid directory\nNo such drive\n",
     .exit_code = 0,
     .left = {{"c/DOC/where.txt", "@C@/DOC\n"}}},
    {.name = "EchoShowsThePromptOfTheCurrentDirectoryAfterAnEmptyLine",
     .files = {{"c/MENU/menu.bat",
                dos({"echo hi", "@echo hidden", "rem remark", "echo off", "echo quiet", "echo",
                     "echo on", "echo.", "", "  echo  lead"})}},
     .args = {"menu"},
     .out =
         "\nC:\\MENU>echo hi\nhi\nhidden\n\nC:\\MENU>rem remark\n\nC:\\MENU>echo off\n"
         "quiet\nECHO is off\n\nC:\\MENU>echo.\n\n\nC:\\MENU>\n\nC:\\MENU>  echo  lead\n lead\n"},
    {.name = "ALineThatIsNotShiftJisIsReportedAndNotRun",
     .files = {{"c/MENU/menu.bat",
                "@echo off\r\necho \x82\xa0\x82\xa2\r\necho \x80 broken > broken.txt\r\necho "
                "after\r\n"}},
     .args = {"menu"},
     .out = "\xe3\x81\x82\xe3\x81\x84\nafter\n",
     .err = "koyomi-batch: @C@/MENU/menu.bat, line 3: bytes that are not Shift_JIS text; the line "
            "is not "
            "run\n"},
    {.name = "AFileWrittenInUtf8IsRunAsItIs",
     .files = {{"c/MENU/menu.bat", "@echo off\necho 日本語の行\n"}},
     .args = {"menu"},
     .out = "日本語の行\n"},
    {.name = "ShiftJisAndUtf8LinesInOneFileEachRunAsWritten",
     .files = {{"c/MENU/menu.bat", "@echo off\r\necho \x82\xa0\x82\xa2\r\necho 日本語の行\n"}},
     .args = {"menu"},
     .out = "あい\n日本語の行\n"},
    {.name = "AByteOrderMarkBeforeUtf8IsNoPartOfTheFirstLine",
     .files = {{"c/MENU/menu.bat", "\xEF\xBB\xBF@echo off\necho 日本語の行\n"}},
     .args = {"menu"},
     .out = "日本語の行\n"},
    {.name = "LfLineEndsAndTheEndOfFileMark",
     .files = {{"c/MENU/menu.bat", "@echo off\necho one\r\necho two\x1a\r\necho not run\r\n"}},
     .args = {"menu"},
     .out = "one\ntwo\n"},
    {.name = "PauseIntoNulAsksNothing",
     .files = {{"c/MENU/menu.bat", dos({"@echo off", "pause > NUL", "pause", "echo after"})}},
     .args = {"menu"},
     .out = "Press any key to continue . . .\nafter\n"},
    {.name = "AMissingBatchFileIsExitCodeOne",
     .files = {{"c/MENU/.keep", ""}},
     .args = {"nothing"},
     .out = "",
     .err = "koyomi-batch: cannot find the batch file nothing\n",
     .exit_code = 1},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BatchCase; without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchRunnerTest : public testing::TestWithParam<BatchCase> {};

// "@C@" in an expected file stands for the host directory of drive C:.
std::string with_disk(std::string text, const std::string& c_root) {
  // Each pass searches from the start again and the loop ends when no mark is left, so c_root must
  // not contain "@C@" itself. With c_root "/tmp/x/c", "@C@/DOC" becomes "/tmp/x/c/DOC".
  for (size_t at; (at = text.find("@C@")) != std::string::npos;) text.replace(at, 3, c_root);
  return text;
}

TEST_P(BatchRunnerTest, Runs) {
  const BatchCase& c = GetParam();
  ScratchDir disk;
  for (const auto& [name, bytes] : c.files) disk.write(name, bytes);
  // The working directory is what puts the job in C:\MENU, since it lies inside the directory
  // mapped to C:. Drive D: is mapped for every case, though only the case that changes drives
  // creates anything under d.
  const testing_support::RunResult run = testing_support::run_binary(
      KOYOMI_BATCH_BINARY, c.args,
      {{"KOYOMI_DRIVE_C", disk.file("c")}, {"KOYOMI_DRIVE_D", disk.file("d")}},
      disk.file("c/MENU"));
  // The two streams are captured apart, so a case fixes the order of lines within each stream but
  // not how output and error messages follow one another.
  EXPECT_EQ(run.stdout_text, c.out);
  // Only the error text and the files left behind have "@C@" replaced; standard output is compared
  // as the case gives it.
  EXPECT_EQ(run.stderr_text, with_disk(c.err, disk.file("c")));
  EXPECT_EQ(run.exit_code, c.exit_code);
  for (const auto& [name, bytes] : c.left)
    EXPECT_EQ(disk.read(name), with_disk(bytes, disk.file("c")));
  // Only the case with the line that is not Shift_JIS names this file, as the target of a
  // redirection. If that line were run in spite of its message, the file would exist; for the
  // other cases the check holds trivially.
  EXPECT_FALSE(disk.exists("c/MENU/broken.txt"));
}

// The case's name becomes the last part of the test's name, as in
// Batch/BatchRunnerTest.Runs/PercentExpansion, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Batch, BatchRunnerTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The launcher beside the runner answers to "koyomi", so a build tree or an installed pair works
// without PATH.
TEST(BatchRunner, KoyomiIsTheLauncherBesideTheRunner) {
  ScratchDir disk;
  disk.write("menu.bat", dos({"@echo off", "koyomi --version"}));
  // No drive is mapped and nothing called koyomi is put into the scratch directory, so the name
  // can only lead to the launcher if the build places it in the same directory as the runner.
  const testing_support::RunResult run =
      testing_support::run_binary(KOYOMI_BATCH_BINARY, {"menu"}, {}, disk.path());
  // The version is compiled into the test, so a launcher left over from a build with another
  // version fails here as well.
  EXPECT_EQ(run.stdout_text, "koyomi " + std::string(KOYOMI_VERSION) + "\n");
  EXPECT_EQ(run.exit_code, 0);
}

// KOYOMI_HOST=window asks for the desk in one window; a runner without the window desk beside
// it, or with one that cannot start, runs the job itself and says why it is not in one window.
TEST(BatchRunner, WithoutTheWindowDeskBesideItTheRunnerSaysSoAndRunsTheJob) {
  struct Case {
    const char* name;
    bool desk_file;  // an executable file where the window desk would be, that is no program
    const char* why;
  };
  const Case cases[] = {
      {"none beside it", false, "koyomi-window-desk is not beside koyomi-batch"},
      {"one that cannot start", true, "Exec format error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir disk;
    // What lies beside the runner decides the outcome, so the test runs a copy in a directory of
    // its own; beside the built runner there may be a window desk that works.
    std::filesystem::copy_file(KOYOMI_BATCH_BINARY, disk.file("koyomi-batch"));
    if (c.desk_file) {
      // The file has to be executable as well as empty: starting it then fails with "Exec format
      // error", the reason expected below, while a file without the execute permission would fail
      // with a different one.
      disk.write("koyomi-window-desk", "");
      std::filesystem::permissions(disk.file("koyomi-window-desk"),
                                   std::filesystem::perms::owner_all);
    }
    disk.write("job.bat", dos({"@echo off", "echo RAN"}));
    const testing_support::RunResult run = testing_support::run_binary(
        disk.file("koyomi-batch"), {"job"}, {{"KOYOMI_HOST", "window"}}, disk.path());
    EXPECT_EQ(run.stdout_text, "RAN\n");
    // The notice goes to standard error alone, and the exit code stays that of the job, so falling
    // back does not change what the job itself prints or returns.
    EXPECT_EQ(run.stderr_text, std::string("koyomi-batch: no desk in one window (") + c.why +
                                   "): the programs run here, the launcher in a window of its "
                                   "own each time\n");
    EXPECT_EQ(run.exit_code, 0);
  }
}

}  // namespace

namespace {

// DIR /P stops after each screenful with PAUSE's question, then says where it goes on.
TEST(BatchRunner, DirPausesAfterEachScreenful) {
  ScratchDir disk;
  disk.write("c/MENU/menu.bat", dos({"@echo off", "dir /p"}));
  // The files are F10.TXT to F39.TXT: starting at 10 keeps all names the same length. Thirty of
  // them are more than one screenful.
  for (int i = 0; i < 30; ++i) disk.write("c/MENU/F" + std::to_string(10 + i) + ".TXT", "");
  const testing_support::RunResult run = testing_support::run_binary(
      KOYOMI_BATCH_BINARY, {"menu"}, {{"KOYOMI_DRIVE_C", disk.file("c")}}, disk.file("c/MENU"));
  const std::string question = "Press any key to continue . . .\n\n(continuing C:\\MENU)\n";
  // This finds the first stop only. Its position is used below as an offset into the text, which
  // is why a missing question must end the test at once.
  const size_t first = run.stdout_text.find(question);
  ASSERT_NE(first, std::string::npos) << run.stdout_text;
  // 23 lines, the header's four among them, come before the question.
  EXPECT_EQ(std::count(run.stdout_text.begin(), run.stdout_text.begin() + first, '\n'), 23);
  // The name is padded to eight columns and followed by a space, which makes six spaces after F39.
  EXPECT_NE(run.stdout_text.find("F39      TXT"), std::string::npos);
  // The total covers the whole listing and not the last screenful: 30 numbered files, menu.bat and
  // two more entries, in keeping with DOS, which counts . and .. in a subdirectory.
  EXPECT_NE(run.stdout_text.find("       33 file(s)"), std::string::npos);
}

}  // namespace
