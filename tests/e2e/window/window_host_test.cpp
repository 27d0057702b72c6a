// The window host on a virtual X display, driven as a person would: keys and clicks from
// xdotool, the window's pixels compared with the headless picture of the same state, and the
// exit code and files after Enter, ESC, a click and closing the window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "e2e/launcher_run.h"
#include "host/pixel/png_file.h"
#include "x_session.h"

namespace window_e2e {
namespace {

using host::pixel::Image;
using launcher_e2e::LauncherScratch;

constexpr int kScale = 2;  // the default

bool xdotool_available() {
  return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The part of `picture` from (x, y), `width` x `height` pixels.
Image cropped(const Image& picture, int x, int y, int width, int height) {
  Image part(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      part.at(column, row) = picture.at(x + column, y + row);
    }
  }
  return part;
}

struct Size {
  int width;
  int height;
};

class WindowHostTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.problem().empty()) GTEST_SKIP() << server_.problem();
    if (!xdotool_available()) GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
  }

  std::unique_ptr<Launcher> launch(const std::string& machine, Environment env = {}) {
    env.emplace("KOYOMI_MACHINE", machine);
    env.emplace("KOYOMI_CLOCK", "1991-05-06T10:00:00");
    return std::make_unique<Launcher>(server_, scratch_.dir().path(),
                                      std::vector<std::string>{scratch_.dir().file("menu.cfg")},
                                      env);
  }

  // The headless picture after `script` with the clock standing at 10:00 and `seconds`.
  const Image& reference(const std::string& machine, const std::string& script, int seconds) {
    const std::string key = machine + "|" + script + "|" + std::to_string(seconds);
    auto found = references_.find(key);
    if (found != references_.end()) return found->second;
    std::remove(reference_.dir().file("menu_lt.ini").c_str());  // each run starts on slot 1
    char clock[32];
    std::snprintf(clock, sizeof clock, "1991-05-06T10:00:%02d", seconds);
    reference_.run(machine, 25, script + " snap:" + reference_.dir().file("reference.png"),
                   {{"KOYOMI_CLOCK", clock}});
    Image image = host::pixel::read_png(reference_.dir().file("reference.png")).value_or(Image{});
    return references_.emplace(key, std::move(image)).first->second;
  }

  // Waits until the window, scaled down, is the headless picture after `script` at the second
  // the window's clock shows (it runs from the launch).
  void expect_shows(const Window& window, const Launcher& launcher, const std::string& machine,
                    const std::string& script, bool four_by_three = false) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
      const Image pixels = window.pixels();
      const auto shown =
          four_by_three ? mapped_down(pixels, 640, 400) : scaled_down(pixels, kScale);
      if (shown && shows_reference(*shown, launcher, machine, script)) return;
      last = shown ? std::to_string(shown->width) + " x " + std::to_string(shown->height)
                   : "not scaled by " + std::to_string(kScale);
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window (" << last << ") never showed the picture after \"" << script
                  << "\"";
  }

  // Waits until the window is `width` x `height` and shows the menu's picture at `scale`,
  // centred, with nothing but black around it. The pointer is moved to the window's middle,
  // which is the picture's whatever the scale.
  void expect_centred(const Window& window, const Launcher& launcher, Size size, int scale) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    const int x = (size.width - 640 * scale) / 2, y = (size.height - 400 * scale) / 2;
    std::string last;
    bool pointed = false;
    while (std::chrono::steady_clock::now() < deadline) {
      const Image pixels = window.pixels();
      last = std::to_string(pixels.width) + " x " + std::to_string(pixels.height);
      if (pixels.width == size.width && pixels.height == size.height && !pointed) {
        window.move_pointer(size.width / 2, size.height / 2);
        pointed = true;
      } else if (pixels.width == size.width && pixels.height == size.height) {
        Image surround = pixels;
        for (int row = 0; row < 400 * scale; ++row) {
          std::fill_n(surround.pixels.begin() + (y + row) * size.width + x, 640 * scale, 0u);
        }
        const bool black = std::all_of(surround.pixels.begin(), surround.pixels.end(),
                                       [](uint32_t p) { return p == 0; });
        const auto shown = scaled_down(cropped(pixels, x, y, 640 * scale, 400 * scale), scale);
        if (black && shown && shows_reference(*shown, launcher, "pc98", "mouse:320,200,0")) return;
        last += black ? ": the picture differs" : ": the surround is not black";
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window never showed the picture at scale " << scale << " in "
                  << size.width << " x " << size.height << " (" << last << ")";
  }

  // Whether `shown` is the headless picture after `script` at about the window clock's second.
  bool shows_reference(const Image& shown, const Launcher& launcher, const std::string& machine,
                       const std::string& script) {
    const int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - launcher.started())
                                             .count());
    for (int seconds = std::max(elapsed - 1, 0); seconds <= elapsed + 1; ++seconds) {
      const Image& expected = reference(machine, script, seconds);
      if (shown.width == expected.width && shown.pixels == expected.pixels) return true;
    }
    return false;
  }

  XServer server_;
  LauncherScratch scratch_;    // the window's run
  LauncherScratch reference_;  // the headless runs it is compared with
  std::map<std::string, Image> references_;
};

