// DIR's listing: 8.3 columns where a name fits them, sizes with commas, dates and times as DOS
// writes them, the totals, and the wide and bare forms.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <ctime>

#include "batch/job_run.h"
#include "support/test_support.h"

namespace {

using batch_testing::dos;
using testing_support::ScratchDir;

// 1994-05-31 18:22 local time on every name given.
void set_times(const ScratchDir& disk, const std::vector<std::string>& names) {
  // Years count from 1900 and months from 0, so 94 and 4 mean May 1994.
  std::tm when{};
  when.tm_year = 94;
  when.tm_mon = 4;
  when.tm_mday = 31;
  when.tm_hour = 18;
  when.tm_min = 22;
  // Lets mktime work out whether summer time applies; a wrong fixed value could shift the listed
  // hour.
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  for (const std::string& name : names) utimensat(AT_FDCWD, disk.file(name).c_str(), times, 0);
}

// The free space changes from run to run: its figure (and the blanks before it) become "#".
std::string free_space_hidden(const std::string& text) {
  const std::string tail = " bytes free";
  const size_t end = text.find(tail);
  // Bare listings and "File not found" have no such line and pass through unchanged.
  if (end == std::string::npos) return text;
  size_t start = end;
  // Walks back over digits, commas and blanks and stops at the line break: "\n   12,345 bytes
  // free" becomes "\n # bytes free". The test for 0 comes first, as start - 1 would wrap there.
  while (start > 0 && std::string_view("0123456789, ").find(text[start - 1]) != std::string::npos) {
    --start;
  }
  return text.substr(0, start) + " #" + text.substr(end);
}

class DirListing : public testing::Test {
 protected:
  // The sizes 1234, 1 and 0 add up to the 1,235 bytes in the totals; .hidden must not show up in
  // any listing.
  void SetUp() override {
    disk_.write("c/DOC/MENU.BAT", std::string(1234, 'x'));
    disk_.write("c/DOC/README", "r");
    disk_.write("c/DOC/archive.tar.gz", "");
    disk_.write("c/DOC/SUB/.keep", "");
    disk_.write("c/DOC/.hidden", "");
    disk_.write("c/MENU/.keep", "");
    disk_.write("d/.keep", "");
  }
  std::string run(const std::string& line) {
    disk_.write("c/MENU/menu.bat", dos({"@echo off", line}));
    // Done last before the run, because creating files changes the times of their directories. "c"
    // is included since it is the ".." entry of \DOC.
    set_times(disk_, {"c/DOC", "c", "c/DOC/MENU.BAT", "c/DOC/README", "c/DOC/archive.tar.gz",
                      "c/DOC/SUB"});
    const batch_testing::JobResult result = batch_testing::run_job(disk_, {"menu"});
    // Errors are put after the output, so one string can check both.
    return free_space_hidden(result.out) + result.err;
  }
  ScratchDir disk_;
};

// The count of 6 takes in ".", ".." and SUB along with the three files, and 18:22 is written as
// 6:22p.
TEST_F(DirListing, LongForm) {
  EXPECT_EQ(run("dir \\DOC"),
            "\n Volume in drive C has no label\n Directory of C:\\DOC\n\n"
            ".            <DIR>         05-31-94  6:22p\n"
            "..           <DIR>         05-31-94  6:22p\n"
            "archive.tar.gz             0 05-31-94  6:22p\n"  // too long for 8.3: whole

            "MENU     BAT         1,234 05-31-94  6:22p\n"
            "README                   1 05-31-94  6:22p\n"
            "SUB          <DIR>         05-31-94  6:22p\n"
            "        6 file(s)          1,235 bytes\n"
            " # bytes free\n");
}

TEST_F(DirListing, APatternAndAMissingName) {
  EXPECT_EQ(run("dir C:\\DOC\\*.bat"),
            "\n Volume in drive C has no label\n Directory of C:\\DOC\n\n"
            "MENU     BAT         1,234 05-31-94  6:22p\n"
            "        1 file(s)          1,234 bytes\n"
            " # bytes free\n");
  EXPECT_EQ(run("dir \\DOC\\NOTHING"),
            "\n Volume in drive C has no label\n Directory of C:\\DOC\n\nFile not found\n");
}

// Wide entries fill columns of 16 characters, five to a line, with directories in brackets. The
// bare form drops the header, the totals, "." and "..".
TEST_F(DirListing, WideAndBare) {
  EXPECT_EQ(run("dir /w \\DOC"),
            "\n Volume in drive C has no label\n Directory of C:\\DOC\n\n"
            "[.]             [..]            archive.tar.gz  MENU.BAT        README          \n"
            "[SUB]           \n"
            "        6 file(s)          1,235 bytes\n"
            " # bytes free\n");
  EXPECT_EQ(run("dir \\DOC /B"), "archive.tar.gz\nMENU.BAT\nREADME\nSUB\n");
}

}  // namespace
