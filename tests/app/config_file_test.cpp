/*
 * Checks cfg_read on files written for each case. Five lines become the title, home directory,
 * work directory, following command and definition path, and the paths of the ini and batch files
 * are built from the work directory. A refused file gives 0 and a message, which the tests find
 * because they place the cursor before the call.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "app_testing.h"
#include "platform/machine/input.h"

namespace {

using app_testing::FileTest;

class ConfigFileTest : public FileTest {
 protected:
  int read(const std::string& bytes) {
    dir().write("menu.cfg", bytes);
    cfg_path = path("menu.cfg");
    message_position();
    return cfg_read();
  }
  void expect_refused() {
    EXPECT_EQ(message(12), "ERR cfg read");
    EXPECT_EQ(message(13).back(), ' ');  // without a line end or anything else
  }
};

TEST_F(ConfigFileTest, StoresFiveLinesWithoutTheirNewlines) {
  ASSERT_EQ(read("Menu title\r\nC:\\MENU\r\nC:\\WORK\r\nmenu\r\nC:\\MENU\\MENU.DEF\r\n"
                 "ignored sixth line\r\n"),
            1);
  EXPECT_STREQ(cfg_title, "Menu title");
  EXPECT_STREQ(cfg_home_dir, "C:\\MENU");
  EXPECT_STREQ(cfg_work_dir, "C:\\WORK");
  EXPECT_STREQ(cfg_after_line, "menu");
  EXPECT_STREQ(cfg_def_path, "C:\\MENU\\MENU.DEF");
  EXPECT_STREQ(ini_path, "C:\\WORK\\menu_lt.ini");
  EXPECT_STREQ(bat_path, "C:\\WORK\\menuwork.bat");
  // Blank cells at the message position show that a successful read prints nothing there.
  EXPECT_EQ(message(12), std::string(12, ' '));
}

TEST_F(ConfigFileTest, ValuesDropTheirLastByteWhateverItIs) {
  struct Case {
    const char* name;
    std::string file;
    const char* work_dir;
    const char* def_path;
    const char* ini;
  };
  // The last byte goes without a look at it: normally the newline, but the F of "MENU.DEF" when
  // the file ends there. The separator is added just as blindly, so an empty work directory gives
  // "\menu_lt.ini" and a trailing backslash is doubled. The explicit length keeps the NUL, at
  // which a plain literal would end.
  const Case cases[] = {
      {"last line without newline", "t\nh\nw\na\nMENU.DEF", "w", "MENU.DE", "w\\menu_lt.ini"},
      {"empty work directory", "t\nh\n\na\nd\n", "", "d", "\\menu_lt.ini"},
      {"trailing backslash", "t\nh\nC:\\W\\\na\nd\n", "C:\\W\\", "d", "C:\\W\\\\menu_lt.ini"},
      {"a NUL only in the dropped last byte", std::string("t\nh\nw\na\nd\0", 10), "w", "d",
       "w\\menu_lt.ini"},
  };
  // The globals are not reset between cases, so each read has to replace the values of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(read(c.file), 1);
    EXPECT_STREQ(cfg_work_dir, c.work_dir);
    EXPECT_STREQ(cfg_def_path, c.def_path);
    EXPECT_STREQ(ini_path, c.ini);
  }
}

TEST_F(ConfigFileTest, TakesWholeLinesOfUpTo255Bytes) {
  // A read takes up to 255 bytes, which leaves 254 for the value beside its newline.
  const std::string dir254(254, 'd');
  ASSERT_EQ(read("t\nh\n" + dir254 + "\n" + "a\n" + std::string(254, 'f') + "\n"), 1);
  EXPECT_EQ(std::string(cfg_work_dir), dir254);
  EXPECT_EQ(std::string(ini_path), dir254 + "\\menu_lt.ini");
  // The longest derived path: 254 bytes and the 13 of "\menuwork.bat" make 267, plus the closing
  // NUL.
  EXPECT_EQ(std::string(bat_path), dir254 + "\\menuwork.bat");
  EXPECT_EQ(std::string(cfg_def_path), std::string(254, 'f'));
  // A last line that fills the read exactly and ends the file.
  ASSERT_EQ(read("t\nh\nw\na\n" + std::string(255, 'g')), 1);
  EXPECT_EQ(std::string(cfg_def_path), std::string(254, 'g'));
}

TEST_F(ConfigFileTest, RefusesFilesItCannotTakeWhole) {
  struct Case {
    const char* name;
    std::string file;
  };
  // Length alone does not decide. 255 bytes without a newline are refused while more of the file
  // follows, yet the test above accepts them as the last line, where the file ends with the read.
  const Case cases[] = {
      {"no line", ""},
      {"four lines", "t\nh\nw\na\n"},
      {"a line of 255 bytes and its newline", "t\n" + std::string(255, 'h') + "\nw\na\nd\n"},
      {"a long last line", "t\nh\nw\na\n" + std::string(300, 'd')},
      {"a long line before too few", std::string(400, 't') + "\nh\n"},
      // A value cannot hold a NUL: cut there, ".\0/etc" would put the work files in the root.
      {"a NUL in the work directory", std::string("t\nh\n.\0/etc\na\nd\n", 16)},
      {"a line that begins with NUL", std::string("t\nh\n\0w\na\nd\n", 11)},
      {"a NUL in the last line", std::string("t\nh\nw\na\nd\0d\n", 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.file), 0);
    expect_refused();
  }
}

TEST_F(ConfigFileTest, MissingFileShowsTheMessageWithoutAKeyWait) {
  cfg_path = path("absent.cfg");
  message_position();
  EXPECT_EQ(cfg_read(), 0);  // a key wait would end the test: there is no input
  expect_refused();
}

TEST_F(ConfigFileTest, ADirectoryIsNotAFile) {
  // Writing a file below it creates "sub", so the path exists but names a directory.
  dir().write("sub/x", "");
  cfg_path = path("sub");
  message_position();
  EXPECT_EQ(cfg_read(), 0);
  expect_refused();
}

}  // namespace
