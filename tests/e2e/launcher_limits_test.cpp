// Hostile and unlucky inputs through the launcher: files that never end or are no files, NUL
// bytes, lines longer than one read, clock moves beyond the calendar and screens too small. Each
// ends as it should, and those that could run away end in bounded time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "launcher_run.h"

namespace launcher_e2e {
namespace {

using Clock = std::chrono::steady_clock;

struct FileCase {
  const char* name;
  std::function<void(const LauncherScratch&)> prepare;
  std::string script;
  int exit_code;
  std::string on_screen;  // text that a row of the screen holds; "" after a cancel clears it
  std::string ini;        // menu_lt.ini afterwards
};

// Each case in both modes, with its time against a bound far above what a linear read takes.
TEST(LauncherLimits, FilesThatAreEndlessNoFilesOrHoldNulBytes) {
  const auto link_definition_to = [](const char* target) {
    return [target](const LauncherScratch& s) {
      std::filesystem::remove(s.dir().file("menu.def"));
      std::filesystem::create_symlink(target, s.dir().file("menu.def"));
    };
  };
  const auto write = [](const char* name, std::string bytes) {
    return [name, bytes](const LauncherScratch& s) { s.dir().write(name, bytes); };
  };
  std::string big_definition = "#01\r\n Alpha\r\n";
  for (int i = 0; i < 6000; ++i) big_definition += std::string(99, 'x') + "\r\n";
  const FileCase cases[] = {
      {"definition linked to /dev/zero", link_definition_to("/dev/zero"), "x", 1, "ERR def read",
       ""},
      {"definition linked to /dev/urandom", link_definition_to("/dev/urandom"), "x", 1,
       "ERR def read", ""},
      {"definition a FIFO without a writer",
       [](const LauncherScratch& s) {
         std::filesystem::remove(s.dir().file("menu.def"));
         ASSERT_EQ(mkfifo(s.dir().file("menu.def").c_str(), 0600), 0);
       },
       "x", 1, "ERR def read", ""},
      {"last selection a FIFO",
       [](const LauncherScratch& s) {
         ASSERT_EQ(mkfifo(s.dir().file("menu_lt.ini").c_str(), 0600), 0);
       },
       "esc", 1, "", "1\r\n"},
      {"last selection after 2 MB of blanks",
       write("menu_lt.ini", std::string(2 << 20, ' ') + "4\r\n"), "esc", 1, "", "4\r\n"},
      {"definition larger than memory", write("menu.def", big_definition), "x", 1,
       "memory over deffile line ", ""},
      {"definition of one 8 MB line",
       write("menu.def", "#01\r\n Alpha\r\n" + std::string(8 << 20, 'y')), "x", 1,
       "memory over deffile line ", ""},
      {"NUL in the work directory",
       [](const LauncherScratch& s) {
         s.dir().write("menu.cfg", std::string("T\r\nC:\\MENU\r\n.\0/etc\r\nmenu\r\n", 25) +
                                       s.dir().file("menu.def") + "\r\n");
       },
       "enter", 1, "ERR cfg read", ""},
  };
  for (const char* machine : {"pc98", "at"}) {
    for (const FileCase& c : cases) {
      SCOPED_TRACE(std::string(machine) + ": " + c.name);
      LauncherScratch scratch;
      c.prepare(scratch);
      const auto start = Clock::now();
      const LauncherRun run =
          scratch.run(machine, 25, c.script, {{"KOYOMI_DRIVE_C", scratch.dir().file("c")}});
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
      EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
      if (!c.on_screen.empty()) {
        bool shown = false;
        for (const std::string& row : run.screen.text) {
          shown = shown || row.find(c.on_screen) != std::string::npos;
        }
        EXPECT_TRUE(shown) << c.on_screen;
      }
      if (c.ini.empty()) {
        EXPECT_FALSE(run.ini_exists) << run.ini;  // an early end writes none
      } else {
        EXPECT_EQ(run.ini, c.ini);
      }
      EXPECT_FALSE(run.batch_exists);
      EXPECT_FALSE(scratch.dir().exists("c"));  // nothing written at the root of C:
    }
  }
}

// What slot 1 writes when its command lines are long or hold NUL bytes: every line whole and on
// its own.
TEST(LauncherLimits, LongLinesAndNulBytesKeepEachCommandLineWhole) {
  const std::string y254(254, 'y');
  const struct {
    const char* name;
    std::string commands;
    std::string batch;
  } cases[] = {
      {"a line of exactly one read", y254 + "\r\nedit\r\n", y254 + "\r\nedit\r\n"},
      {"a line of two reads", y254 + y254 + "\r\nedit\r\n", y254 + y254 + "\r\nedit\r\n"},
      {"a second read that begins with #", y254 + "#02\r\nedit\r\n", y254 + "#02\r\nedit\r\n"},
      {"a NUL inside a line", std::string("cd \\D\0OC\r\nedit\r\n", 16), "cd \\DOC\r\nedit\r\n"},
      {"lines of CR only", "one\rtwo\r\n", "one\rtwo\r\n"},
  };
  for (const char* machine : {"pc98", "at"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(machine) + ": " + c.name);
      LauncherScratch scratch;
      scratch.dir().write("menu.def",
                          "#01\r\n Alpha\r\n" + c.commands + "#02\r\n Bravo\r\nrun 2\r\n");
      const LauncherRun run = scratch.run(machine, 25, "enter");
      EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
      EXPECT_EQ(run.batch, c.batch + "C:\r\ncd C:\\MENU\r\nmenu\r\n");
    }
  }
}

// A full memory names the lines stored: 128 bytes each (their 101 bytes in paragraphs, and a
// header) of 512 KiB, less the LIO work area on the PC-98.
TEST(LauncherLimits, MemoryOverNamesTheLinesThatFitted) {
  LauncherScratch scratch;
  std::string definition;
  for (int i = 0; i < 5000; ++i) definition += std::string(99, 'x') + "\r\n";
  scratch.dir().write("menu.def", definition);
  const std::pair<const char*, int> cases[] = {{"pc98", (524288 - 6176) / 128}, {"at", 4096}};
  for (const auto& [machine, lines] : cases) {
    SCOPED_TRACE(machine);
    const LauncherRun run = scratch.run(machine, 25, "x");
    EXPECT_EQ(run.exit_code, 1);
    const std::string message = "memory over deffile line " + std::to_string(lines);
    bool shown = false;
    for (const std::string& row : run.screen.text) {
      shown = shown || row.find(message + " ") != std::string::npos;
    }
    EXPECT_TRUE(shown) << message;
  }
}

// Rows the BIOS reports: a PC-98 below 25 rows is made a 25-line screen by the start-up's command;
// an AT below the frame's 24 rows is refused before anything runs.
TEST(LauncherLimits, TheRowsSettingGivesAWholeFrameOrIsRefused) {
  struct Case {
    const char* machine;
    int rows;
    int screen_rows;  // 0: refused
    int slots;
  };
  const Case cases[] = {
      {"pc98", 20, 25, 10}, {"pc98", 23, 25, 10}, {"pc98", 24, 25, 10}, {"pc98", 25, 25, 10},
      {"pc98", 28, 28, 10}, {"pc98", 29, 29, 12}, {"pc98", 31, 31, 12}, {"at", 20, 0, 0},
      {"at", 23, 0, 0},     {"at", 24, 24, 10},   {"at", 25, 25, 10},   {"at", 28, 28, 10},
      {"at", 29, 29, 12},   {"at", 31, 31, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " " << c.rows << " rows");
    LauncherScratch scratch;
    const LauncherRun run = scratch.run(c.machine, c.rows, "down");
    if (c.screen_rows == 0) {
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.stderr_text,
                "koyomi: KOYOMI_ROWS must be 24 to 31 in AT mode, where the "
                "frame needs 24 rows: " +
                    std::to_string(c.rows) + "\n");
      EXPECT_FALSE(scratch.dir().exists("screen.txt"));
      continue;
    }
    EXPECT_EQ(run.exit_code, 3);
    ASSERT_EQ(run.screen.text.size(), static_cast<size_t>(c.screen_rows));
    // The frame from row 2 to the row under the last slot, every row between edged.
    const int bottom = 2 * c.slots + 4;
    EXPECT_EQ(run.screen.row(2).rfind(" ┏━━", 0), 0u) << run.screen.row(2);
    EXPECT_EQ(run.screen.row(bottom).rfind(" ┗━━", 0), 0u) << run.screen.row(bottom);
    const char* last_number = c.slots == 12 ? "⑫" : "⑩";
    EXPECT_NE(run.screen.row(bottom - 1).find(last_number), std::string::npos);
    for (int row = 3; row < bottom; ++row) {
      const std::string& text = run.screen.row(row);
      EXPECT_TRUE(text.rfind(" ┃", 0) == 0 || text.rfind(" ┣", 0) == 0 || text.rfind(" ┠", 0) == 0)
          << row << ": " << text;
    }
  }
}

