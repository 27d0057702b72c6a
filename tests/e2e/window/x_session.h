// The window host on a virtual X display for its end-to-end tests: a private Xvfb server, the
// launcher started on it in the background, its window found by title, keys and clicks sent
// with xdotool, the window's pixels read back, and the window closed as a window manager would
// close it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/pixel/image.h"
#include "support/x_server.h"

namespace window_e2e {

using namespace std::chrono_literals;
using Environment = std::map<std::string, std::string>;

// The environment a window host's run adds: the leak sanitizer told of the window system
// library's own leaks (sdl_leaks.supp), for sanitizer builds.
Environment sanitizer_environment();

// How long a test waits for what it checks before it fails: long enough for a window's start on a
// loaded two-core machine; a passing test waits only as long as the thing takes.
constexpr std::chrono::milliseconds kPatience = 20s;

// A private X server (testing_support::XServer) and the test's own connection to it.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server runs; else why it does not (the tests skip with it).
  const std::string& problem() const { return problem_; }
  const std::string& display_name() const { return server_.display(); }
  void* display() const { return display_; }  // the test's own connection (Display*)
  // Stops the server, the test's own connection closed first.
  void stop();
  // Starts a window manager (openbox) on it; false when there is none to start.
  bool start_window_manager();

 private:
  testing_support::XServer server_;
  pid_t manager_pid_ = -1;
  void* display_ = nullptr;
  std::string problem_;
};

// The launcher running in the background in `cwd`.
class Launcher {
 public:
  Launcher(const XServer& server, const std::string& cwd, const std::vector<std::string>& args,
           const Environment& env, const std::string& program = KOYOMI_BINARY);
  ~Launcher();  // kills it if it still runs
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // The exit code once it has ended; nothing after `timeout` (-1: it did not exit normally).
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kPatience);
  std::string stderr_text() const;
  std::chrono::steady_clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string err_path_;
  std::optional<int> code_;
  std::chrono::steady_clock::time_point started_;
};

class Window {
 public:
  // Waits for the launcher's window with this title to be shown.
  static std::optional<Window> find(const XServer& server, const std::string& title,
                                    std::chrono::milliseconds timeout = kPatience);

  // The window's pixels as the X server holds them.
  host::pixel::Image pixels() const;
  // Its inner size, as the window manager left it.
  std::pair<int, int> size() const;
  void resize(int width, int height) const;
  void keys(const std::vector<std::string>& names) const;  // xdotool key names: Down, F3
  void move_pointer(int x, int y) const;                   // window pixels
  // Whether the pointer, where it is, shows any pixel (a hidden pointer is a blank cursor).
  bool pointer_shown() const;
  void click() const;  // the left button
  // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
  void close() const;
  // Destroys the window from outside, as `xdotool windowclose` does.
  void destroy() const;
  // Cuts the connection of the window's client, as `xkill` does.
  void kill_client() const;

 private:
  Window(const XServer& server, unsigned long id) : server_(&server), id_(id) {}
  void xdotool(std::vector<std::string> args) const;

  const XServer* server_;
  unsigned long id_;
};

// `picture` scaled down by `scale` when every block of scale x scale pixels is one colour;
// nothing when one is not (the scaling was not by a whole number).
std::optional<host::pixel::Image> scaled_down(const host::pixel::Image& picture, int scale);

// A window's picture back at `size`, when every window pixel shows the emulated pixel that the
// window host's mapping finds under it (host/window/window_options.h); nothing when one does not.
std::optional<host::pixel::Image> mapped_down(const host::pixel::Image& window, int width,
                                              int height);

}  // namespace window_e2e
