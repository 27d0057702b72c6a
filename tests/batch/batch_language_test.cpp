// Small batch files run in process, each with the output, errors and files DOS's command
// interpreter leaves for it: redirection, pipes, FOR, wildcards, the file commands, PATH,
// PROMPT and the echo and argument rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch/job_run.h"
#include "support/test_support.h"
#include "text/sjis_text.h"

namespace {

using batch_testing::dos;
using testing_support::ScratchDir;

// One batch job with all it is expected to leave behind. Cases use designated initializers, which
// must follow the order of these fields, so a new field has to be placed with that in mind. A
// field left out still counts: no .out or .err means that the stream must be empty, and no
// .errorlevel means that the job must end with 0.
struct LanguageCase {
  // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold just
  // letters, digits and underscores.
  std::string name;
  // The bytes are written as given, so a case picks its own line ends and encoding. A .keep entry
  // is there to make its directory exist. Wildcards pass over names that begin with a dot: a
  // directory holding nothing but .hidden fails "if exist \EMPTY\*.*".
  std::map<std::string, std::string> files;  // under the scratch disk: c/..., d/...
  // Arguments split at DOS delimiters as on a command line. With {"menu", "x;id",
  // "C:\MENU\HELP.TXT"}, %1 is x, %2 is id and the path becomes %3.
  std::vector<std::string> args;             // the batch file, then its arguments
  // Compared whole, blanks included. Shift JIS text sent to the screen is expected as UTF-8,
  // unlike text sent to a file.
  std::string out{};
  // Kept apart from out, so a case fixes the order of messages within each stream but not between
  // the two.
  std::string err{};
  // Raw bytes, with no change of encoding. The blank before a redirection belongs to the text:
  // "echo one > OUT.TXT" leaves "one " with its blank, while "echo two>>OUT.TXT" leaves "two"
  // without one.
  std::map<std::string, std::string> left{};  // files the run leaves, with their bytes
  // Covers files that a command deletes or renames as well as files that a misread operator would
  // create, such as c/MENU/y when the > in the value x>y is taken for a redirection.
  std::vector<std::string> gone{};            // files the run must not leave
  // The questions DEL asks get their answers from pipes and redirected files inside the batch
  // lines, so the job's own input can stay empty.
  std::string input{};
  // A pipeline gives the level of its last part: "exit 3" piped into "exit 5" satisfies "if
  // errorlevel 5". ECHO leaves the level alone, which is why a job whose pipeline ended in "exit
  // 4" still ends with 4 after an ECHO line.
  int errorlevel = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase. A failing case is then shown by its name instead of a dump of the object's bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.name;
}

// A scan that goes byte by byte would cut the line in two at this character. It must be defined
// before kCases, which builds strings from it during static initialization.
const std::string kSjisMinus = "\x81\x7C";  // its trail byte is 0x7C, "|"

// Several rows depend on details that are easy to lose in an edit. BIG.TXT has 300,000 bytes, more
// than a pipe normally buffers, so its reader must run while TYPE is still writing. In "echo into
// a file > PIPED.TXT | sort" the blanks before > and before | both stay, so the file's text ends
// in two blanks. A redirection that cannot open skips its own command, but the next line runs. In
// the prompt "$$ $q$l$b$x", the codes give $, =, < and |, and the unknown $x gives nothing.
const LanguageCase kCases[] = {
    {.name = "RedirectionThroughTheDriveMapping",
     .files = {{"c/MENU/menu.bat", dos({"@echo off", "echo one > OUT.TXT", "echo two>>OUT.TXT",
                                        ">D:\\FRONT.TXT echo front", "echo hidden > NUL",
                                        "echo hidden too > \\dev\\Nul.txt", "echo shown > con",
                                        "sh -c \"echo host\" > \\DOC\\HOST.TXT",
                                        "sort < LIST.TXT > SORTED.TXT", "cls > CLS.TXT"})},
               {"c/MENU/LIST.TXT", "b\na\n"},
               {"c/DOC/.keep", ""}},
     .args = {"menu"},
     .out = "shown \n",
     .left = {{"c/MENU/OUT.TXT", "one \ntwo\n"},
              {"d/FRONT.TXT", "front\n"},
              {"c/DOC/HOST.TXT", "host\n"},
              {"c/MENU/SORTED.TXT", "a\nb\n"},
              {"c/MENU/CLS.TXT", "\x1b[2J"}},
     .gone = {"c/MENU/NUL", "c/MENU/con"}},
    {.name = "ARedirectionThatCannotOpenRunsNothing",
     .files = {{"c/MENU/menu.bat", dos({"@echo off", "echo lost > \\NODIR\\X.TXT",
                                        "sh -c \"echo ran > RAN.TXT\" > \\NODIR\\Y.TXT",
                                        "sh -c \"echo ran > RAN.TXT\" < NOFILE.TXT",
                                        "echo lost > Q:\\X.TXT", "echo after"})}},
     .args = {"menu"},
     .out = "after\n",
     .err = "Path not found\nPath not found\nFile not found\nInvalid drive\n",
     .gone = {"c/MENU/RAN.TXT"}},
    {.name = "QuotesAndValuesHoldNoOperators",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "echo \"a > b | c\"", "echo %1", "echo \"<q>\" > Q.TXT"})}},
     .args = {"menu", "x>y|z"},
     .out = "\"a > b | c\"\nx>y|z\n",
     .left = {{"c/MENU/Q.TXT", "\"<q>\" \n"}},
     .gone = {"c/MENU/b", "c/MENU/y"}},
    {.name = "AShiftJisTrailByteIsNoPipe",
     .files = {{"c/MENU/menu.bat", "@echo off\r\necho 1" + kSjisMinus + "2\r\necho 3" + kSjisMinus +
                                       "4 > SJIS.TXT\r\n"}},
     .args = {"menu"},
     .out = "1" + text::sjis_text_to_utf8(kSjisMinus).value_or("?") + "2\n",
     .left = {{"c/MENU/SJIS.TXT", "3" + kSjisMinus + "4 \n"}}},
    {.name = "PipesBetweenInternalCommandsAndHostPrograms",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "echo piped | tr a-z A-Z", "sh -c \"echo y\" | del \\TMP\\*.*",
                     "echo y | del \\DOC\\*.*", "sh -c \"exit 3\" | sh -c \"exit 5\"",
                     "if errorlevel 5 echo errorlevel five",
                     "echo into a file > PIPED.TXT | sort"})},
               {"c/TMP/A.OLD", "a"},
               {"c/DOC/B.TXT", "b"}},
     .args = {"menu"},
     .out = "PIPED \nAll files in directory will be deleted!\nAre you sure (Y/N)?y\n"
            "All files in directory will be deleted!\nAre you sure (Y/N)?y\nerrorlevel five\n",
     .left = {{"c/MENU/PIPED.TXT", "into a file  \n"}},
     .gone = {"c/TMP/A.OLD", "c/DOC/B.TXT"}},
    {.name = "APipelineWhoseFirstPartFailsRunsTheRest",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "type NOFILE.TXT | sh -c \"cat; echo rest ran; exit 4\"",
                     "echo errorlevel %ERRORLEVEL%"})}},
     .args = {"menu"},
     .out = "rest ran\nerrorlevel \n",
     .err = "File not found - NOFILE.TXT\n",
     .errorlevel = 4},
    {.name = "PartsRunAtOnceSoNoPipeFillsUp",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "type BIG.TXT | tail -c 4", "yes | del \\TMP\\*.*"})},
               {"c/MENU/BIG.TXT", std::string(300000, 'x') + "END\n"},
               {"c/TMP/A", "a"}},
     .args = {"menu"},
     .out = "END\nAll files in directory will be deleted!\nAre you sure (Y/N)?y\n",
     .gone = {"c/TMP/A"}},
    {.name = "HostProgramsGetValuesAsDataAndDosPathsAsHostPaths",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "printf \"[%%s]\" %1 %2", "echo.", "set F=a$(echo INJECTED)b",
                     "set G=x;echo INJECTED", "printf \"[%%s]\" %F% \"in %F% quotes\" %G%", "echo.",
                     "cat %3 C:\\MENU\\HELP.TXT", "cd \\DOC", "cat D:FILE.TXT",
                     "printf \"[%%s]\" C:\\MENU $0", "echo."})},
               {"c/MENU/HELP.TXT", "help\n"},
               {"c/DOC/.keep", ""},
               {"d/FILE.TXT", "on d\n"}},
     .args = {"menu", "x;id", "C:\\MENU\\HELP.TXT"},
     .out = "[x][id]\n[a$(echo][INJECTED)b][in a$(echo INJECTED)b quotes][x][echo][INJECTED]\n"
            "help\nhelp\non d\n[@C@/MENU][/bin/sh]\n"},
    {.name = "ForOverWordsAndWildcards",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "for %%f in (one,two;three=four) do echo %%f",
                     "for %%f in (*.TXT) do echo %%f", "for %%f in (\\DOC\\*.*) do type %%f",
                     "for %%f in (*) do echo bare %%f", "for %%f in (*.none) do echo never",
                     "for %%f in (%1) do echo [%%f] > FOR.TXT",
                     "for %%a in (1) do for %%b in (2) do echo nested",
                     "for %%f in (a b) echo no do"})},
               {"c/MENU/b.TXT", ""},
               {"c/MENU/A.txt", ""},
               {"c/MENU/c.dat", ""},
               {"c/MENU/NOEXT", ""},
               {"c/DOC/N.TXT", "n\n"}},
     .args = {"menu", "x>y"},
     .out = "one\ntwo\nthree\nfour\nA.txt\nb.TXT\nn\nbare NOEXT\n",
     .err = "FOR cannot be nested\nSyntax error\n",
     .left = {{"c/MENU/FOR.TXT", "[x>y] \n"}},
     .gone = {"c/MENU/y"}},
    {.name = "ForCallsEachFileToItsEndAndGotoLeavesTheLoop",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "for %%f in (a b) do call sub %%f",
                     "for %%f in (1 2) do goto out", "echo not run", ":out", "echo out"})},
               {"c/MENU/SUB.BAT", dos({"for %%g in (x) do echo %1 %%g", "echo end of %1"})}},
     .args = {"menu"},
     .out = "a x\nend of a\nb x\nend of b\nout\n"},
    {.name = "ForWithEchoOnShowsEachCommand",
     .files = {{"c/MENU/menu.bat", dos({"for %%f in (a b) do echo %%f"})}},
     .args = {"menu"},
     .out = "\nC:\\MENU>for %f in (a b) do echo %f\n\nC:\\MENU>echo a\na\n\nC:\\MENU>echo b\nb\n"},
    {.name = "IfExistMatchesWildcards",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "if exist *.TXT echo some text", "if not exist *.XYZ echo no xyz",
                     "if exist \\DOC\\*.* echo doc has files", "if exist d:*.dat echo dat on d",
                     "if exist \\EMPTY\\*.* echo never"})},
               {"c/MENU/A.txt", ""},
               {"c/DOC/N.TXT", ""},
               {"c/EMPTY/.hidden", ""},
               {"d/X.DAT", ""}},
     .args = {"menu"},
     .out = "some text\nno xyz\ndoc has files\ndat on d\n"},
    {.name = "TypeShowsTextUpToTheEndOfFileMark",
     .files = {{"c/MENU/menu.bat", dos({"@echo off", "type NOTE.TXT", "type UTF8.TXT",
                                        "type note.txt > COPY.TXT", "type MISSING.TXT", "type"})},
               {"c/MENU/NOTE.TXT", testing_support::sjis("日本\r\n") + "\x1a" + "after the mark"},
               {"c/MENU/UTF8.TXT", "日本\n" + testing_support::sjis("暦") + "\n"}},
     .args = {"menu"},
     .out = "日本\r\n日本\n暦\n",
     .err = "File not found - MISSING.TXT\nRequired parameter missing\n",
     .left = {{"c/MENU/COPY.TXT", testing_support::sjis("日本\r\n")}}},
    {.name = "EchoIntoAFileKeepsTheEncodingOfItsLine",
     .files = {{"c/MENU/menu.bat", "@echo off\r\necho " + testing_support::sjis("暦") +
                                       " > SJIS.TXT\r\necho 暦 > UTF8.TXT\r\n"}},
     .args = {"menu"},
     .left = {{"c/MENU/SJIS.TXT", testing_support::sjis("暦") + " \n"},
              {"c/MENU/UTF8.TXT", "暦 \n"}}},
    {.name = "CopyFilesIntoDirectoriesAndJoined",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "copy A.TXT C.TXT", "copy A.TXT \\DOC", "copy A.TXT+B.TXT AB.TXT",
                     "copy *.TXT D:\\", "copy a.txt A.TXT", "copy NONE.TXT X.TXT",
                     "copy A.TXT \\NODIR\\X.TXT", "cd D:\\SUB", "copy A.TXT D:"})},
               {"c/MENU/A.TXT", "a\r\n"},
               {"c/MENU/B.TXT", "b\r\n\x1a"},
               {"c/DOC/.keep", ""},
               {"d/SUB/.keep", ""}},
     .args = {"menu"},
     .out = "        1 file(s) copied\n        1 file(s) copied\nA.TXT\nB.TXT\n"
            "        1 file(s) copied\nA.TXT\nAB.TXT\nB.TXT\nC.TXT\n        4 file(s) copied\n"
            "        0 file(s) copied\n        0 file(s) copied\n        0 file(s) copied\n"
            "        1 file(s) copied\n",
     .err = "File cannot be copied onto itself\nFile not found - NONE.TXT\nPath not found\n",
     .left = {{"c/MENU/A.TXT", "a\r\n"},
              {"c/MENU/C.TXT", "a\r\n"},
              {"c/DOC/A.TXT", "a\r\n"},
              {"c/MENU/AB.TXT", "a\r\nb\r\n\x1a"},
              {"d/AB.TXT", "a\r\nb\r\n\x1a"},
              {"d/C.TXT", "a\r\n"},
              {"d/SUB/A.TXT", "a\r\n"}},
     .gone = {"c/MENU/X.TXT"}},
    {.name = "DelWithWildcardsAsksBeforeAll",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "del \\TMP\\*.OLD", "del \\TMP\\*.OLD",
                     "del \\TMP2\\*.* < NO.TXT", "erase \\TMP2 < YES.TXT", "del \\NODIR\\X"})},
               {"c/MENU/NO.TXT", "n\r\n"},
               {"c/MENU/YES.TXT", "Y\r\n"},
               {"c/TMP/A.OLD", ""},
               {"c/TMP/b.old", ""},
               {"c/TMP/KEEP.TXT", "keep"},
               {"c/TMP2/X", ""},
               {"c/TMP2/Y.Z", ""}},
     .args = {"menu"},
     .out = "All files in directory will be deleted!\nAre you sure (Y/N)?n\n"
            "All files in directory will be deleted!\nAre you sure (Y/N)?Y\n",
     .err = "File not found\nPath not found\n",
     .left = {{"c/TMP/KEEP.TXT", "keep"}},
     .gone = {"c/TMP/A.OLD", "c/TMP/b.old", "c/TMP2/X", "c/TMP2/Y.Z"}},
    {.name = "RenameOneAndMany",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "ren A.TXT FIRST.TXT", "rename *.TXT *.BAK",
                     "ren C.DAT FIRST.BAK", "ren NONE.TXT X.TXT", "ren C.DAT \\DOC\\X.DAT"})},
               {"c/MENU/A.TXT", "a"},
               {"c/MENU/B.TXT", "b"},
               {"c/MENU/C.DAT", "c"}},
     .args = {"menu"},
     .err = "Duplicate file name or file not found\nDuplicate file name or file not found\n"
            "Invalid parameter\n",
     .left = {{"c/MENU/FIRST.BAK", "a"}, {"c/MENU/B.BAK", "b"}, {"c/MENU/C.DAT", "c"}},
     .gone = {"c/MENU/A.TXT", "c/MENU/B.TXT", "c/MENU/FIRST.TXT"}},
    {.name = "MakeAndRemoveDirectories",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "md NEW", "md NEW", "mkdir NEW\\SUB", "rd NEW", "rmdir NEW\\SUB",
                     "rd NEW", "rd NEW", "md \\NO\\X", "if not exist NEW\\NUL echo gone"})}},
     .args = {"menu"},
     .out = "gone\n",
     .err = "Unable to create directory\nInvalid path, not directory,\nor directory not empty\n"
            "Invalid path, not directory,\nor directory not empty\nUnable to create directory\n"},
    {.name = "VerPathAndPrompt",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "ver", "path", "path C:\\TOOLS;D:\\", "path", "call tool",
                     "path ;", "path", "prompt $n$g", "echo on", "rem one",
                     "prompt [$p]$_$$ $q$l$b$x", "rem two", "prompt", "rem three", "@echo off"})},
               {"c/TOOLS/TOOL.BAT", dos({"@echo in tool"})}},
     .args = {"menu"},
     .out = "\nkoyomi-batch Version 9.9\n\nPATH=@C@/BIN:/usr/bin:/bin\nPATH=C:\\TOOLS;D:\\\n"
            "in tool\nNo Path\n\nC>rem one\n\nC>prompt [$p]$_$$ $q$l$b$x\n"
            "\n[C:\\MENU]\n$ =<|rem two\n\n[C:\\MENU]\n$ =<|prompt\n\nC:\\MENU>rem three\n"},
    {.name = "CallGivesBackEchoLabelsHaveEightCharactersArgumentsSplitAtDelimiters",
     .files = {{"c/MENU/menu.bat",
                dos({"@echo off", "call sub a,b;c=d", "rem back, not echoed", "goto longlabel1",
                     "echo skipped", ":longlabel2", "echo found by eight"})},
               {"c/MENU/sub.bat", dos({"@echo on", "rem %1 %2 %3 %4"})}},
     .args = {"menu"},
     .out = "\nC:\\MENU>rem a b c d\nfound by eight\n"},
};

