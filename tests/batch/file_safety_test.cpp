// The file commands lose nothing on bad input: a copy onto a full disk leaves no partial target,
// DEL goes through no link off its drive, and what a pipeline's first part could not do leaves
// the rest running. Also where the interpreter's own commands meet host programs of the same
// name.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <csignal>

#include "batch/job_run.h"
#include "support/test_support.h"

namespace {

using batch_testing::dos;
using batch_testing::run_job;
using testing_support::ScratchDir;

// The size limit a full disk stands for, for this process; the old one back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_action_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails with EFBIG
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_action_);
  }

 private:
  rlimit saved_{};
  void (*previous_action_)(int) = nullptr;
};

TEST(FileCommands, ACopyThatDoesNotFitLeavesTheTargetAsItWas) {
  ScratchDir disk;
  disk.write("c/MENU/menu.bat", dos({"@echo off", "copy BIG.TXT OLD.TXT", "copy BIG.TXT NEW.TXT"}));
  disk.write("c/MENU/BIG.TXT", std::string(200000, 'x'));
  disk.write("c/MENU/OLD.TXT", "old");
  batch_testing::JobResult run;
  {
    FileSizeLimit limit(64 * 1024);
    run = run_job(disk, {"menu"});
  }
  EXPECT_EQ(run.err, "Insufficient disk space\nInsufficient disk space\n");
  EXPECT_EQ(run.out, "        0 file(s) copied\n        0 file(s) copied\n");
  EXPECT_EQ(disk.read("c/MENU/OLD.TXT"), "old");
  EXPECT_EQ(disk.entries("c/MENU"), (std::vector<std::string>{"BIG.TXT", "OLD.TXT", "menu.bat"}));
}

TEST(FileCommands, DelGoesThroughNoLinkOffItsDrive) {
  ScratchDir disk;
  disk.write("c/MENU/menu.bat", dos({"@echo off", "del OUT\\*.*", "del OUT\\KEEP.TXT",
                                     "del FILE.LNK", "del IN\\*.TXT"}));
  disk.write("outside/KEEP.TXT", "keep");
  disk.write("c/DOC/A.TXT", "a");
  ASSERT_EQ(::symlink(disk.file("outside").c_str(), disk.file("c/MENU/OUT").c_str()), 0);
  ASSERT_EQ(::symlink(disk.file("outside/KEEP.TXT").c_str(), disk.file("c/MENU/FILE.LNK").c_str()),
            0);
  ASSERT_EQ(::symlink("../DOC", disk.file("c/MENU/IN").c_str()), 0);  // a link within C:
  const batch_testing::JobResult run = run_job(disk, {"menu"});
  EXPECT_EQ(run.err, "Access denied\nAccess denied\n");
  EXPECT_EQ(disk.read("outside/KEEP.TXT"), "keep");
  EXPECT_FALSE(disk.exists("c/MENU/FILE.LNK"));  // the link itself goes, not what it names
  EXPECT_FALSE(disk.exists("c/DOC/A.TXT"));
}

TEST(Pipelines, AHostProgramThatIsNotThereLeavesTheRestRunning) {
  ScratchDir disk;
  disk.write("c/MENU/menu.bat",
             dos({"@echo off", "no-such-program-here | sh -c \"cat; echo rest; exit 3\""}));
  const batch_testing::JobResult run = run_job(disk, {"menu"});
  EXPECT_EQ(run.out, "rest\n");
  EXPECT_NE(run.err.find("no-such-program-here"), std::string::npos) << run.err;
  EXPECT_EQ(run.errorlevel, 3);
}

// A host program named as an internal command: the internal one runs; COMMAND /C and a full
// path reach the host program.
TEST(InternalCommands, WinOverHostProgramsOfTheSameName) {
  ScratchDir disk;
  disk.write("c/BIN/ren", "#!/bin/sh\necho host ren \"$@\"\n");
  ASSERT_EQ(::chmod(disk.file("c/BIN/ren").c_str(), 0755), 0);
  disk.write("c/MENU/A.TXT", "a");
  disk.write("c/MENU/menu.bat", dos({"@echo off", "ren A.TXT B.TXT", "command /c ren x y",
                                     "C:\\BIN\\ren full path", "COMMAND /C echo host echo"}));
  const batch_testing::JobResult run = run_job(disk, {"menu"});
  EXPECT_EQ(run.out, "host ren x y\nhost ren full path\nhost echo\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(disk.exists("c/MENU/B.TXT"));
}

}  // namespace
