// Menu files written on Linux: a configuration and a definition file in UTF-8 with LF line ends,
// or with Shift_JIS lines and UTF-8 lines mixed, read as their Shift_JIS, CR LF twins do, and a
// character with no Shift_JIS form is an unreadable file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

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

// The lines of `text` (each with its LF), every other one in Shift_JIS, from the first or the
// second on.
std::string alternate_lines(const std::string& text, bool sjis_first) {
  std::string out;
  bool as_sjis = sjis_first;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string line = text.substr(at, end - at);
    out += as_sjis ? sjis(line) : line;
    as_sjis = !as_sjis;
    at = end;
  }
  return out;
}

std::string without_last_line_end(const std::string& text) {
  return text.substr(0, text.size() - 1);
}

// A text form the files are written in, as an editor on Linux or on DOS leaves them.
struct TextForm {
  const char* name;
  std::string (*form)(const std::string&);
};

const TextForm kShiftJisCrLf = {"ShiftJisCrLf", [](const std::string& t) { return crlf(sjis(t)); }};

const TextForm kLinuxForms[] = {
    {"Utf8Lf", [](const std::string& t) { return t; }},
    {"Utf8LfLastLineOpen", [](const std::string& t) { return without_last_line_end(t); }},
    {"MixedShiftJisFirstCrLf", [](const std::string& t) { return crlf(alternate_lines(t, true)); }},
    {"MixedUtf8FirstCrLf", [](const std::string& t) { return crlf(alternate_lines(t, false)); }},
    {"MixedShiftJisFirstLf", [](const std::string& t) { return alternate_lines(t, true); }},
    {"MixedUtf8FirstLfLastLineOpen",
     [](const std::string& t) { return without_last_line_end(alternate_lines(t, false)); }},
};

// The five lines, in the text form `form` gives.
void write_files(const LauncherScratch& scratch, const TextForm& form) {
  const auto& dir = scratch.dir();
  dir.write("menu.cfg", form.form(kHeading + "\nC:\\MENU\n" + dir.path() + "\nmenu\n" +
                                  dir.file("menu.def") + "\n"));
  dir.write("menu.def", form.form(kDefinition));
}

void PrintTo(const TextForm& form, std::ostream* os) {
  *os << form.name;
}

using TextCase = std::tuple<const char*, TextForm>;

class LauncherLinuxTextTest : public testing::TestWithParam<TextCase> {};

// The configuration and the definition file in one form each: every line in Shift_JIS or UTF-8
// as the form puts it, the last line with or without its line end.
TEST_P(LauncherLinuxTextTest, LinuxFilesReadAsTheirShiftJisTwins) {
  const auto& [machine, form] = GetParam();
  LauncherScratch dos, linux_files;
  write_files(dos, kShiftJisCrLf);
  write_files(linux_files, form);
  const LauncherRun from_dos = dos.run(machine, 25, "down f2");
  const LauncherRun from_linux = linux_files.run(machine, 25, "down f2");
  ASSERT_EQ(from_dos.exit_code, 0) << from_dos.stderr_text;
  EXPECT_EQ(from_linux.exit_code, 0) << from_linux.stderr_text;
  EXPECT_EQ(from_linux.screen.text, from_dos.screen.text);
  EXPECT_EQ(from_linux.screen.fg, from_dos.screen.fg);
  EXPECT_EQ(from_linux.screen.bg, from_dos.screen.bg);
  EXPECT_EQ(from_linux.batch, from_dos.batch);
  EXPECT_EQ(from_dos.batch, sjis("echo 表示") + "\r\nC:\r\ncd C:\\MENU\r\nmenu\r\n");
}

INSTANTIATE_TEST_SUITE_P(BothModes, LauncherLinuxTextTest,
                         testing::Combine(testing::Values("pc98", "at"),
                                          testing::ValuesIn(kLinuxForms)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

// A DOS file keeps the machine's rule: a last line without its CR LF loses its last byte, so
// the configuration names "menu.de" and the definition file is not found.
TEST(LauncherDosText, AnOpenLastLineOfADosFileLosesItsLastByte) {
  LauncherScratch scratch;
  write_files(scratch, kShiftJisCrLf);
  const auto& dir = scratch.dir();
  const std::string config = dir.read("menu.cfg");
  ASSERT_TRUE(config.ends_with("menu.def\r\n"));
  dir.write("menu.cfg", config.substr(0, config.size() - 2));
  const LauncherRun run = scratch.run("pc98", 25, "enter");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.row(1).substr(0, 12), "ERR def read");
  EXPECT_NE(run.stderr_text.find(dir.file("menu.de") + ":"), std::string::npos) << run.stderr_text;
}

class LauncherTextTest : public testing::TestWithParam<const char*> {};

TEST_P(LauncherTextTest, ACharacterWithoutAShiftJisFormIsAnUnreadableFile) {
  LauncherScratch scratch;
  write_files(scratch, kLinuxForms[0]);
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