// Needs no state of its own, as each run builds its disk inside the test body and no files pass
// from one case to the next.
class BatchLanguageTest : public testing::TestWithParam<LanguageCase> {};

// "@C@" in an expected text stands for the host directory of drive C:.
std::string with_disk(std::string text, const std::string& c_root) {
  // The search starts again from the beginning after each replacement, so it ends only because the
  // host path does not itself contain the mark. With a root of /tmp/c, "PATH=@C@/BIN" becomes
  // "PATH=/tmp/c/BIN". Text without the mark comes back as it was.
  for (size_t at; (at = text.find("@C@")) != std::string::npos;) text.replace(at, 3, c_root);
  return text;
}

// Lays out the disk, runs the job once, then compares streams, level and files. The checks are
// EXPECTs, so one wrong stream does not hide what happened to the files.
TEST_P(BatchLanguageTest, Runs) {
  const LanguageCase& c = GetParam();
  ScratchDir disk;
  // C:\BIN comes first in the search path that the job starts with, as the PATH case shows, so its
  // directory is there in each run.
  disk.write("c/BIN/.keep", "");
  // Gives each job a drive D: even when the case puts no files on it; a letter with no drive, such
  // as Q:, is answered with "Invalid drive".
  disk.write("d/.keep", "");
  // Goes after the common directories and before the run, since the batch file itself is one of
  // these entries.
  for (const auto& [name, bytes] : c.files) disk.write(name, bytes);
  const batch_testing::JobResult run = batch_testing::run_job(disk, c.args, c.input);
  // The host directory of C: is known only now that the scratch disk exists, so the mark in the
  // expected text is filled in here and not in the table.
  EXPECT_EQ(run.out, with_disk(c.out, disk.file("c")));
  EXPECT_EQ(run.err, with_disk(c.err, disk.file("c")));
  EXPECT_EQ(run.errorlevel, c.errorlevel);
  for (const auto& [name, bytes] : c.left) {
    // Checked apart from the bytes, so that a missing file is reported as missing and not just as
    // different text.
    EXPECT_TRUE(disk.exists(name)) << name;
    // The name is looked up as spelled in the table, so this also fixes the letter case of new
    // files: "ren" must leave FIRST.BAK and not first.bak on a host that tells them apart.
    EXPECT_EQ(disk.read(name), bytes) << name;
  }
  // For a device name this shows that output went to the device: "echo hidden > NUL" must not
  // leave a file called NUL in the current directory.
  for (const std::string& name : c.gone) EXPECT_FALSE(disk.exists(name)) << name;
}

// The generator passes on each case's name, so a single row can be picked with a filter such as
// Batch/BatchLanguageTest.Runs/RenameOneAndMany.
INSTANTIATE_TEST_SUITE_P(Batch, BatchLanguageTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
