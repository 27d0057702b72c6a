// The desk in one window (KOYOMI_HOST=window koyomi-batch), under Xvfb with a window manager:
// a chosen entry's output and PAUSE in the window in the machine's glyphs and colours, a key
// typed in the window ending the pause, the menu back in the same window, and closing the
// window hanging up the running program.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

#include "host/pixel/bitmap_font.h"
#include "host/pixel/png_file.h"
#include "host/pixel/renderer.h"
#include "support/test_support.h"
#include "x_session.h"

namespace window_e2e {
namespace {

using host::pixel::Image;

constexpr int kScale = 2;

using testing_support::process_running;

// Entry 1 prints a line from the interpreter and one in red from a host program, then pauses;
// entry 2 says it runs and sleeps, its pid in a file; entry 3 prints the TERM its programs get.
constexpr const char* kDefinition =
    "#01\r\n Lines\r\necho ALPHA LINE\r\nprintf '\\033[31mBETA LINE\\033[0m\\n'\r\npause\r\n"
    "#02\r\n Sleeper\r\necho SLEEPING\r\nsh sleeper.sh\r\n"
    "#03\r\n Terminal\r\nsh -c 'echo TERM=$TERM'\r\npause\r\n";
constexpr const char* kDesk =
    "@echo off\r\n:again\r\nkoyomi menu.cfg\r\nif errorlevel 1 goto end\r\nmenuwork\r\n:end\r\n";

class WindowDeskTest : public testing::Test {
 protected:
  void SetUp() override {
#ifndef KOYOMI_WINDOW_DESK
    GTEST_SKIP() << "the window desk is not built (libvterm-dev)";
#endif
    if (!server_.problem().empty()) GTEST_SKIP() << server_.problem();
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    if (!server_.start_window_manager()) GTEST_SKIP() << "no window manager (openbox)";
    dir_.write("menu.def", kDefinition);
    dir_.write("menu.cfg",
               "Desk\r\nC:\\\r\n" + dir_.path() + "\r\nmenu\r\n" + dir_.file("menu.def") + "\r\n");
    dir_.write("menu.bat", kDesk);
    dir_.write("sleeper.sh", "echo $$ > sleeper.pid\nexec sleep 60\n");
    auto font = host::pixel::BitmapFont::load(host::pixel::kDefaultFontPath);
    ASSERT_TRUE(std::holds_alternative<host::pixel::BitmapFont>(font));
    font_ = std::make_unique<host::pixel::BitmapFont>(std::move(std::get<0>(font)));
  }

  std::unique_ptr<Launcher> start_desk(const std::string& batch_file = "menu.bat") {
    return std::make_unique<Launcher>(server_, dir_.path(), std::vector<std::string>{batch_file},
                                      Environment{{"KOYOMI_CLOCK", "1991-05-06T10:00:00"},
                                                  {"KOYOMI_DRIVE_C", dir_.path()},
                                                  {"PATH", "/usr/bin:/bin"},
                                                  {"TERM", "vt52"}},  // another terminal's
                                      KOYOMI_BATCH_BINARY);
  }

  // The picture of `text` at the start of a text row, in PC-98 text colour `colour`, as the
  // launcher's renderer draws it: its cells only, so that the cursor after it is no part of it.
  Image row_picture(const std::string& text, uint8_t colour) const {
    platform::DisplayView view;
    view.palette = platform::Palette::pc98_digital();
    view.cells.resize(80 * 25);
    for (size_t i = 0; i < text.size(); ++i) {
      view.cells[i].code = static_cast<uint8_t>(text[i]);
      view.cells[i].fg = colour;
    }
    const Image screen = host::pixel::Renderer(*font_).render(view);
    const int width = static_cast<int>(text.size()) * 8;
    Image row(width, 16);
    for (int y = 0; y < 16; ++y) {
      std::copy_n(screen.pixels.begin() + y * 640, width, row.pixels.begin() + y * width);
    }
    return row;
  }

