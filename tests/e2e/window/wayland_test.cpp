// The window host on Wayland: SDL's Wayland driver under Weston, whose X11 backend shows its
// output in a window of a private Xvfb server and takes the keys xdotool sends there. (Weston's
// headless backend offers no seat, and SDL's Wayland driver does not start without one.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "e2e/launcher_run.h"
#include "support/test_support.h"
#include "x_session.h"

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_e2e {
namespace {

// Pixels of the menu's blue (PC-98 palette entry 0) on the X server's screen.
int menu_blue_pixels(const XServer& server) {
  Display* display = static_cast<Display*>(server.display());
  XWindowAttributes root;
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, root.width, root.height,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  int count = 0;
  for (int y = 0; y < root.height; y += 4) {
    for (int x = 0; x < root.width; x += 4)
      count += (XGetPixel(image, x, y) & 0xFFFFFF) == 0x222266;
  }
  XDestroyImage(image);
  return count;
}

TEST(WaylandTest, TheWindowOpensTakesAKeyAndClosesCleanly) {
  XServer server;
  if (!server.problem().empty()) GTEST_SKIP() << server.problem();
  if (std::system("command -v weston >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1")) {
    GTEST_SKIP() << "needs weston and xdotool";
  }
  launcher_e2e::LauncherScratch scratch;
  testing_support::ScratchDir runtime;  // Weston's XDG_RUNTIME_DIR, private to the test
  chmod(runtime.path().c_str(), 0700);
  const std::string socket = "koyomi-test";
  const pid_t weston = fork();
  if (weston == 0) {
    setenv("DISPLAY", server.display_name().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    execlp("weston", "weston", "--backend=x11-backend.so", ("--socket=" + socket).c_str(),
           "--idle-time=0", "--width=1400", "--height=900", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!runtime.exists(socket) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(runtime.exists(socket)) << "Weston did not start";
  Launcher launcher(server, scratch.dir().path(), {scratch.dir().file("menu.cfg")},
                    {{"WAYLAND_DISPLAY", socket},
                     {"XDG_RUNTIME_DIR", runtime.path()},
                     {"SDL_VIDEODRIVER", "wayland"}});
  // The menu shows in Weston's output window, at scale 2 some 64000 pixels of its blue.
  while (menu_blue_pixels(server) < 10000 && std::chrono::steady_clock::now() < deadline + 10s) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GE(menu_blue_pixels(server), 10000) << launcher.stderr_text();
  std::system(("DISPLAY=" + server.display_name() + " xdotool key Escape").c_str());
  EXPECT_EQ(launcher.wait_exit(10s), 1) << launcher.stderr_text();
  EXPECT_EQ(scratch.dir().read("menu_lt.ini"), "1\r\n");
  // Only the decoration library's own notes, no line of ours.
  EXPECT_EQ(launcher.stderr_text().find("koyomi"), std::string::npos) << launcher.stderr_text();
  kill(weston, SIGTERM);
  waitpid(weston, nullptr, 0);
}

}  // namespace
}  // namespace window_e2e
