// koyomi-batch against files and lines that must not make it wait, grow or misread without end:
// files that are no regular file, NUL bytes, lines, environments and CALL chains past their
// bounds, numbers past any integer, commands that cannot be started, memory that runs out. Each
// run has exactly the environment given (env -i) and a generous bound on its time, so that a
// run that would never end fails as exit code 124 instead of hanging the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace std::string_literals;
using testing_support::ScratchDir;

constexpr int kEndless = 124;  // timeout's exit code

using testing_support::dos_text;

struct LimitCase {
  std::string name;
  std::map<std::string, std::string> files;  // in the scratch directory, where the job runs
  std::vector<std::string> args;             // the batch file, then its arguments
  std::string out{};
  std::string err{};  // "@D@" stands for the scratch directory
  int exit_code = 0;
  std::map<std::string, std::string> left{};  // files the run must leave, with their bytes
  std::string limits{};                       // ulimit options for the run, e.g. "-v 60000"
  std::vector<std::string> environment{};     // NAME=value, besides PATH
};

const std::string kLong(8186, 'x');  // "echo " and this: the longest line that is run
const std::string kKilobyte(1000, 'k');

std::vector<std::string> filling_lines() {
  std::vector<std::string> lines = {"@echo off", "set V01=old", "set A=" + kKilobyte};
  for (int i = 2; i <= 40; ++i)
    lines.push_back("set V" + std::to_string(100 + i).substr(1) + "=%A%");
  lines.insert(lines.end(), {"set V01=%A%", "echo %V01%", "set V02=", "set V40=%A%",
                             "if \"%V40%\"==\"%A%\" echo room again"});
  return lines;
}

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

