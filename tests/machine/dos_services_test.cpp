/*
 * Runs the DOS service calls on an emulated machine: console output, clock, key wait, heap, files
 * and program exit. The free functions act on the TestMachine made last, so one must exist before
 * the first call, and its scripted events supply the keys and move the clock. The file tests map
 * drive C to a scratch directory and compare the real files there with what the calls report.
 * Several tests also read the trace, where a call's line carries its result.
 */
#include "machine/dos_services.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "support/test_machine.h"

namespace {

using platform::Family;
using platform::KeyName;
using testing_support::TestMachine;
using namespace testing_support;

// The cast keeps bytes above 0x7F, such as 0x82, from turning negative where char is signed.
void put(const std::string& bytes) {
  for (char c : bytes) dos_fast_putc(static_cast<uint8_t>(c));
}

TEST(Dos, FastPutcWritesToTheFamilysConsoleAndTracesTheRun) {
  for (Family family : {Family::Pc98, Family::At}) {
    SCOPED_TRACE(family == Family::Pc98 ? "pc98" : "at");
    TestMachine m(family);
    put("\x1b[2JA\x82\xA0");
    // The date itself is not used: another traced call ends the run of characters, so that the run
    // stands in the trace as one line.
    dos_get_date();
    const platform::DisplayView view = m.machine().view();
    EXPECT_EQ(view.at(0, 0).code, 'A');
    // The two bytes 0x82 0xA0 make one double-byte character, whose cell holds the code 0x82A0.
    EXPECT_EQ(view.at(1, 0).code, 0x82A0);
    EXPECT_EQ(m.trace().at(0), "int29 \"\\e[2JA\\x82\\xA0\"");
  }
}

TEST(Dos, DateAndTimeComeFromTheClock) {
  // The clock starts at 10:00 on 6 May, and the tick of 14 hours brings it to midnight, the start
  // of the 7th.
  TestMachine m(Family::Pc98, 25, {tick_event(3600 * 14)});
  const DosDate date = dos_get_date();
  EXPECT_EQ(date.year, 1991);
  EXPECT_EQ(date.month, 5);
  EXPECT_EQ(date.day, 6);
  EXPECT_EQ(date.weekday, 1);
  const DosTime time = dos_get_time();
  EXPECT_EQ(time.hour, 10);
  EXPECT_EQ(time.minute, 0);
  EXPECT_EQ(time.second, 0);
  EXPECT_EQ(time.hundredths, 0);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"dos_get_date() -> 1991-05-06,1",
                                                 "dos_get_time() -> 10:00:00.00"}));
  // The tick counts only once it is taken from the input; until then the clock calls still gave
  // 10:00.
  m.machine().pump_input();
  EXPECT_EQ(dos_get_date().day, 7);
  EXPECT_EQ(dos_get_time().hour, 0);
}

TEST(Dos, KeyWaitTakesEventsUntilAKey) {
  TestMachine pc98(
      Family::Pc98, 25,
      {idle_event(), mouse_event(3, 3, 1), key_event(KeyName::Enter), char_event('b')});
  EXPECT_EQ(dos_key_wait(), 0x0D);
  // The idle and mouse events before Enter are used up by the same wait, which makes three.
  EXPECT_EQ(pc98.input_taken(), 3);
  EXPECT_EQ(pc98.last_trace(), "dos_key_wait() -> 0x0D");
  EXPECT_EQ(dos_key_wait(), 'b');
  // With the script used up the wait throws instead of blocking the test for ever.
  EXPECT_THROW(dos_key_wait(), platform::InputExhausted);
}

TEST(Dos, KeyWaitOnAnAtGivesNoCharacterForTheCursorKeys) {
  TestMachine at(
      Family::At, 25,
      {key_event(KeyName::Up), key_event(KeyName::F1), char_event('B'), key_event(KeyName::Esc)});
  // Up and F1 give a single 0 each. No second call delivers a scan code: the third call already
  // returns the next key, 'B'.
  EXPECT_EQ(dos_key_wait(), 0);
  EXPECT_EQ(dos_key_wait(), 0);
  EXPECT_EQ(dos_key_wait(), 'B');
  EXPECT_EQ(dos_key_wait(), 0x1B);
}

