/*
 * Tests how settings are read from environment variables and checked, and how the variables
 * themselves are looked up. The helper read() turns a map into the lookup function that
 * read_host_settings takes, so these tests leave the real environment alone; the answer is either
 * a HostSettings or a one-line message. settings_of and problem_of each unwrap one of the two and
 * make the other show up as a test failure. KoyomiVariables is tested separately, once against the
 * real environment and once on a hand-made array of entries.
 */
#include "host/common/host_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "support/test_support.h"

namespace host {
namespace {

using Environment = std::map<std::string, std::string>;

// The order matters, because the message about an unknown host lists the names as they stand here.
constexpr std::string_view kHostNames[] = {"headless", "terminal"};

std::variant<HostSettings, std::string> read(const Environment& environment,
                                             std::span<const std::string_view> hosts = kHostNames) {
  // Like getenv, the lookup returns null for a missing name and otherwise a pointer it does not
  // hand over. The pointer leads into the map, which outlives this call.
  return read_host_settings(
      [&environment](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
      },
      hosts);
}

// ADD_FAILURE marks the test as failed but does not leave it, since GoogleTest's fatal assertions
// need a function that returns void. The caller then goes on with default settings, so further
// failures may follow the real one.
HostSettings settings_of(const Environment& environment) {
  auto result = read(environment);
  if (const auto* problem = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *problem;
    return {};
  }
  return std::get<HostSettings>(result);
}

std::string problem_of(const Environment& environment) {
  auto result = read(environment);
  // This text equals none of the expected messages, so a bad value that is accepted by mistake
  // fails the comparison.
  if (!std::holds_alternative<std::string>(result)) return "(no problem)";
  return std::get<std::string>(result);
}

// The host stays empty when none is named: the reader does not choose one from the table itself.
TEST(HostSettingsTest, NothingSetGivesTheDefaults) {
  const HostSettings s = settings_of({});
  EXPECT_EQ(s.machine.family, platform::Family::Pc98);
  EXPECT_EQ(s.machine.rows, 25);
  EXPECT_FALSE(s.machine.clock_start.has_value());
  EXPECT_FALSE(s.machine.clock_stands_still);
  EXPECT_EQ(s.machine.trace_path, "");
  EXPECT_EQ(s.host, "");
  EXPECT_EQ(s.input_script, "");
  EXPECT_EQ(s.screen_path, "");
  EXPECT_EQ(s.ambiguous, AmbiguousWidth::Narrow);
  EXPECT_EQ(s.machine.holidays, platform::HolidayRules::Law);
  EXPECT_EQ(s.window.scale, 2);
  EXPECT_FALSE(s.window.four_by_three);
}

// Without this rule an empty KOYOMI_ROWS would be refused, since it is no number from 20 to 31.
TEST(HostSettingsTest, EmptyValuesCountAsUnset) {
  const HostSettings s = settings_of({{"KOYOMI_MACHINE", ""},
                                      {"KOYOMI_ROWS", ""},
                                      {"KOYOMI_HOST", ""},
                                      {"KOYOMI_CLOCK", ""},
                                      {"KOYOMI_AMBIGUOUS", ""}});
  EXPECT_EQ(s.machine.family, platform::Family::Pc98);
  EXPECT_EQ(s.machine.rows, 25);
  EXPECT_EQ(s.host, "");
}

// The checked values differ from the defaults, so a setting that never reached its field would
// show.
TEST(HostSettingsTest, EverySettingReachesItsField) {
  const testing_support::ScratchDir dir;
  const HostSettings s = settings_of({{"KOYOMI_MACHINE", "at"},
                                      {"KOYOMI_ROWS", "31"},
                                      {"KOYOMI_HOST", "terminal"},
                                      {"KOYOMI_CLOCK", "1991-05-06T10:20:30"},
                                      {"KOYOMI_INPUT", "down enter"},
                                      {"KOYOMI_SCREEN", dir.file("screen.txt")},
                                      {"KOYOMI_TRACE", dir.file("trace.txt")},
                                      {"KOYOMI_AMBIGUOUS", "wide"},
                                      {"KOYOMI_SCALE", "3"},
                                      {"KOYOMI_ASPECT", "4:3"}});
  EXPECT_EQ(s.machine.family, platform::Family::At);
  EXPECT_EQ(s.machine.rows, 31);
  EXPECT_EQ(s.host, "terminal");
  // Fatal, because the next line reads the optional, which must not be done while it is empty.
  ASSERT_TRUE(s.machine.clock_start.has_value());
  EXPECT_EQ(*s.machine.clock_start, (platform::CivilTime{1991, 5, 6, 10, 20, 30}));
  EXPECT_FALSE(s.machine.clock_stands_still) << "the host decides whether the clock runs";
  EXPECT_EQ(s.input_script, "down enter");
  EXPECT_EQ(s.screen_path, dir.file("screen.txt"));
  EXPECT_EQ(s.machine.trace_path, dir.file("trace.txt"));
  EXPECT_EQ(s.ambiguous, AmbiguousWidth::Wide);
  EXPECT_EQ(s.window.scale, 3);
  EXPECT_TRUE(s.window.four_by_three);
}

// 20 and 31 are the ends of the range; the table of bad settings has 19 and 32, the first values
// outside it.
TEST(HostSettingsTest, RowsAcceptTheirWholeRange) {
  for (int rows : {20, 25, 30, 31}) {
    SCOPED_TRACE(rows);
    EXPECT_EQ(settings_of({{"KOYOMI_ROWS", std::to_string(rows)}}).machine.rows, rows);
  }
}

// Covers values that the tests above leave out, each in an environment of its own so that no other
// setting can hide a mistake. For the scale these are the two ends of its range, 1 and 8.
TEST(HostSettingsTest, TheOtherChoices) {
  EXPECT_EQ(settings_of({{"KOYOMI_MACHINE", "pc98"}}).machine.family, platform::Family::Pc98);
  EXPECT_EQ(settings_of({{"KOYOMI_HOST", "headless"}}).host, "headless");
  EXPECT_EQ(settings_of({{"KOYOMI_AMBIGUOUS", "narrow"}}).ambiguous, AmbiguousWidth::Narrow);
  EXPECT_EQ(settings_of({{"KOYOMI_AMBIGUOUS", "ascii"}}).ambiguous, AmbiguousWidth::Ascii);
  EXPECT_EQ(settings_of({}).machine.text.encoding, text::TextEncoding::Auto);
  EXPECT_EQ(settings_of({{"KOYOMI_TEXT", "sjis"}}).machine.text.encoding,
            text::TextEncoding::ShiftJis);
  EXPECT_EQ(settings_of({{"KOYOMI_TEXT", "utf-8"}}).machine.text.encoding,
            text::TextEncoding::Utf8);
  EXPECT_EQ(settings_of({{"KOYOMI_HOLIDAYS", "fixed"}}).machine.holidays,
            platform::HolidayRules::Fixed);
  EXPECT_EQ(settings_of({{"KOYOMI_HOLIDAYS", "law"}}).machine.holidays,
            platform::HolidayRules::Law);
  EXPECT_FALSE(settings_of({{"KOYOMI_ASPECT", "square"}}).window.four_by_three);
  for (int scale : {1, 8}) {
    EXPECT_EQ(settings_of({{"KOYOMI_SCALE", std::to_string(scale)}}).window.scale, scale);
  }
}

// The drive letter is the end of the variable's name, so there is no fixed list of names:
// KOYOMI_DRIVE_D sets the root of D.
TEST(HostSettingsTest, DriveMappingsComeFromTheEnvironment) {
  const HostSettings s = settings_of({{"KOYOMI_DRIVE_D", "/srv/dos"}});
  EXPECT_EQ(s.machine.drives.root_of('D'), std::optional<std::string>("/srv/dos"));
}

// A leading @ makes the rest of the value a path. The file's text must arrive byte for byte, with
// its CR LF, its # remark and the 0x1A at its end, because reading the settings does not interpret
// the script.
TEST(HostSettingsTest, AnInputFileIsReadWhole) {
  testing_support::ScratchDir dir;
  const std::string script = "down # to slot 2\r\nenter\n\x1a";
  dir.write("input.txt", script);
  EXPECT_EQ(settings_of({{"KOYOMI_INPUT", "@" + dir.file("input.txt")}}).input_script, script);
}

// One row of the table below: the variables that are set and the exact message they must lead to.
struct BadSetting {
  Environment environment;
  std::string message;
};

// A message repeats the refused value exactly as given, which is why " 25" leaves two blanks after
// the colon. Names must match in case, and numbers must be whole: 25x and 1.5 are refused rather
// than cut to 25 and 1. The row with 99999999999999, too large for a 32-bit int, must end in the
// same message and not wrap into the range.
TEST(HostSettingsTest, EachBadSettingIsNamedInOneLine) {
  testing_support::ScratchDir dir;
  // Serves as an ordinary file in the middle of a path: input.txt/trace.txt has to fail with "Not
  // a directory". The last check of the test makes sure that its text was left alone.
  dir.write("input.txt", "esc");
  const BadSetting cases[] = {
      {{{"KOYOMI_MACHINE", "pc99"}}, "KOYOMI_MACHINE must be pc98 or at: pc99"},
      {{{"KOYOMI_MACHINE", "PC98"}}, "KOYOMI_MACHINE must be pc98 or at: PC98"},
      {{{"KOYOMI_ROWS", "40"}}, "KOYOMI_ROWS must be 20 to 31: 40"},
      {{{"KOYOMI_ROWS", "19"}}, "KOYOMI_ROWS must be 20 to 31: 19"},
      {{{"KOYOMI_ROWS", "32"}}, "KOYOMI_ROWS must be 20 to 31: 32"},
      {{{"KOYOMI_ROWS", "-25"}}, "KOYOMI_ROWS must be 20 to 31: -25"},
      {{{"KOYOMI_ROWS", "25x"}}, "KOYOMI_ROWS must be 20 to 31: 25x"},
      {{{"KOYOMI_ROWS", " 25"}}, "KOYOMI_ROWS must be 20 to 31:  25"},
      {{{"KOYOMI_ROWS", "99999999999999"}}, "KOYOMI_ROWS must be 20 to 31: 99999999999999"},
      {{{"KOYOMI_HOST", "window"}}, "KOYOMI_HOST must be headless or terminal: window"},
      {{{"KOYOMI_CLOCK", "1991-05-06 10:00:00"}},
       "KOYOMI_CLOCK must be a date and time YYYY-MM-DDTHH:MM:SS: 1991-05-06 10:00:00"},
      {{{"KOYOMI_CLOCK", "1991-13-01T00:00:00"}},
       "KOYOMI_CLOCK must be a date and time YYYY-MM-DDTHH:MM:SS: 1991-13-01T00:00:00"},
      {{{"KOYOMI_INPUT", "@" + dir.file("missing.txt")}},
       "KOYOMI_INPUT cannot read " + dir.file("missing.txt") + ": No such file or directory"},
      {{{"KOYOMI_INPUT", "@" + dir.path()}},
       "KOYOMI_INPUT cannot read " + dir.path() + ": Is a directory"},
      {{{"KOYOMI_INPUT", "@"}}, "KOYOMI_INPUT cannot read : No such file or directory"},
      {{{"KOYOMI_AMBIGUOUS", "half"}}, "KOYOMI_AMBIGUOUS must be narrow, wide or ascii: half"},
      {{{"KOYOMI_TEXT", "utf8"}}, "KOYOMI_TEXT must be auto, sjis or utf-8: utf8"},
      {{{"KOYOMI_HOLIDAYS", "Law"}}, "KOYOMI_HOLIDAYS must be law or fixed: Law"},
      {{{"KOYOMI_HOLIDAYS", "1991"}}, "KOYOMI_HOLIDAYS must be law or fixed: 1991"},
      {{{"KOYOMI_SCALE", "0"}}, "KOYOMI_SCALE must be a whole number from 1 to 8: 0"},
      {{{"KOYOMI_SCALE", "9"}}, "KOYOMI_SCALE must be a whole number from 1 to 8: 9"},
      {{{"KOYOMI_SCALE", "1.5"}}, "KOYOMI_SCALE must be a whole number from 1 to 8: 1.5"},
      {{{"KOYOMI_SCALE", "-2"}}, "KOYOMI_SCALE must be a whole number from 1 to 8: -2"},
      {{{"KOYOMI_ASPECT", "16:9"}}, "KOYOMI_ASPECT must be square or 4:3: 16:9"},
      {{{"KOYOMI_ASPECT", "4/3"}}, "KOYOMI_ASPECT must be square or 4:3: 4/3"},
      {{{"KOYOMI_SCREEN", dir.file("no/screen.txt")}},
       "KOYOMI_SCREEN cannot write " + dir.file("no/screen.txt") + ": No such file or directory"},
      {{{"KOYOMI_SCREEN", dir.path()}},
       "KOYOMI_SCREEN cannot write " + dir.path() + ": Is a directory"},
      {{{"KOYOMI_TRACE", dir.file("input.txt/trace.txt")}},
       "KOYOMI_TRACE cannot write " + dir.file("input.txt/trace.txt") + ": Not a directory"},
  };
  for (const BadSetting& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(problem_of(c.environment), c.message);
  }
  EXPECT_EQ(dir.read("input.txt"), "esc");
}

// The accepted names come from the caller's table, so "window", refused above with two names, is
// valid with these three. The list in the message has commas and an "or" before the last name; a
// single name stands alone.
TEST(HostSettingsTest, TheHostMustBeOneTheTableNames) {
  const std::string_view three[] = {"headless", "terminal", "window"};
  EXPECT_EQ(std::get<HostSettings>(read({{"KOYOMI_HOST", "window"}}, three)).host, "window");
  const std::string_view one[] = {"headless"};
  // The spans only refer to the arrays above, so those have to live as long as the loop runs.
  const std::pair<std::span<const std::string_view>, std::string> cases[] = {
      {three, "KOYOMI_HOST must be headless, terminal or window: desk"},
      {one, "KOYOMI_HOST must be headless: desk"},
  };
  for (const auto& [names, message] : cases) {
    SCOPED_TRACE(message);
    auto result = read({{"KOYOMI_HOST", "desk"}}, names);
    // Stops here if settings came back, as std::get would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), message);
  }
}

// The paths are checked while the settings are read, but the check must leave no trace: a new file
// is not created and an existing one is not emptied.
TEST(HostSettingsTest, OutputPathsMayBeNewOrExistingFilesAndAreNotCreated) {
  testing_support::ScratchDir dir;
  dir.write("old-trace.txt", "earlier run\n");
  const HostSettings s = settings_of(
      {{"KOYOMI_SCREEN", dir.file("screen.txt")}, {"KOYOMI_TRACE", dir.file("old-trace.txt")}});
  EXPECT_EQ(s.screen_path, dir.file("screen.txt"));
  EXPECT_FALSE(dir.exists("screen.txt"));
  EXPECT_EQ(dir.read("old-trace.txt"), "earlier run\n");
}

// The variables read once answer as getenv does: a name that begins another one set before it,
// an empty value, a missing name, the bare prefix and a name that is no setting's.
TEST(KoyomiVariablesTest, AnswerAsGetenv) {
  ::setenv("KOYOMI_TEST_AB", "two", 1);
  ::setenv("KOYOMI_TEST_A", "one", 1);
  ::setenv("KOYOMI_TEST_EMPTY", "", 1);
  ::unsetenv("KOYOMI_TEST_MISSING");
  // Built after the variables are set, because it reads them once. It also has to fetch environ
  // this late, since setenv may move the array.
  const KoyomiVariables variables(environ);
  for (const char* name : {"KOYOMI_TEST_A", "KOYOMI_TEST_AB", "KOYOMI_TEST", "KOYOMI_TEST_EMPTY",
                           "KOYOMI_TEST_MISSING", "KOYOMI_", "KOYOMI", "PATH"}) {
    SCOPED_TRACE(name);
    const char* expected = std::getenv(name);
    const char* got = variables(name);
    // Null and empty are different answers, for a missing name and an empty value, so they are
    // compared before the texts. PATH lacks the prefix and must still give what getenv gives.
    ASSERT_EQ(got == nullptr, expected == nullptr);
    if (expected != nullptr) {
      EXPECT_STREQ(got, expected);
    }
  }
  // Variables belong to the whole process, so they are removed before other tests run in it.
  for (const char* name : {"KOYOMI_TEST_AB", "KOYOMI_TEST_A", "KOYOMI_TEST_EMPTY"})
    ::unsetenv(name);
}

// An environment array can hold the same name twice. The two values differ, so 30 shows that the
// entry nearer the front was taken; the null at the end is what marks the end of the array.
TEST(KoyomiVariablesTest, TheFirstOfTwoEntriesOfANameWins) {
  char other[] = "OTHER=1", first[] = "KOYOMI_ROWS=30", second[] = "KOYOMI_ROWS=20";
  char* environment[] = {other, first, second, nullptr};
  // The temporary object lives until the comparison is done, so the pointer it returns can still
  // be read there.
  EXPECT_STREQ(KoyomiVariables(environment)("KOYOMI_ROWS"), "30");
}

}  // namespace
}  // namespace host
