/*
 * Checks bat_write by reading back the batch file it makes: the command lines of the current
 * slot's entry, then the home drive, a cd and the line to run afterwards. The fixture loads a
 * definition with def_read and fills the global paths and settings first, because bat_write takes
 * its input from that shared state. The failure tests look at the message on the screen, the keys
 * consumed and what is left on the disk.
 */
#include "app/batch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "app_testing.h"
#include "platform/machine/input.h"

namespace {

using app_testing::FileTest;
using platform::MachineOptions;

// The odd headers are deliberate test input: def_read accepts "#5" as slot 5, but bat_write does
// not find that entry, and the second #01 must not add its command to the first.
const char* const sample_definition =
    "#01\r\n Editor\r\ncd \\DOC\r\n\r\nx\r\nedit\r\n"
    "#02\r\n Files\r\n"
    "#03 with text after the number\r\n Calendar\r\nsched\r\n"
    "#5\r\n One digit\r\nfive\r\n"
    "#01\r\n Duplicate\r\nsecond\r\n"
    "#04\r\n Last\r\nno line end";

class BatchFileTest : public FileTest {
 protected:
  explicit BatchFileTest(const MachineOptions& setting = {}) : FileTest(setting) {
    dir().write("menu.def", sample_definition);
    std::strcpy(cfg_def_path, path("menu.def").c_str());
    // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(def_read(), 1);
    std::strcpy(cfg_home_dir, "C:\\MENU");
    std::strcpy(cfg_after_line, "menu");
    std::strcpy(bat_path, path("menuwork.bat").c_str());
  }
  std::string batch() const { return dir().read("menuwork.bat"); }
};

TEST_F(BatchFileTest, WritesTheEntryThenTheReturnHome) {
  struct Case {
    int slot;
    const char* entry;
  };
  const Case cases[] = {
      {1, "cd \\DOC\r\nx\r\nedit\r\n"},  // the first of two #01 entries; the empty line left out
      {2, ""},                           // an entry without command lines
      {3, "sched\r\n"},                  // text after the two digits
      {5, ""},                           // only "#05" finds slot 5
      {7, ""},                           // no entry at all
      {4, "no line end"},                // the drive follows on the same line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    current_slot = static_cast<int16_t>(c.slot);
    ASSERT_EQ(bat_write(), 1);
    // Slot 4 shows how the parts are joined: "no line end" has no newline of its own, so the file
    // begins "no line endC:" and the cd follows on the next line.
    EXPECT_EQ(batch(), std::string(c.entry) + "C:\r\ncd C:\\MENU\r\nmenu\r\n");
  }
}

TEST_F(BatchFileTest, HomeDirectoryOfTwoBytesOrFewerWritesNoCd) {
  // The drive line is the first two bytes of the home directory, and cd is added from the third
  // byte on: "D:\" has three bytes and gets both lines.
  const std::pair<const char*, const char*> cases[] = {
      {"C:", "C:\r\nmenu\r\n"},
      {"C", "C\r\nmenu\r\n"},
      {"", "\r\nmenu\r\n"},
      {"D:\\", "D:\r\ncd D:\\\r\nmenu\r\n"},
  };
  // Slot 2 has no command lines, so the file holds the tail alone.
  current_slot = 2;
  for (const auto& [home, tail] : cases) {
    SCOPED_TRACE(home);
    std::strcpy(cfg_home_dir, home);
    ASSERT_EQ(bat_write(), 1);
    EXPECT_EQ(batch(), tail);
  }
}

TEST_F(BatchFileTest, ReplacesThePreviousContent) {
  // The new content is 29 bytes, so any of the 500 old bytes left behind would show after it.
  dir().write("menuwork.bat", std::string(500, 'z'));
  current_slot = 3;
  ASSERT_EQ(bat_write(), 1);
  EXPECT_EQ(batch(), "sched\r\nC:\r\ncd C:\\MENU\r\nmenu\r\n");
}

// Lines longer than one read: each keeps its end and stays apart from the next, and a piece that
// continues a line is never taken for a header or the end of the entry.
TEST_F(BatchFileTest, LongLinesAreWrittenWhole) {
  // A read delivers at most 254 bytes. The line end of the first string therefore arrives as a
  // piece of its own, and the second string fills two reads before its line end comes.
  const std::string y254(254, 'y');
  const std::string y508(508, 'y');
  // The 254 leading bytes fill one read, so the next piece starts with "#05" in the middle of a
  // line. Taken for a header, it would cut the entry of slot 1 short.
  const std::string hash_piece = std::string(254, 'z') + "#05 not a header";
  struct Case {
    const char* name;
    std::string definition;
    std::string entry;
  };
  const Case cases[] = {
      {"exactly one read", "#01\r\n T\r\n" + y254 + "\r\nedit\r\n", y254 + "\r\nedit\r\n"},
      {"two reads", "#01\r\n T\r\n" + y508 + "\r\nedit\r\n", y508 + "\r\nedit\r\n"},
      {"a piece that begins with #",
       "#01\r\n T\r\n" + hash_piece + "\r\nedit\r\n#05\r\n F\r\nfive\r\n",
       hash_piece + "\r\nedit\r\n"},
      {"a long header line", "#01" + std::string(300, 'h') + "\r\n T\r\nedit\r\n", "edit\r\n"},
      {"a long title line", "#01\r\n " + std::string(300, 't') + "\r\nedit\r\n", "edit\r\n"},
  };
  current_slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also clears what the fixture set, so slot, paths and settings are filled in again
    // before def_read. The home directory is two bytes here, which keeps cd out of the expected
    // tail.
    app_testing::reset_program_files();
    current_slot = 1;
    std::strcpy(cfg_home_dir, "C:");
    std::strcpy(cfg_after_line, "menu");
    std::strcpy(bat_path, path("menuwork.bat").c_str());
    std::strcpy(cfg_def_path, path("menu.def").c_str());
    dir().write("menu.def", c.definition);
    ASSERT_EQ(def_read(), 1);
    ASSERT_EQ(bat_write(), 1);
    EXPECT_EQ(batch(), c.entry + "C:\r\nmenu\r\n");
  }
  current_slot = 5;
  ASSERT_EQ(bat_write(), 1);
  EXPECT_EQ(batch(), "C:\r\nmenu\r\n");  // the last definition has no #05 header
}