// Blocks take whole paragraphs of 16 bytes and one more for their header.
TEST(Dos, AllocationStopsAtTheHeapLimit) {
  platform::MachineOptions options;
  options.heap_limit = 128;
  TestMachine m(options);
  void* a = dos_alloc(60);  // 80 bytes
  EXPECT_NE(a, nullptr);
  // 33 bytes need three paragraphs and the header, 64 in all, and 80 + 64 is over 128. The refusal
  // takes nothing from the heap, so the 48 bytes of the next block still fill it exactly.
  EXPECT_EQ(dos_alloc(33), nullptr);  // 64
  void* b = dos_alloc(32);            // 48
  EXPECT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::dos_state(m.machine()).heap.used(), 128u);
  EXPECT_EQ(dos_alloc(0), nullptr);
  EXPECT_EQ(m.last_trace(), "dos_alloc(0) -> null");

  // A new TestMachine takes over the calls with a heap of its own, although the earlier one still
  // exists.
  TestMachine standard(Family::Pc98);
  // The 16 bytes left out are the header's paragraph, so this one block fills the default heap.
  EXPECT_NE(dos_alloc(platform::kDefaultHeapBytes - 16), nullptr);
  EXPECT_EQ(dos_alloc(1), nullptr);
  options.heap_limit.reset();
  TestMachine unlimited(options);
  EXPECT_NE(dos_alloc(10'000'000), nullptr);
}

class DosFiles : public testing::Test {
 protected:
  // The options read the path of the scratch directory, so disk has to be constructed before m.
  DosFiles() : m(options_with_drive()) {}
  platform::MachineOptions options_with_drive() {
    platform::MachineOptions options;
    options.family = Family::At;
    options.drives.roots['C' - 'A'] = disk.path();
    return options;
  }
  testing_support::ScratchDir disk;  // before the machine, which maps it
  TestMachine m;
};

TEST_F(DosFiles, WriteAndReadBackThroughTheDriveMap) {
  // Writing this file creates the MENU directory, which dos_open would not do by itself.
  disk.write("MENU/.keep", "");
  DosFile* out = dos_open("C:\\MENU\\menu_lt.ini", "wt");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(dos_puts("3\n", out));
  // In text mode both dos_puts and dos_write turn \n into \r\n, so the three bytes "x\ny" take
  // four on the disk.
  EXPECT_TRUE(dos_write(out, "x\ny", 3));
  EXPECT_TRUE(dos_close(out));
  EXPECT_EQ(disk.read("MENU/menu_lt.ini"), "3\r\nx\r\ny");

  // The name is found with other letter case and forward slashes, and reading turns \r\n back into
  // \n.
  DosFile* in = dos_open("c:/menu/MENU_LT.INI", "rt");
  ASSERT_NE(in, nullptr);
  char line[8];
  EXPECT_EQ(dos_gets(line, sizeof line, in), line);
  EXPECT_STREQ(line, "3\n");
  EXPECT_EQ(dos_gets(line, sizeof line, in), line);
  EXPECT_STREQ(line, "x\n");
  // The last line has no line end and comes back without one; only the call after it returns null.
  EXPECT_EQ(dos_gets(line, sizeof line, in), line);
  EXPECT_STREQ(line, "y");
  EXPECT_EQ(dos_gets(line, sizeof line, in), nullptr);
  EXPECT_TRUE(dos_close(in));

  EXPECT_TRUE(dos_remove("C:\\MENU\\MENU_LT.INI"));
  EXPECT_FALSE(disk.exists("MENU/menu_lt.ini"));
  EXPECT_FALSE(dos_remove("C:\\MENU\\MENU_LT.INI"));
  const std::vector<std::string> trace = m.trace();
  EXPECT_EQ(trace.at(0), "dos_open(\"C:\\\\MENU\\\\menu_lt.ini\",\"wt\") -> ok");
  EXPECT_EQ(trace.at(1), "dos_puts(\"3\\n\") -> ok");
  EXPECT_EQ(trace.at(5), "dos_gets(8) -> \"3\\n\"");
  EXPECT_EQ(trace.at(8), "dos_gets(8) -> eof");
}

