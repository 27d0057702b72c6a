#include "app/definition_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/machine_setup.h"
#include "app_testing.h"
#include "platform/machine/input.h"
#include "platform/machine/machine_devices.h"
#include "support/test_support.h"

namespace {

using app_testing::Family;
using app_testing::FileTest;
using platform::MachineOptions;
using testing_support::sjis;

class DefinitionFileTest : public FileTest {
 protected:
  int read(const std::string& bytes) {
    dir().write("menu.def", bytes);
    std::strcpy(cfg_def_path, path("menu.def").c_str());
    message_position();
    return def_read();
  }
  std::vector<std::string> stored() const { return {def_lines.begin(), def_lines.end()}; }
  std::map<int, std::string> titles() const {
    std::map<int, std::string> result;
    for (int slot = 1; slot <= max_slot_number; ++slot) {
      if (slot_titles[slot][0] != '\0') result[slot] = slot_titles[slot];
    }
    return result;
  }
};

TEST_F(DefinitionFileTest, StoresEveryLineButTheTitles) {
  ASSERT_EQ(read("; comment\r\n#01\r\n Editor\r\ncd \\DOC\r\n\r\nedit\r\n#02\r\n " +
                 sjis("ファイル") + "\r\nfiler\r\n#12 trailing text\r\n Twelve\r\n"),
            1);
  EXPECT_EQ(stored(),
            (std::vector<std::string>{"; comment\n", "#01\n", "cd \\DOC\n", "\n", "edit\n", "#02\n",
                                      "filer\n", "#12 trailing text\n"}));
  EXPECT_EQ(def_line_count(), 8);
  EXPECT_EQ(titles(),
            (std::map<int, std::string>{{1, "Editor"}, {2, sjis("ファイル")}, {12, "Twelve"}}));
  EXPECT_EQ(message(12), std::string(12, ' '));
}

TEST_F(DefinitionFileTest, HeaderFormsAreReadAsADecimalNumber) {
  struct Case {
    const char* header;
    int slot;  // 0: no header, so the next line is stored as an ordinary line
  };
  const Case cases[] = {
      {"#05", 5},  {"# 5", 5},  {"#+5", 5}, {"#5", 5},  {"#5x", 5},
      {"#\t7", 7}, {"#20", 20}, {"#00", 0}, {"#21", 0}, {"#99", 0},
      {"#-5", 0},  {"#ab", 0},  {"#", 0},   {"#1", 1},  {"#015", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    app_testing::reset_program_files();
    ASSERT_EQ(read(std::string(c.header) + "\r\n Title\r\ncommand\r\n"), 1);
    if (c.slot == 0) {
      EXPECT_TRUE(titles().empty());
      EXPECT_EQ(def_line_count(), 3);
    } else {
      EXPECT_EQ(titles(), (std::map<int, std::string>{{c.slot, "Title"}}));
      EXPECT_EQ(stored(), (std::vector<std::string>{std::string(c.header) + "\n", "command\n"}));
    }
  }
}

TEST_F(DefinitionFileTest, TitleLinesAreCutByBytes) {
  const std::string sixty = "x" + std::string(47, 'a') + std::string(12, 'b');
  const std::string kanji = " " + sjis("実行ファイル作成中実行ファイル作成中実行ファイル作成中");
  ASSERT_EQ(read("#01\r\n" + sixty + "\r\n#02\r\n*\r\n#03\r\n" + kanji + "\r\n#04\r\n" +
                 std::string(1, '\0') + "zz\r\n#05\r\nlast without newline"),
            1);
  EXPECT_EQ(std::string(slot_titles[1]), std::string(47, 'a'));
  EXPECT_EQ(std::string(slot_titles[2]), "");                    // nothing after the first byte
  EXPECT_EQ(std::string(slot_titles[3]), kanji.substr(1, 47));   // splits a two-byte character
  EXPECT_EQ(std::string(slot_titles[4]), "z");                   // the NUL byte dropped
  EXPECT_EQ(std::string(slot_titles[5]), "ast without newlin");  // its last byte goes anyway
}

TEST_F(DefinitionFileTest, EdgesOfTheFile) {
  ASSERT_EQ(read("#03\r\n First\r\ncmd\r\n#03\r\n Second\r\n#07"), 1);
  EXPECT_EQ(std::string(slot_titles[3]), "Second");  // the later title wins
  EXPECT_EQ(std::string(slot_titles[7]), "");        // a header on the last line gets none
  EXPECT_EQ(stored(), (std::vector<std::string>{"#03\n", "cmd\n", "#03\n", "#07"}));

  app_testing::reset_program_files();
  ASSERT_EQ(read("no header\r\nat all\r\n"), 1);
  EXPECT_TRUE(titles().empty());
}

// Each piece remembers whether it begins a line. The rest of a long header line stays with it;
// what a long title line holds beyond one read is dropped, never taken for a command line.
TEST_F(DefinitionFileTest, LongLinesArriveIn254BytePieces) {
  const std::string title_line = " " + std::string(300, 't');
  const std::string command(600, 'c');
  const std::string long_header = "#02" + std::string(300, 'h');
  ASSERT_EQ(read("#01\r\n" + title_line + "\r\n" + command + "\r\n" + long_header + "\r\n Two\r\n" +
                 std::string(254, 'e') + "\r\n#03\r\n"),
            1);
  EXPECT_EQ(std::string(slot_titles[1]), std::string(47, 't'));
  EXPECT_EQ(std::string(slot_titles[2]), "Two");
  EXPECT_EQ(stored(), (std::vector<std::string>{
                          "#01\n", std::string(254, 'c'), std::string(254, 'c'),
                          std::string(92, 'c') + "\n", long_header.substr(0, 254),
                          long_header.substr(254) + "\n", std::string(254, 'e'), "\n", "#03\n"}));
  EXPECT_EQ(def_line_starts,
            (std::vector<bool>{true, true, false, false, true, false, true, false, true}));
}

// A NUL byte is dropped from its line, which keeps its end.
TEST_F(DefinitionFileTest, ANulByteNeverTakesTheLineEnd) {
  ASSERT_EQ(read(std::string("#01\r\n Ti\0tle\r\ncd \\D\0OC\r\nedit\r\n\0\0\r\n", 34)), 1);
  EXPECT_EQ(std::string(slot_titles[1]), "Title");
  EXPECT_EQ(stored(), (std::vector<std::string>{"#01\n", "cd \\DOC\n", "edit\n", "\n"}));
}

// A file of NUL bytes stores one empty line per read and so reaches the end of memory quickly.
TEST_F(DefinitionFileTest, ANulFileStoresEmptyPieces) {
  ASSERT_EQ(read(std::string(254 * 3 + 10, '\0')), 1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(def_line_starts, (std::vector<bool>{true, false, false, false}));
}

TEST_F(DefinitionFileTest, StoresMoreThanAThousandLines) {
  std::string file;
  for (int i = 0; i < 2500; ++i) file += "line " + std::to_string(i) + "\r\n";
  ASSERT_EQ(read(file), 1);
  ASSERT_EQ(def_line_count(), 2500);
  EXPECT_EQ(std::string(def_lines[2499]), "line 2499\n");
}

TEST_F(DefinitionFileTest, MissingFileShowsTheMessageAndWaitsForAKey) {
  std::strcpy(cfg_def_path, path("absent.def").c_str());
  message_position();
  EXPECT_THROW(def_read(), platform::InputExhausted);  // it asks for a key
  EXPECT_EQ(message(12), "ERR def read");

  machine.push(testing_support::char_event('x'));
  EXPECT_EQ(def_read(), 0);
  EXPECT_EQ(machine.pending_input(), 0u);
}

constexpr size_t lio_work_area_bytes = 6160 + 16;  // its paragraphs and their header
constexpr size_t short_block_bytes = 32;           // up to 16 bytes and the header

// Room for the set-up and for the first three lines of the file: 5, 6 and 6 bytes, NUL included.
class MemoryOverTest : public FileTest, public testing::WithParamInterface<Family> {
 protected:
  MemoryOverTest() : FileTest(setting()) {}
  static MachineOptions setting() {
    MachineOptions s;
    s.family = GetParam();
    s.heap_limit = (GetParam() == Family::Pc98 ? lio_work_area_bytes : 0) + 3 * short_block_bytes;
    return s;
  }
};

TEST_P(MemoryOverTest, ShowsTheLineCountWaitsAndEndsWithCode1AfterTheTearDown) {
  set_up_screen();
  dir().write("menu.def", "#01\r\n Title\r\naaaa\r\nbbbb\r\ncccc\r\n");
  std::strcpy(cfg_def_path, path("menu.def").c_str());
  machine.trace_lines();
  message_position();
  machine.push(testing_support::char_event('x'));
  try {
    def_read();
    ADD_FAILURE() << "def_read returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(message(26), "memory over deffile line 3");
  EXPECT_EQ(machine.pending_input(), 0u);
  EXPECT_FALSE(machine.machine().interrupt_handler_installed());
  std::string trace;
  for (const std::string& line : machine.trace_lines()) trace += line + "\n";
  size_t wait = trace.find("dos_key_wait");
  size_t tear_down = trace.find(GetParam() == Family::At ? "vga_close" : "mouse_close");
  ASSERT_NE(wait, std::string::npos);
  ASSERT_NE(tear_down, std::string::npos);
  EXPECT_LT(wait, tear_down);
  EXPECT_EQ(trace.find("\\e[2J"), std::string::npos);  // the message stays
  EXPECT_EQ(trace.find("at_text_clear"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothModes, MemoryOverTest, testing::Values(Family::Pc98, Family::At));

}  // namespace
