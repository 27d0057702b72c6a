/*
 * Tests a run driven by a script instead of a keyboard, from the input events to the exit code and
 * the final screen dump. The fixture hands settings, a small program and a message stream to
 * run_headless_host; the program reaches its machine through current_machine() and ends by
 * throwing ProgramExit or by using up the script. The script reader, run_program and end_run are
 * also tested alone. Messages go to a stream in memory and files to a scratch directory, so both
 * can be compared exactly.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/common/run_end.h"
#include "host/common/screen_dump.h"
#include "platform/machine/machine.h"
#include "support/test_support.h"

namespace host {
namespace {

using platform::InputEvent;

// A FILE* that writes into memory, for the host's messages.
class MemoryStream {
 public:
  // open_memstream keeps the addresses of data_ and size_ and writes to them later, so an object
  // of this class must stay where it was built.
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryStream() {
    // Closing comes first because it can still write to the buffer; after that the buffer belongs
    // to the caller and has to be freed.
    std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string str() {
    // The stream brings data_ and size_ up to date only on a flush or a close, so without this the
    // string could be built from old values.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  // data_ and size_ are declared before file_ so that their initializers run before open_memstream
  // sets them; in the other order they would wipe out the buffer's address.
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

// The script tests also use the number of seconds as a label, to tell which event came back.
InputEvent tick(long seconds) {
  InputEvent event;
  event.kind = InputEvent::Kind::AdvanceClock;
  event.seconds = seconds;
  return event;
}

// A screen whose top-left cell shows `mark`.
platform::DisplayView marked_view(char mark) {
  platform::DisplayView view;
  view.rows = 20;
  view.cells.assign(80 * 20, platform::DisplayCell{});
  // Going through uint8_t keeps a char above 0x7F from being sign-extended into the 16-bit code.
  view.cells[0].code = static_cast<uint8_t>(mark);
  return view;
}

// Both snaps lie between the two ticks, so the second next_event() call has to write them before
// it returns tick(2). The script counts as exhausted only after a call has found nothing left, not
// when its last event is handed out.
TEST(ScriptInputTest, GivesTheEventsInOrderAndWritesSnapsWhenItReachesThem) {
  testing_support::ScratchDir dir;
  MemoryStream messages;
  ScriptInput input({tick(1), Snap{dir.file("a.txt")}, Snap{dir.file("b.txt")}, tick(2)},
                    messages.file());
  char mark = 'P';
  // Captures `mark` by reference, so each snap shows the screen of the moment it is taken. That is
  // why both files must hold Q and not P.
  input.set_view_source([&mark] { return marked_view(mark); });

  ASSERT_EQ(input.next_event()->seconds, 1);
  EXPECT_FALSE(dir.exists("a.txt")) << "a snap waits until the script reaches it";
  mark = 'Q';
  ASSERT_EQ(input.next_event()->seconds, 2);
  EXPECT_EQ(dir.read("a.txt"), screen_dump(marked_view('Q')));
  EXPECT_EQ(dir.read("b.txt"), screen_dump(marked_view('Q')));
  EXPECT_FALSE(input.exhausted());
  EXPECT_FALSE(input.next_event().has_value());
  EXPECT_TRUE(input.exhausted());
  EXPECT_FALSE(input.next_event().has_value());
  EXPECT_EQ(messages.str(), "");
}

// The directories in the path are not created, so the write fails. The same next_event() call must
// still go on to the tick behind the snap.
TEST(ScriptInputTest, ASnapThatCannotBeWrittenIsReportedAndTheScriptGoesOn) {
  testing_support::ScratchDir dir;
  MemoryStream messages;
  const std::string path = dir.file("missing/dir/snap.txt");
  ScriptInput input({Snap{path}, tick(7)}, messages.file());
  input.set_view_source([] { return marked_view('x'); });
  ASSERT_EQ(input.next_event()->seconds, 7);
  EXPECT_EQ(messages.str(),
            "koyomi: cannot write the screen to " + path + ": No such file or directory\n");
}

// A headless run of a stand-in program, in a scratch directory.
class HeadlessHostTest : public testing::Test {
 protected:
  HeadlessHostTest() {
    settings_.screen_path = dir_.file("screen.txt");
    settings_.machine.trace_path = dir_.file("trace.txt");
    // A fixed start makes the time predictable: after tick:5 the machine must read 10:00:05.
    settings_.machine.clock_start = platform::CivilTime{1991, 5, 6, 10, 0, 0};
  }
  int run(const ProgramEntry& program) {
    return run_headless_host(settings_, program, messages_.file());
  }

  testing_support::ScratchDir dir_;
  HostSettings settings_;
  MemoryStream messages_;
};

// Polls until the input runs out, as a program waiting for a key does.
void poll_forever() {
  // The loop has no exit of its own; it ends only when pump_input does not return, which the tests
  // expect once the script is used up.
  for (;;) platform::current_machine().pump_input();
}

// The token before the bad one is valid, yet nothing may happen: the whole script has to parse
// before the program starts or an output file is created.
TEST_F(HeadlessHostTest, ABadScriptRunsNothingAndWritesNothing) {
  settings_.input_script = "down sideways enter";
  bool ran = false;
  EXPECT_EQ(run([&ran] { ran = true; }), kExitBadSetting);
  EXPECT_FALSE(ran);
  EXPECT_EQ(messages_.str(), "koyomi: KOYOMI_INPUT token does not parse: sideways\n");
  EXPECT_FALSE(dir_.exists("screen.txt"));
  EXPECT_FALSE(dir_.exists("trace.txt"));
}

TEST_F(HeadlessHostTest, AUsedUpScriptEndsTheRunWithItsCodeAndTheScreen) {
  settings_.input_script = "down snap:" + dir_.file("snap.txt") + " tick:5";
  EXPECT_EQ(run(poll_forever), kExitInputExhausted);
  EXPECT_TRUE(dir_.exists("snap.txt"));
  const std::string screen = dir_.read("screen.txt");
  // For 25 rows the dump has 3 * 25 + 2 = 77 line ends, so a dump that was cut short would fail
  // here.
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 3 * 25 + 2);
  EXPECT_EQ(messages_.str(), "");
}

// The clock stands still because the settings give it a start, so the five seconds come from the
// script's tick alone.
TEST_F(HeadlessHostTest, TheProgramsExitCodeEndsTheRunAndTheScreenIsWritten) {
  settings_.input_script = "tick:5";
  EXPECT_EQ(run([] {
              platform::Machine& machine = platform::current_machine();
              EXPECT_TRUE(machine.options().clock_stands_still);
              machine.pump_input();
              EXPECT_EQ(machine.now(), (platform::CivilTime{1991, 5, 6, 10, 0, 5}));
              throw platform::ProgramExit{1};
            }),
            1);
  EXPECT_TRUE(dir_.exists("screen.txt"));
  EXPECT_EQ(messages_.str(), "");
}

TEST_F(HeadlessHostTest, WithoutAStartTheHostsClockRuns) {
  settings_.machine.clock_start.reset();
  EXPECT_EQ(run([] {
              EXPECT_FALSE(platform::current_machine().options().clock_stands_still);
              throw platform::ProgramExit{0};
            }),
            0);
}

// The codes differ so that their source is clear: 42 can only come from ProgramExit and 9 only
// from the last argument, the code for exhausted input. The second call reuses the machine, whose
// script is empty from the start.
TEST(RunProgramTest, TheRunEndsWithTheExitCodeOrTheExhaustedCode) {
  ScriptInput input({}, stderr);
  platform::Machine machine({}, input);
  EXPECT_EQ(run_program(
                machine,
                [&machine] {
                  EXPECT_EQ(&platform::current_machine(), &machine);
                  throw platform::ProgramExit{42};
                },
                3),
            42);
  EXPECT_EQ(run_program(machine, poll_forever, 9), 9);
}

// Writes nothing: records the paths it was asked for, and fails with `why` when set.
class RecordingScreens final : public ScreenWriter {
 public:
  explicit RecordingScreens(std::optional<std::string> why = std::nullopt) : why_(std::move(why)) {}
  // An empty result means success and a text says why the write failed. The path is recorded in
  // both cases.
  std::optional<std::string> write(const platform::DisplayView&,
                                   const std::string& path) const override {
    paths.push_back(path);
    return why_;
  }
  // Mutable because write() is const in the interface, yet has to record its calls.
  mutable std::vector<std::string> paths;

 private:
  std::optional<std::string> why_;
};

// Every host ends its run here: the code comes back whatever the dump does, the dump is written
// once when a path is set, and a dump that fails is one line.
TEST(EndRunTest, TheCodeComesBackAndTheScreenIsWrittenOnceWhenAsked) {
  struct Case {
    std::string screen_path;
    std::optional<std::string> why;
    std::vector<std::string> written;
    std::string messages;
  };
  // In the second row the writer would fail, but with no path it must not be called, so no message
  // appears either.
  const Case cases[] = {
      {"", std::nullopt, {}, ""},
      {"", "disk full", {}, ""},
      {"screen.txt", std::nullopt, {"screen.txt"}, ""},
      {"screen.png",
       "disk full",
       {"screen.png"},
       "koyomi: cannot write the screen to screen.png: disk full\n"},
  };
  ScriptInput input({}, stderr);
  const platform::Machine machine({}, input);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen_path + " " + c.why.value_or("written"));
    // A new stream and a new writer for each case keep the paths and messages of one row out of
    // the next.
    MemoryStream messages;
    const RecordingScreens screens(c.why);
    EXPECT_EQ(end_run(machine, 3, false, c.screen_path, screens, messages.file()), 3);
    EXPECT_EQ(screens.paths, c.written);
    EXPECT_EQ(messages.str(), c.messages);
  }
}

}  // namespace
}  // namespace host