  // The text row of the window's picture that shows `expected`; -1 when none does.
  static int row_showing(const Image& shown, const Image& expected) {
    for (int row = 0; row < 25; ++row) {
      bool same = true;
      for (int y = 0; same && y < 16; ++y) {
        const auto line = expected.pixels.begin() + y * expected.width;
        same = std::equal(line, line + expected.width,
                          shown.pixels.begin() + (row * 16 + y) * shown.width);
      }
      if (same) return row;
    }
    return -1;
  }

  // Waits until the window, at scale 2, shows the rows in order, one under the other.
  void expect_rows(const Window& window, const std::vector<Image>& rows) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto shown = scaled_down(window.pixels(), kScale);
      if (shown && shown->width == 640 && shown->height == 400) {
        const int first = row_showing(*shown, rows[0]);
        bool all = first >= 0;
        for (size_t i = 1; all && i < rows.size(); ++i) {
          all = row_showing(*shown, rows[i]) == first + static_cast<int>(i);
        }
        if (all) return;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window never showed the rows";
  }

  // Waits until the window shows the menu with slot `slot`'s row in the highlight's yellow.
  void expect_menu_highlighting(const Window& window, int slot) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto shown = scaled_down(window.pixels(), kScale);
      // Slot n's bar runs along text row 2n + 2 to column 53 (the test menu's layout).
      if (shown && shown->height == 400 && shown->at(0, 0) == 0x222266 &&
          shown->at(400, (2 * slot + 2) * 16 + 8) == 0xFFFF00) {
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window never showed the menu with slot " << slot << " highlighted";
  }

  XServer server_;
  // The sleeper's pid once its line is whole in sleeper.pid (the shell's redirection makes the
  // file before echo writes it); 0 when it never comes.
  pid_t sleeper_pid() const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const std::string line = dir_.exists("sleeper.pid") ? dir_.read("sleeper.pid") : "";
      if (!line.empty() && line.back() == '\n') return std::stoi(line);
      if (std::chrono::steady_clock::now() >= deadline) return 0;
      std::this_thread::sleep_for(20ms);
    }
  }

  testing_support::ScratchDir dir_;
  std::unique_ptr<host::pixel::BitmapFont> font_;
};

TEST_F(WindowDeskTest, AChosenEntryRunsInTheWindowAndTheMenuComesBackInIt) {
  auto desk = start_desk();
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << desk->stderr_text();
  expect_menu_highlighting(*window, 1);
  window->keys({"Return"});
  // White from the interpreter, red (ANSI 31, the PC-98's red) from the host program.
  expect_rows(*window, {row_picture("ALPHA LINE", 7), row_picture("BETA LINE", 2),
                        row_picture("Press any key to continue . . .", 7)});
  window->keys({"space"});
  // The same window (its id, whose pixels are read) shows the menu again.
  expect_menu_highlighting(*window, 1);
  window->keys({"Down", "Escape"});
  EXPECT_EQ(desk->wait_exit(), 1);
  EXPECT_EQ(dir_.read("menu_lt.ini"), "2\r\n");
  EXPECT_EQ(desk->stderr_text(), "");  // the terminal that started the desk: untouched
}

// Each program after the menu finds the window's terminal as the first did: a fresh screen, its
// output from the top, nothing of an earlier program's left on it, and a TERM that names the
// terminal it is on, not the one the desk started from.
// The pointer is hidden over the menu, whose own mouse cursor stands for it, and shown again over
// the programs' terminal.
TEST_F(WindowDeskTest, ThePointerIsHiddenOverTheMenuOnlyNotOverThePrograms) {
  auto desk = start_desk();
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << desk->stderr_text();
  expect_menu_highlighting(*window, 1);
  window->move_pointer(kScale * 320, kScale * 200);
  const auto pointer_becomes = [&window](bool shown) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (window->pointer_shown() != shown && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    return window->pointer_shown() == shown;
  };
  EXPECT_TRUE(pointer_becomes(false)) << "the pointer shows over the menu";
  window->keys({"Return"});
  expect_rows(*window, {row_picture("ALPHA LINE", 7), row_picture("BETA LINE", 2),
                        row_picture("Press any key to continue . . .", 7)});
  EXPECT_TRUE(pointer_becomes(true)) << "the pointer stays hidden over the programs' terminal";
  window->keys({"space"});
  expect_menu_highlighting(*window, 1);
  EXPECT_TRUE(pointer_becomes(false)) << "the pointer shows over the menu come back";
  window->keys({"Escape"});
  EXPECT_EQ(desk->wait_exit(), 1);
}

