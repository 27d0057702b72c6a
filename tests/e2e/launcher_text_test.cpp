// Menu files written on Linux: a configuration and a definition file in UTF-8 with LF line ends
// read as their Shift_JIS, CR LF twins do, and a character with no Shift_JIS form is an
// unreadable file.
#include <gtest/gtest.h>

#include <string>

#include "launcher_run.h"

namespace {

using launcher_e2e::LauncherRun;
using launcher_e2e::LauncherScratch;
using testing_support::sjis;

// "表" ends in the byte 0x5C in Shift_JIS; the title of slot 2 is cut by its Shift_JIS bytes.
const std::string kHeading = "予定 メニュー";
const std::string kDefinition =
    "#01\n Editor      文書を書く\ncd \\文書\nedit\n"
    "#02\n 表示する ファイルの一覧、とても長い題はシフトJISのバイトで切られる\necho 表示\n";

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The five lines, in the text form `form` gives.
void write_files(const LauncherScratch& scratch, std::string (*form)(const std::string&)) {
  const auto& dir = scratch.dir();
  dir.write("menu.cfg", form(kHeading + "\nC:\\MENU\n" + dir.path() + "\nmenu\n" +
                             dir.file("menu.def") + "\n"));
  dir.write("menu.def", form(kDefinition));
}

std::string as_utf8_lf(const std::string& text) {
  return text;
}
std::string as_sjis_crlf(const std::string& text) {
  return crlf(sjis(text));
}

class LauncherTextTest : public testing::TestWithParam<const char*> {};

TEST_P(LauncherTextTest, Utf8FilesReadAsTheirShiftJisTwins) {
  LauncherScratch dos, linux_files;
  write_files(dos, as_sjis_crlf);
  write_files(linux_files, as_utf8_lf);
  const LauncherRun from_dos = dos.run(GetParam(), 25, "down f2");
  const LauncherRun from_linux = linux_files.run(GetParam(), 25, "down f2");
  ASSERT_EQ(from_dos.exit_code, 0) << from_dos.stderr_text;
  EXPECT_EQ(from_linux.exit_code, 0) << from_linux.stderr_text;
  EXPECT_EQ(from_linux.screen.text, from_dos.screen.text);
  EXPECT_EQ(from_linux.screen.fg, from_dos.screen.fg);
  EXPECT_EQ(from_linux.screen.bg, from_dos.screen.bg);
  EXPECT_EQ(from_linux.batch, from_dos.batch);
  EXPECT_EQ(from_dos.batch, sjis("echo 表示") + "\r\nC:\r\ncd C:\\MENU\r\nmenu\r\n");
}

TEST_P(LauncherTextTest, ACharacterWithoutAShiftJisFormIsAnUnreadableFile) {
  LauncherScratch scratch;
  write_files(scratch, as_utf8_lf);
  scratch.dir().write("menu.def", "#01\n Editor      文書を書く\n#02\n Snow ☃\n");
  const LauncherRun run = scratch.run(GetParam(), 25, "enter");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR def read");
  EXPECT_EQ(run.stderr_text, "koyomi: ERR def read: cannot read the menu definition file " +
                                 scratch.dir().file("menu.def") +
                                 ": line 4: U+2603 (☃) has no Shift_JIS form\n");
  EXPECT_FALSE(run.batch_exists);
}

INSTANTIATE_TEST_SUITE_P(BothModes, LauncherTextTest, testing::Values("pc98", "at"));

}  // namespace