const LimitCase kCases[] = {
    {.name = "NulBytesAreDroppedSoALineKeepsItsMeaning",
     .files = {{"menu.bat",
                "@ec\0ho one\r\n@if exist ex\0tra echo wrong\r\n"
                "@if exist men\0u.bat echo two\r\n@printf three\0; echo four\r\n"s},
               {"ec.bat", dos_text({"@echo wrong batch file"})},
               {"ex", ""}},
     .args = {"menu"},
     .out = "one\ntwo\nthreefour\n"},
    {.name = "ALineLongerThanTheBoundIsNotRunAtAll",
     .files = {{"menu.bat", dos_text({"@echo off", "echo " + kLong, "echo " + kLong + "x",
                                      "set A=" + kLong.substr(0, 4000), "rm keep.txt %A%%A%%A%",
                                      "echo %A%%A%%A%", "echo after"})},
               {"keep.txt", "kept"}},
     .args = {"menu"},
     .out = kLong + "\nafter\n",
     .err = "Line too long\nLine too long\nLine too long\n",
     .left = {{"keep.txt", "kept"}}},
    {.name = "TheEnvironmentHasAFixedRoomAndAFailedSetKeepsTheOldValue",
     .files = {{"menu.bat", dos_text(filling_lines())}},
     .args = {"menu"},
     .out = "old\nroom again\n",
     .err = repeated("Out of environment space\n", 9)},
    {.name = "ABatchFileThatCallsItselfEndsWhenTheRoomForCallsIsUsedUp",
     .files = {{"menu.bat", dos_text({"@echo off", "call menu", "echo never"})}},
     .args = {"menu"},
     .err = "Insufficient memory\n"},
    {.name = "ACallChainWithinTheBoundRuns",
     .files = {{"menu.bat", dos_text({"@echo off", "set N=x", "call sub", "echo %N%"})},
               {"sub.bat", dos_text({"if not %N%==" + std::string(60, 'x') + " set N=%N%x",
                                     "if not %N%==" + std::string(60, 'x') + " call sub"})}},
     .args = {"menu"},
     .out = std::string(60, 'x') + "\n"},
    {.name = "NumbersPastAnyIntegerNeitherWrapNorOverflow",
     .files = {{"menu.bat", dos_text({"@echo off", "if errorlevel 4294967296 echo wrapped",
                                      "if errorlevel 99999999999999999999 echo wrapped",
                                      "sh -c \"exit 255\"", "if errorlevel 255 echo 255 reached",
                                      "if errorlevel 256 echo 256 reached",
                                      "if not errorlevel 18446744073709551617 echo never reached",
                                      "exit 4294967297"})}},
     .args = {"menu"},
     .out = "255 reached\nnever reached\n",
     .exit_code = 1},
    {.name = "ACommandThatCannotBeStartedSaysWhy",
     // A stack of 256 KiB leaves exec the least room for arguments and environment, 128 KiB:
     // the runner starts with a 125,000-byte variable, and a shell with a longer line cannot.
     .files = {{"menu.bat", dos_text({"@echo off", "sh -c \"echo started\"",
                                      "sh -c \"echo not started\" " + std::string(8000, 'y'),
                                      "if errorlevel 127 echo errorlevel 127"})}},
     .args = {"menu"},
     .out = "started\nerrorlevel 127\n",
     .err = "koyomi-batch: cannot run /bin/sh: Argument list too long\n",
     .exit_code = 127,
     .limits = "-s 256",
     .environment = {"BIG=" + std::string(125000, 'b')}},
    {.name = "MemoryThatRunsOutEndsTheRunWithOneLine",
     .files = {{"menu.bat", std::string(size_t{2} << 20, '\n')}},  // two million empty lines
     .args = {"menu"},
     .err = "koyomi-batch: out of memory\n",
     .exit_code = 1,
     .limits = "-v 60000"},
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

std::string with_scratch(std::string text, const std::string& scratch) {
  for (size_t at; (at = text.find("@D@")) != std::string::npos;) text.replace(at, 3, scratch);
  return text;
}

// The runner under env -i, with the limits given, ended after a minute at the most.
testing_support::RunResult run_runner(const ScratchDir& disk, const std::vector<std::string>& args,
                                      const std::string& limits = "",
                                      const std::vector<std::string>& environment = {}) {
  std::vector<std::string> command = {
      "-c", "ulimit " + (limits.empty() ? "-c 0" : limits) + " && exec \"$@\"",
      "sh", "/usr/bin/timeout",
      "60", "/usr/bin/env",
      "-i", "PATH=/usr/bin:/bin"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(KOYOMI_BATCH_BINARY);
  command.insert(command.end(), args.begin(), args.end());
  return testing_support::run_binary("/bin/sh", command, {}, disk.path());
}

class BatchLimitsTest : public testing::TestWithParam<LimitCase> {};

// The address sanitizer reserves terabytes of shadow memory at start, which no address-space
// limit leaves room for: the out-of-memory path is checked in the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_P(BatchLimitsTest, Holds) {
  const LimitCase& c = GetParam();
  if (kAddressSanitizer && c.limits.rfind("-v", 0) == 0)
    GTEST_SKIP() << "an address-space limit leaves the address sanitizer no room";
  ScratchDir disk;
  for (const auto& [name, bytes] : c.files) disk.write(name, bytes);
  const testing_support::RunResult run = run_runner(disk, c.args, c.limits, c.environment);
  EXPECT_EQ(run.stdout_text, c.out);
  EXPECT_EQ(run.stderr_text, with_scratch(c.err, disk.path()));
  EXPECT_EQ(run.exit_code, c.exit_code);
  for (const auto& [name, bytes] : c.left) EXPECT_EQ(disk.read(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchLimitsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// A batch file that is no regular file, or too large to hold, is refused at once with one line:
// as the file the runner starts with (exit code 1), and as one it is sent to (the job goes on).
TEST(BatchLimits, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
  ScratchDir disk;
  ASSERT_EQ(mkfifo(disk.file("fifo.bat").c_str(), 0600), 0);  // no one ever writes to it
  std::filesystem::create_symlink("/dev/zero", disk.file("zero.bat"));
  disk.write("huge.bat", "");
  std::filesystem::resize_file(disk.file("huge.bat"), std::uintmax_t{5} << 20);  // sparse
  const struct {
    std::string file;
    std::string why;
  } cases[] = {
      {"fifo.bat", "not a regular file"},
      {"zero.bat", "not a regular file"},
      {"huge.bat", "larger than 4194304 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string message = "koyomi-batch: cannot read " + c.file + ": " + c.why + "\n";
    const testing_support::RunResult alone = run_runner(disk, {c.file});
    EXPECT_EQ(alone.exit_code, 1);
    EXPECT_EQ(alone.stderr_text, message);
    disk.write("menu.bat", dos_text({"@echo off", "call " + c.file, "echo went on"}));
    const testing_support::RunResult called = run_runner(disk, {"menu"});
    EXPECT_EQ(called.exit_code, 0);
    EXPECT_EQ(called.stdout_text, "went on\n");
    EXPECT_EQ(called.stderr_text, message);
  }
}

}  // namespace