TEST_F(BatchFileTest, CannotCreateShowsTheMessageAndWaitsForAKey) {
  std::strcpy(bat_path, path("no/such/dir/menuwork.bat").c_str());
  message_position();
  // With no input queued, the wait for a key ends in this exception. The message is already on the
  // screen by then.
  EXPECT_THROW(bat_write(), platform::InputExhausted);
  EXPECT_EQ(message(18), "ERR make batchfile");
  machine.push(testing_support::char_event('x'));
  EXPECT_EQ(bat_write(), 0);
  // Nothing left over shows that the failed call took the one key pushed.
  EXPECT_EQ(machine.pending_input(), 0u);
}

class FullDiskBatchTest : public BatchFileTest {
 protected:
  FullDiskBatchTest() : BatchFileTest(setting()) {}
  // Static because it is called for the base constructor's argument, before this object's bases
  // exist.
  static MachineOptions setting() {
    MachineOptions s;
    // The first two command lines of slot 1 take 9 and 3 bytes with their line ends, so the disk
    // is full before "edit" is written.
    s.disk_free = 12;
    return s;
  }
};

TEST_F(FullDiskBatchTest, APartlyWrittenFileIsRemoved) {
  current_slot = 1;
  message_position();
  machine.push(testing_support::char_event('x'));
  EXPECT_EQ(bat_write(), 0);
  EXPECT_EQ(message(18), "ERR make batchfile");
  EXPECT_EQ(machine.pending_input(), 0u);
  // A batch file cut off here would run some commands and never return to the menu.
  EXPECT_FALSE(dir().exists("menuwork.bat"));
}

}  // namespace