TEST_F(DosFiles, OpenFailsForMissingFilesDirectoriesUnmappedDrivesAndOtherModes) {
  disk.write("MENU/MENU.DEF", "#01\r\n");
  EXPECT_EQ(dos_open("C:\\MENU\\NONE.DEF", "rt"), nullptr);
  EXPECT_EQ(dos_open("C:\\MENU", "rt"), nullptr);
  EXPECT_EQ(dos_open("C:\\MENU", "wt"), nullptr);
  EXPECT_EQ(dos_open("C:\\NODIR\\menuwork.bat", "wt"), nullptr);
  EXPECT_EQ(dos_open("D:\\MENU.DEF", "rt"), nullptr);
  // The file exists, so it is the mode "ab" alone that makes this call fail.
  EXPECT_EQ(dos_open("C:\\MENU\\MENU.DEF", "ab"), nullptr);
  EXPECT_EQ(m.last_trace(), "dos_open(\"C:\\\\MENU\\\\MENU.DEF\",\"ab\") -> fail");
  DosFile* f = dos_open("C:\\MENU\\MENU.DEF", "r");
  ASSERT_NE(f, nullptr);
  dos_close(f);
}

TEST_F(DosFiles, TwentyFilesAtATime) {
  disk.write("a.txt", "a");
  std::vector<DosFile*> open;
  for (int i = 0; i < 20; ++i) open.push_back(dos_open("C:\\a.txt", "rt"));
  EXPECT_EQ(std::count(open.begin(), open.end(), nullptr), 0);
  EXPECT_EQ(dos_open("C:\\a.txt", "rt"), nullptr);
  // Closing any one file, here the eighth, frees a place for another.
  dos_close(open[7]);
  EXPECT_NE(dos_open("C:\\a.txt", "rt"), nullptr);
}

TEST_F(DosFiles, ExitClosesOpenFilesAndEndsWithItsCode) {
  DosFile* out = dos_open("C:\\menuwork.bat", "wt");
  ASSERT_NE(out, nullptr);
  dos_puts("c:\n", out);
  try {
    // The file is left open on purpose: its text can reach the disk only if the exit closes it.
    // The exit arrives as an exception, so the test can go on and look.
    dos_exit(1);
    FAIL() << "dos_exit returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(disk.read("menuwork.bat"), "c:\r\n");
  EXPECT_EQ(m.last_trace(), "dos_exit(1)");
}

TEST(Dos, AFullDiskShowsInTheCloseOrTheWrite) {
  testing_support::ScratchDir disk;
  platform::MachineOptions options;
  options.drives.roots['C' - 'A'] = disk.path();
  options.disk_free = 6;
  TestMachine m(options);
  DosFile* bat = dos_open("C:\\menuwork.bat", "wt");
  ASSERT_NE(bat, nullptr);
  // The text is 8 characters, 10 bytes with its two added \r, and only 6 are free. The write still
  // reports success, so a caller learns of the full disk only from the result of dos_close.
  EXPECT_TRUE(dos_puts("c:\ncd \\\n", bat));
  EXPECT_FALSE(dos_close(bat));
  EXPECT_FALSE(disk.exists("menuwork.bat"));  // nothing of it on the disk
  EXPECT_EQ(m.last_trace(), "dos_close() -> fail");

  DosFile* ini = dos_open("C:\\menu_lt.ini", "wt");
  ASSERT_NE(ini, nullptr);
  const std::string long_text(600, 'x');
  // A text of 600 bytes already fails in the write, and the close fails as well; neither file
  // leaves an entry behind.
  EXPECT_FALSE(dos_write(ini, long_text.data(), long_text.size()));
  EXPECT_FALSE(dos_close(ini));
  EXPECT_TRUE(disk.entries().empty());
}

}  // namespace