TEST_F(WindowHostTest, Pc98KeysMoveTheHighlightAndEnterChooses) {
  auto launcher = launch("pc98");
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  EXPECT_EQ(window->pixels().width, 1280);
  EXPECT_EQ(window->pixels().height, 800);
  expect_shows(*window, *launcher, "pc98", "");
  window->keys({"Down", "Down"});
  expect_shows(*window, *launcher, "pc98", "down down");
  window->keys({"Return"});
  EXPECT_EQ(launcher->wait_exit(), 0);
  EXPECT_EQ(scratch_.dir().read("menuwork.bat"), launcher_e2e::batch_for(3));
  EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "3\r\n");
  EXPECT_EQ(launcher->stderr_text(), "");
}

TEST_F(WindowHostTest, Pc98MouseIsTheHandCursorAndAClickChoosesTheSlotRow) {
  auto launcher = launch("pc98");
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  // Window pixel (400, 270) is emulated pixel (200, 135): slot 3's row band.
  window->move_pointer(400, 270);
  expect_shows(*window, *launcher, "pc98", "mouse:200,135,0");
  window->click();
  EXPECT_EQ(launcher->wait_exit(), 0);
  EXPECT_EQ(scratch_.dir().read("menuwork.bat"), launcher_e2e::batch_for(3));
  EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "3\r\n");
}

TEST_F(WindowHostTest, AtKeysMoveTheXorBoxAndEscCancels) {
  auto launcher = launch("at");
  const auto window = Window::find(server_, "Koyomi - PC/AT");
  ASSERT_TRUE(window) << launcher->stderr_text();
  window->move_pointer(400, 270);  // no mouse in AT mode: nothing changes
  window->keys({"Down"});
  expect_shows(*window, *launcher, "at", "down");
  EXPECT_EQ(window->pixels().height, 960);
  window->keys({"Escape"});
  EXPECT_EQ(launcher->wait_exit(), 1);
  EXPECT_FALSE(scratch_.dir().exists("menuwork.bat"));
  EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "2\r\n");
}

TEST_F(WindowHostTest, ClosingTheWindowCancels) {
  auto launcher = launch("pc98");
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  window->keys({"Down"});
  expect_shows(*window, *launcher, "pc98", "down");
  window->close();
  EXPECT_EQ(launcher->wait_exit(), 1);
  EXPECT_FALSE(scratch_.dir().exists("menuwork.bat"));
  EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "2\r\n");
  EXPECT_EQ(launcher->stderr_text(), "");
}

// Where neither the environment nor the runtime directory names a session bus, the window's
// start launches none: D-Bus would run the dbus-launch on PATH, which leaves a bus behind.
TEST_F(WindowHostTest, WhereNoSessionBusRunsNoneIsLaunched) {
  scratch_.dir().write("bin/dbus-launch", "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n");
  ASSERT_EQ(chmod(scratch_.dir().file("bin/dbus-launch").c_str(), 0755), 0);
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> saved_bus = bus ? std::optional<std::string>(bus) : std::nullopt;
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  auto launcher = launch("pc98", {{"PATH", scratch_.dir().file("bin") + ":" + std::getenv("PATH")},
                                  {"XDG_RUNTIME_DIR", scratch_.dir().file("bin")}});
  if (saved_bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved_bus->c_str(), 1);
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  expect_shows(*window, *launcher, "pc98", "");  // SDL's start is over
  window->keys({"Escape"});
  EXPECT_EQ(launcher->wait_exit(), 1);
  EXPECT_FALSE(scratch_.dir().exists("bin/dbus-launch.ran"));
}