TEST_F(WindowDeskTest, AProgramAfterTheMenuStartsOnAFreshScreenOfTheWindowsOwnTerminal) {
  auto desk = start_desk();
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << desk->stderr_text();
  expect_menu_highlighting(*window, 1);
  window->keys({"Return"});
  expect_rows(*window, {row_picture("ALPHA LINE", 7)});
  expect_rows(*window, {row_picture("Press any key to continue . . .", 7)});
  window->keys({"space"});
  expect_menu_highlighting(*window, 1);
  window->keys({"Down", "Down", "Return"});
  expect_rows(*window,
              {row_picture("TERM=xterm", 7), row_picture("Press any key to continue . . .", 7)});
  const auto shown = scaled_down(window->pixels(), kScale);
  ASSERT_TRUE(shown);
  EXPECT_EQ(row_showing(*shown, row_picture("TERM=xterm", 7)), 0);
  EXPECT_EQ(row_showing(*shown, row_picture("ALPHA LINE", 7)), -1)
      << "the earlier program's output is still on the screen";
  window->keys({"space"});
  expect_menu_highlighting(*window, 3);
  window->keys({"Escape"});
  EXPECT_EQ(desk->wait_exit(), 1);
}

TEST_F(WindowDeskTest, ClosingTheWindowHangsUpTheRunningProgramAndEndsTheJob) {
  auto desk = start_desk();
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << desk->stderr_text();
  expect_menu_highlighting(*window, 1);
  window->keys({"Down", "Return"});
  expect_rows(*window, {row_picture("SLEEPING", 7)});
  const pid_t sleeper = sleeper_pid();
  ASSERT_GT(sleeper, 0);
  ASSERT_TRUE(process_running(sleeper));
  window->close();
  EXPECT_EQ(desk->wait_exit(30000ms), 129);
  // Hung up: the signal is sent before the desk ends, but the program may take a moment after
  // it to go, and on a loaded machine a good many moments: the bound only keeps a lost hang-up
  // from waiting for the sleeper's whole minute.
  const auto gone_by = std::chrono::steady_clock::now() + 30000ms;
  while (process_running(sleeper) && std::chrono::steady_clock::now() < gone_by) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_FALSE(process_running(sleeper)) << "the running program was not hung up";
  EXPECT_EQ(desk->stderr_text(), "");
}

// The runner's own key wait is on the window's terminal too: closing the window hangs it up at
// once, and the job ends there, not by the desk giving up on it (which says so).
TEST_F(WindowDeskTest, ClosingTheWindowDuringPauseEndsTheJob) {
  auto desk = start_desk();
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << desk->stderr_text();
  expect_menu_highlighting(*window, 1);
  window->keys({"Return"});
  expect_rows(*window, {row_picture("Press any key to continue . . .", 7)});
  window->close();
  EXPECT_EQ(desk->wait_exit(30000ms), 129);
  EXPECT_EQ(desk->stderr_text(), "");
}