// The clock stays within the years the calendar shows, and the month title within its cells.
TEST(LauncherLimits, TheClockStaysWithinTheCalendarsYears) {
  struct Case {
    const char* script;
    int exit_code;
    const char* title;  // "" when refused
  };
  const Case cases[] = {
      {"at:9999-12-31T23:59:50 tick:100000 tick:315537897599", 3, "9999 年 12 月"},
      {"at:0001-01-01T00:00:00", 3, "1 年  1 月"},
      {"tick:315537897600", 2, ""},
      {"tick:9300000000000000", 2, ""},
      {"at:10000-01-01T00:00:00", 2, ""},
  };
  for (const char* machine : {"pc98", "at"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(machine) + ": " + c.script);
      LauncherScratch scratch;
      const LauncherRun run = scratch.run(machine, 25, c.script);
      EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
      if (c.exit_code == 2) {
        EXPECT_NE(run.stderr_text.find("KOYOMI_INPUT token does not parse"), std::string::npos);
        continue;
      }
      const std::string& row = run.screen.row(4);
      const size_t title = row.find(c.title);
      ASSERT_NE(title, std::string::npos) << row;
      EXPECT_NE(row.find("┃", title), std::string::npos) << "the border after the title: " << row;
    }
  }
}

// A title cut inside a two-byte character leaves its lead byte; the next slot and the frame on
// its row are still whole in both modes.
TEST(LauncherLimits, ATitleCutInsideATwoByteCharacterSpoilsNothingAfterIt) {
  for (const char* machine : {"pc98", "at"}) {
    SCOPED_TRACE(machine);
    LauncherScratch scratch;
    scratch.dir().write("menu.def", "#01\r\n " + std::string(46, 'a') +
                                        testing_support::sjis("漢字") + "\r\nrun 1\r\n#02\r\n " +
                                        "Bravo\r\nrun 2\r\n");
    const LauncherRun run = scratch.run(machine, 25, "");
    ASSERT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.screen.row(7).rfind(" ┃ ②  Bravo ", 0), 0u) << run.screen.row(7);
    for (int row : {5, 7}) {
      const std::string& text = run.screen.row(row);
      int edges = 0;
      for (size_t at = text.find("┃"); at != std::string::npos; at = text.find("┃", at + 1))
        ++edges;
      EXPECT_EQ(edges, 3) << text;
    }
  }
}

// Where the PC-98 progress box covers half of a two-column line piece, the other half is a blank
// in the frame's own colours, not the box's.
TEST(LauncherLimits, TheProgressBoxLeavesTheFrameItDoesNotCover) {
  LauncherScratch scratch;
  const LauncherRun run = scratch.run("pc98", 25, "enter");
  ASSERT_EQ(run.exit_code, 0);
  for (int row : {12, 14, 16}) {
    for (size_t column : {23u, 54u}) {  // 0-based: columns 24 and 55
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column + 1);
      EXPECT_EQ(run.screen.fg.at(row - 1)[column], run.screen.fg.at(9)[column]);
      EXPECT_EQ(run.screen.bg.at(row - 1)[column], run.screen.bg.at(9)[column]);
    }
  }
}

}  // namespace
}  // namespace launcher_e2e