// The window or its X connection going away is a hang-up: the menu cancelled with its files
// written, one line naming the display, and never Xlib's own end of the process.
TEST_F(WindowHostTest, AWindowSystemFaultCancelsAsAHangUp) {
  struct Case {
    const char* name;
    void (*fault)(XServer&, const Window&);
    const char* message;
  };
  const Case cases[] = {
      {"destroyed", [](XServer&, const Window& w) { w.destroy(); }, "the window "},
      {"client killed", [](XServer&, const Window& w) { w.kill_client(); }, "lost the connection"},
      {"server gone", [](XServer& s, const Window&) { s.stop(); }, "lost the connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XServer server;
    ASSERT_EQ(server.problem(), "");
    std::remove(scratch_.dir().file("menu_lt.ini").c_str());
    Launcher launcher(server, scratch_.dir().path(), {scratch_.dir().file("menu.cfg")},
                      {{"KOYOMI_CLOCK", "1991-05-06T10:00:00"}});
    const auto window = Window::find(server, "Koyomi - PC-98");
    ASSERT_TRUE(window) << launcher.stderr_text();
    window->keys({"Down"});
    expect_shows(*window, launcher, "pc98", "down");
    const std::string display = server.display_name();
    c.fault(server, *window);
    EXPECT_EQ(launcher.wait_exit(), 1);
    EXPECT_FALSE(scratch_.dir().exists("menuwork.bat"));
    EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "2\r\n");
    const std::string said = launcher.stderr_text();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_NE(said.find("display " + display + "\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  }
}

TEST_F(WindowHostTest, StretchedToFourByThreeEveryLineShowsItsEmulatedLine) {
  auto launcher = launch("pc98", {{"KOYOMI_ASPECT", "4:3"}, {"KOYOMI_SCALE", "1"}});
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  EXPECT_EQ(window->pixels().width, 640);
  EXPECT_EQ(window->pixels().height, 480);
  // Window pixel (200, 162) is emulated pixel (200, 135): the stretched mouse lands on slot 3.
  window->move_pointer(200, 162);
  expect_shows(*window, *launcher, "pc98", "mouse:200,135,0", true);
  window->click();
  EXPECT_EQ(launcher->wait_exit(), 0);
  EXPECT_EQ(scratch_.dir().read("menuwork.bat"), launcher_e2e::batch_for(3));
}

// Resized, the picture takes the largest whole scale that fits, centred on black; F11 and
// ALT+Enter fill the screen and come back; the first window fits the screen.
TEST_F(WindowHostTest, WholeScalesCentredOnBlackInAResizedOrFullScreenWindow) {
  if (!server_.start_window_manager()) GTEST_SKIP() << "no window manager (Debian package openbox)";
  auto launcher = launch("pc98", {{"KOYOMI_SCALE", "4"}});
  const auto window = Window::find(server_, "Koyomi - PC-98");
  ASSERT_TRUE(window) << launcher->stderr_text();
  expect_centred(*window, *launcher, {1920, 1200}, 3);  // at 4 it would not fit 2048 x 1536
  window->resize(960, 600);                             // 1.5 times the picture
  expect_centred(*window, *launcher, {960, 600}, 1);
  window->keys({"F11"});
  expect_centred(*window, *launcher, {2048, 1536}, 3);
  window->keys({"alt+Return"});
  expect_centred(*window, *launcher, {960, 600}, 1);
  window->keys({"Escape"});
  EXPECT_EQ(launcher->wait_exit(), 1);
  EXPECT_EQ(scratch_.dir().read("menu_lt.ini"), "1\r\n");
}

TEST(WindowHostDisplayTest, WithoutADisplayOneLineAndExitCodeTwo) {
  LauncherScratch scratch;
  struct Case {
    const char* display;
    const char* message_start;
  };
  for (const Case& c : {Case{"",
                             "koyomi: no display for a window: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set\n"},
                        Case{":9999", "koyomi: cannot open the display :9999: "}}) {
    SCOPED_TRACE(c.display);
    Environment env = sanitizer_environment();
    env.merge(
        Environment{{"KOYOMI_HOST", "window"}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}});
    const auto run =
        testing_support::run_koyomi({scratch.dir().file("menu.cfg")}, env, scratch.dir().path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.stderr_text.rfind(c.message_start, 0), 0u) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.find('\n'), run.stderr_text.size() - 1) << run.stderr_text;
    EXPECT_FALSE(scratch.dir().exists("menu_lt.ini"));
  }
}

}  // namespace
}  // namespace window_e2e
