/*
 * Checks how current_slot travels through the file at ini_path: ini_write stores it as a decimal
 * line and ini_read parses it back, bounded by slot_count. Unusable content is no error for
 * ini_read, which returns 1 and selects slot 1, whereas a failed write returns 0 with a message.
 * Both calls work on globals, so the tests set these before each step.
 */
#include "app/last_selection_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app_testing.h"
#include "platform/machine/input.h"

namespace {

using app_testing::FileTest;
using platform::MachineOptions;

class LastSelectionTest : public FileTest {
 protected:
  explicit LastSelectionTest(const MachineOptions& setting = {}) : FileTest(setting) {
    std::strcpy(ini_path, path("menu_lt.ini").c_str());
  }
};

TEST_F(LastSelectionTest, ReadsTheSlotOrFallsBackToSlot1) {
  struct Case {
    std::optional<std::string> file;  // nothing: no file
    int slots;
    int slot;
  };
  // Numbers follow C's prefixes: "010" is octal 8, "0x0B" is 11, and "08" stops at the 8 and
  // leaves 0, which is no slot. 65539 would become 3 if cut to 16 bits before the range check. The
  // split literals keep the digit after \0 from joining the escape. The last two cases are 41 and
  // 32 characters long, on either side of the length limit.
  const Case cases[] = {
      {std::nullopt, 10, 1},
      {"7\r\n", 10, 7},
      {"10\r\n", 10, 10},
      {"12\r\n", 10, 1},
      {"12\r\n", 12, 12},
      {"010\r\n", 10, 8},
      {"0x0B\r\n", 12, 11},
      {"0X0c", 12, 12},
      {"0\r\n", 10, 1},
      {"-3\r\n", 10, 1},
      {"+4\r\n", 10, 4},
      {"abc\r\n", 10, 1},
      {"", 10, 1},
      {"65539\r\n", 10, 1},
      {"99999999999999999999", 10, 1},
      {"  \t6\r\n", 10, 6},
      {"\r\n\r\n 5 9\r\n", 10, 5},
      {"08\r\n", 10, 1},
      {"3abc", 10, 3},
      {std::string(300, ' ') + "9\r\n", 10, 9},
      {std::string("4\0"
                   "7\r\n",
                   5),
       10, 4},
      {std::string("\0"
                   "4\r\n",
                   4),
       10, 1},
      {std::string(40, '0') + "5\r\n", 10, 1},  // too long to be a slot
      {std::string(31, '0') + "5\r\n", 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.file ? "\"" + *c.file + "\"" : "no file") << " with "
                                    << c.slots << " slots");
    // Files stay in the directory from case to case, so the case without a file has to come first.
    if (c.file) dir().write("menu_lt.ini", *c.file);
    slot_count = static_cast<int16_t>(c.slots);
    // 0 is never a valid result, so a slot 1 afterwards was set by ini_read.
    current_slot = 0;
    ASSERT_EQ(ini_read(), 1);
    EXPECT_EQ(current_slot, c.slot);
  }
}

// Linear in what comes before the number, and nothing after it is read.
TEST_F(LastSelectionTest, ReadsUpToTheNumberOnly) {
  slot_count = 10;
  // About ten million spaces: rescanning from the start for each piece would show in the time
  // limit below.
  dir().write("menu_lt.ini", std::string(10 << 20, ' ') + "7\r\n");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(ini_read(), 1);
  EXPECT_EQ(current_slot, 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  dir().write("menu_lt.ini", "6\r\n" + std::string(100'000, 'x'));
  // Called before the read so that the count below covers this ini_read alone.
  machine.trace_lines();
  ASSERT_EQ(ini_read(), 1);
  EXPECT_EQ(current_slot, 6);
  int reads = 0;
  // rfind from position 0 matches only at the start of the line, and the comparison adds 1 or 0.
  for (const std::string& line : machine.trace_lines()) reads += line.rfind("dos_gets", 0) == 0;
  EXPECT_EQ(reads, 1);
}

TEST_F(LastSelectionTest, WritesTheSlotThatReadsBackTheSame) {
  // With fewer slots the higher numbers would read back as 1.
  slot_count = 12;
  for (int slot = 1; slot <= 12; ++slot) {
    current_slot = static_cast<int16_t>(slot);
    ASSERT_EQ(ini_write(), 1);
    EXPECT_EQ(dir().read("menu_lt.ini"), std::to_string(slot) + "\r\n");
    // Cleared so that the value compared below must come from the file.
    current_slot = 0;
    ASSERT_EQ(ini_read(), 1);
    EXPECT_EQ(current_slot, slot);
  }
}

TEST_F(LastSelectionTest, CannotCreateShowsTheMessageAndWaitsForAKey) {
  std::strcpy(ini_path, path("missing/menu_lt.ini").c_str());
  message_position();
  // The exception means a key was asked for with none queued; the second call gets one and returns
  // 0.
  EXPECT_THROW(ini_write(), platform::InputExhausted);
  EXPECT_EQ(message(13), "ERR ini write");
  machine.push(testing_support::char_event('x'));
  EXPECT_EQ(ini_write(), 0);
  EXPECT_EQ(machine.pending_input(), 0u);
}

class FullDiskIniTest : public LastSelectionTest {
 protected:
  FullDiskIniTest() : LastSelectionTest(setting()) {}
  static MachineOptions setting() {
    MachineOptions s;
    // Unlike a file that cannot be created, a full disk is reported without asking for a key, so
    // the test pushes none.
    s.disk_free = 0;
    return s;
  }
};

TEST_F(FullDiskIniTest, AFailedCloseShowsTheMessageWithoutAKeyWait) {
  current_slot = 4;
  message_position();
  EXPECT_EQ(ini_write(), 0);  // no input: a key wait would throw
  EXPECT_EQ(message(13), "ERR ini write");
}

}  // namespace