// The launcher runs in the desk's own process, yet its settings are the job's: what SET gave
// them before "koyomi" (the other machine, a dump at its end) wins over the environment the desk
// started with, and the launcher's exit code reaches the job.
TEST_F(WindowDeskTest, TheLauncherTakesItsSettingsFromTheJobsEnvironment) {
  dir_.write("settings.bat",
             "@echo off\r\nset KOYOMI_MACHINE=at\r\nset KOYOMI_SCREEN=" + dir_.file("shot.txt") +
                 "\r\nkoyomi menu.cfg\r\nif errorlevel 1 echo ENDED> ended.txt\r\n");
  auto desk = start_desk("settings.bat");
  const auto window = Window::find(server_, "Koyomi - PC/AT");
  ASSERT_TRUE(window) << "the launcher did not take the job's KOYOMI_MACHINE; "
                      << desk->stderr_text();
  window->keys({"Escape"});
  // The job ends with the errorlevel ESC left, which ECHO does not change.
  EXPECT_EQ(desk->wait_exit(), 1) << desk->stderr_text();
  EXPECT_TRUE(dir_.exists("shot.txt")) << "the launcher did not take the job's KOYOMI_SCREEN";
  EXPECT_EQ(dir_.read("ended.txt"), "ENDED\n");
}

// The launcher's side pane (the calendar, the day in block digits and the clock: columns 54 to
// 77 of rows 1 to 23) in a 640 x 400 picture of its screen.
Image side_pane(const Image& screen) {
  constexpr int kLeft = 54 * 8, kTop = 16, kWidth = 24 * 8, kHeight = 23 * 16;
  Image pane(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pane.pixels[y * kWidth + x] = screen.at(kLeft + x, kTop + y);
  }
  return pane;
}

// The launcher in the desk's process keeps the local time of the job's TZ, as a child of the
// job would: not that of the TZ the desk was started with, and the C library's default zone
// when the job has no TZ. Its side pane is compared with that of the launcher run headless with
// the job's TZ, until the two show the same second.
TEST_F(WindowDeskTest, TheLaunchersClockFollowsTheJobsTimeZone) {
  struct Case {
    const char* name;
    std::optional<std::string> zone;  // the job's TZ
  };
  const Case cases[] = {
      {"a zone nine hours ahead", "UTC-9"},
      {"one five and a half hours behind", "XST5:30"},
      {"none: the C library's default zone", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("zone.bat",
               "@echo off\r\nset TZ=" + c.zone.value_or("") + "\r\nkoyomi menu.cfg\r\n");
    Launcher desk(server_, dir_.path(), {"zone.bat"},
                  {{"TZ", "UTC+3"}, {"KOYOMI_DRIVE_C", dir_.path()}, {"PATH", "/usr/bin:/bin"}},
                  KOYOMI_BATCH_BINARY);
    const auto window = Window::find(server_, "Koyomi - PC-98");
    ASSERT_TRUE(window) << desk.stderr_text();
    expect_menu_highlighting(*window, 1);
    std::vector<std::string> child{"-u", "TZ"};
    if (c.zone) child.push_back("TZ=" + *c.zone);
    child.insert(child.end(), {KOYOMI_BINARY, "menu.cfg"});
    const std::string reference = dir_.file("child.png");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool same = false;
    while (!same && std::chrono::steady_clock::now() < deadline) {
      const auto shown = scaled_down(window->pixels(), kScale);
      testing_support::run_binary("/usr/bin/env", child,
                                  {{"KOYOMI_HOST", "headless"},
                                   {"KOYOMI_DRIVE_C", dir_.path()},
                                   {"KOYOMI_SCREEN", reference}},
                                  dir_.path());
      const auto expected = host::pixel::read_png(reference);
      ASSERT_TRUE(expected && expected->width == 640) << "the headless launcher drew no picture";
      same =
          shown && shown->width == 640 && side_pane(*shown).pixels == side_pane(*expected).pixels;
    }
    EXPECT_TRUE(same) << "the launcher in the window never showed the time the job's child shows";
    window->keys({"Escape"});
    EXPECT_EQ(desk.wait_exit(), 1) << desk.stderr_text();
  }
}

// Ctrl+C typed in the window does what it does on a terminal: it interrupts the runner's own
// key wait, and signals a running program (whose end the runner then notices); either way the
// runner asks, and the answer decides whether the job goes on.
TEST_F(WindowDeskTest, CtrlCInTheWindowAsksWhetherToEndTheJob) {
  struct Case {
    const char* name;
    const char* waiting;  // the batch file's line that waits
    const char* answer;   // the key typed to the question
    bool goes_on;
    const char* last_screen;
  };
  const Case cases[] = {
      {"the runner's own PAUSE, ended", "pause", "y", false,
       "WAITING\nPress any key to continue . . .\nTerminate batch job (Y/N)? Y\n"},
      {"a running program, the job going on", "sh sleeper.sh", "n", true,
       "WAITING\n^CTerminate batch job (Y/N)? N\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.file("on.txt"));
    std::filesystem::remove(dir_.file("sleeper.pid"));
    dir_.write("ctrlc.bat", std::string("@echo off\r\necho WAITING\r\n") + c.waiting +
                                "\r\necho GOES ON> on.txt\r\n");
    auto desk = start_desk("ctrlc.bat");
    const auto window = Window::find(server_, "Koyomi");
    ASSERT_TRUE(window) << desk->stderr_text();
    expect_rows(*window, {row_picture("WAITING", 7)});
    const bool program = std::string(c.waiting) != "pause";
    pid_t sleeper = 0;
    if (program) {
      sleeper = sleeper_pid();
      ASSERT_GT(sleeper, 0);
    } else {
      expect_rows(*window, {row_picture("Press any key to continue . . .", 7)});
    }
    window->keys({"ctrl+c"});
    expect_rows(*window,
                {row_picture(
                    program ? "^CTerminate batch job (Y/N)? " : "Terminate batch job (Y/N)? ", 7)});
    if (program) {
      EXPECT_FALSE(process_running(sleeper)) << "the program was not interrupted";
    }
    window->keys({c.answer});
    ASSERT_TRUE(desk->wait_exit().has_value()) << "the job did not end";
    EXPECT_EQ(dir_.exists("on.txt"), c.goes_on);
    // The job ended away from the menu: its last screen, as text, where the desk started.
    EXPECT_EQ(desk->stderr_text(), c.last_screen);
  }
}

// A job that ends away from the menu leaves its last screen, a launcher's or the runner's
// message among it, as text on the standard error the desk started with, as it stays on a
// terminal, and not only in the window that closes with it; a job that ends at the menu, whose
// run began on a fresh screen, leaves nothing there.
TEST_F(WindowDeskTest, AJobThatEndsAwayFromTheMenuLeavesItsLastScreenWhereTheDeskStarted) {
  struct Case {
    const char* name;
    const char* batch;  // after "@echo off"
    bool menu;          // it shows the menu, which ESC leaves
    std::string last_screen;
    bool whole;  // the whole of it, else how it begins (the launcher's line, wrapped at 80)
  };
  const Case cases[] = {
      {"the runner's message", "echo BEFORE\r\ngoto nowhere\r\n", false,
       "BEFORE\nLabel not found\n", true},
      {"the launcher's, on the screen its run began", "echo BEFORE\r\nkoyomi none.cfg\r\n", false,
       "koyomi: ERR cfg read: cannot read the configuration file none.cfg: ", false},
      {"none, at the menu", "echo BEFORE\r\nkoyomi menu.cfg\r\n", true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("last.bat", std::string("@echo off\r\n") + c.batch);
    auto desk = start_desk("last.bat");
    if (c.menu) {
      const auto window = Window::find(server_, "Koyomi - PC-98");
      ASSERT_TRUE(window) << desk->stderr_text();
      expect_menu_highlighting(*window, 1);
      window->keys({"Escape"});
    }
    ASSERT_TRUE(desk->wait_exit().has_value()) << "the job did not end";
    const std::string text = desk->stderr_text();
    EXPECT_EQ(c.whole ? text : text.substr(0, c.last_screen.size()), c.last_screen) << text;
  }
}

}  // namespace
}  // namespace window_e2e
