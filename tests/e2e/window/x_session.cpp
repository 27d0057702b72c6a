/*
 * Runs programs on a private X server, then drives and inspects their windows from the test's
 * side. An XServer holds the server and one Xlib connection; a Launcher forks a program whose
 * DISPLAY names that server unless the test sets another; Window::find polls the window tree until
 * the titled window is viewable. Pixels, size, cursor and closing go over that connection, while
 * keys, clicks, pointer moves and resizing run as xdotool processes that are waited for. The last
 * two functions undo the scaling of a captured picture. An XServer must outlive its Windows, which
 * only point to it.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "host/window/window_options.h"
#include "support/test_support.h"

extern char** environ;

namespace window_e2e {
namespace {

Display* x(void* display) {
  return static_cast<Display*>(display);
}

// The result points into the strings of `texts`, so they must stay alive and unchanged until exec;
// the closing null is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// The test's environment without the launcher's settings, displays and the names `env` sets
// (getenv would find the test's first), plus `env`.
std::vector<std::string> child_environment(const Environment& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // The name is the part before '=', so "TERM=xterm" is looked up in `env` as "TERM".
    if (entry.starts_with("KOYOMI_") || entry.starts_with("DISPLAY=") ||
        entry.starts_with("WAYLAND_DISPLAY=") ||
        env.contains(std::string(entry.substr(0, entry.find('='))))) {
      continue;
    }
    result.emplace_back(*e);
  }
  // Added after the filter, so a KOYOMI_ or DISPLAY value in `env` still reaches the child.
  for (const auto& [key, value] : env) result.push_back(key + "=" + value);
  return result;
}

// Starts a program with this environment, its standard streams on /dev/null or `err_path`.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env,
            const std::string& cwd = ".", const std::string& err_path = "") {
  const pid_t pid = fork();
  // The parent leaves here with the child's pid, or -1 when fork failed; everything below runs in
  // the child. It ends with _exit, which neither runs the test program's exit handlers nor flushes
  // its copied stream buffers.
  if (pid != 0) return pid;
  if (chdir(cwd.c_str()) != 0) _exit(126);
  const int null_fd = open("/dev/null", O_RDWR);
  const int err_fd =
      err_path.empty() ? null_fd : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(null_fd, 0);
  dup2(null_fd, 1);
  dup2(err_fd, 2);
  // Closes what the test had open, such as its X connection, along with the two descriptors just
  // duplicated; closing a number that is not open merely fails.
  for (int fd = 3; fd < 256; ++fd) close(fd);
  // The ending signals as from an interactive shell, whatever this test program inherited: a
  // background job of a script starts with SIGINT and SIGQUIT ignored, and the programs keep what
  // they find ignored (Ctrl+C would do nothing).
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) signal(signal_number, SIG_DFL);
  auto args = pointers(argv);
  auto envp = pointers(env);
  // Returns only when the program could not be started; 127 is the shell's code for a command not
  // found.
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

int wait_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// A window that goes while it is looked at (the run ended) is no reason to end the test.
int ignore_x_errors(Display*, XErrorEvent*) {
  // Xlib's own handler would end the process. With this one the failing call reports through its
  // return value, which the callers check where it matters.
  return 0;
}

}  // namespace

Environment sanitizer_environment() {
  const char* given = std::getenv("LSAN_OPTIONS");
  std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
  return {{"LSAN_OPTIONS", options + "print_suppressions=0:suppressions=" KOYOMI_SOURCE_DIR
                                     "/tests/e2e/window/sdl_leaks.supp"}};
}

// A screen large enough for a 640 x 480 picture at scale 2.
XServer::XServer() : server_("2048x1536x24") {
  // The handler holds for the whole process, not for one connection.
  XSetErrorHandler(ignore_x_errors);
  if (server_.display().empty()) {
    problem_ = server_.problem();
    return;
  }
  display_ = XOpenDisplay(server_.display().c_str());
  if (display_ == nullptr) problem_ = "cannot connect to the X server " + server_.display();
}

XServer::~XServer() {
  stop();
}

bool XServer::start_window_manager() {
  if (std::system("command -v openbox >/dev/null 2>&1") != 0) return false;
  manager_pid_ =
      spawn({"openbox", "--sm-disable"}, child_environment({{"DISPLAY", server_.display()}}));
  // Openbox owns the screen's window manager selection once it manages windows.
  const Atom selection = XInternAtom(x(display_), "WM_S0", False);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // No owner reads as 0. If the wait runs out, manager_pid_ stays set, so stop() still ends the
  // process.
  while (XGetSelectionOwner(x(display_), selection) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The window manager ends first, while its server still runs, then the test's connection closes,
// then the server stops. Resetting both fields lets the destructor call this again after a test
// has.
void XServer::stop() {
  if (manager_pid_ > 0) {
    kill(manager_pid_, SIGTERM);
    wait_status(manager_pid_);
  }
  manager_pid_ = -1;
  if (display_ != nullptr) XCloseDisplay(x(display_));
  display_ = nullptr;
  server_.stop();
}

Launcher::Launcher(const XServer& server, const std::string& cwd,
                   const std::vector<std::string>& args, const Environment& env,
                   const std::string& program)
    : err_path_(cwd + "/stderr"), started_(std::chrono::steady_clock::now()) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  Environment full = env;
  // merge and emplace keep a key that is already there, so the test's own `env` wins:
  // KOYOMI_HOST=terminal in it would not become "window".
  full.merge(sanitizer_environment());
  full.emplace("DISPLAY", server.display_name());
  full.emplace("KOYOMI_HOST", "window");
  pid_ = spawn(argv, child_environment(full), cwd, err_path_);
}

Launcher::~Launcher() {
  // An unset code_ means the child has not been reaped, so its pid cannot yet belong to another
  // process.
  if (!code_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    wait_status(pid_);
  }
}

std::optional<int> Launcher::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A child can be reaped only once, so its code is kept and later calls return it at once. The
  // status is looked at before the deadline, so even a zero timeout notices a run that has ended.
  // An exit with 3 gives 3, a death by SIGKILL gives -1.
  while (!code_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  return code_;
}

std::string Launcher::stderr_text() const {
  return testing_support::read_file(err_path_);
}

// The shown window with this title under `parent`, looked for in the frames a window manager
// puts around its windows too; 0 when there is none.
static ::Window find_shown(Display* display, ::Window parent, const std::string& title, int depth) {
  ::Window root = 0, up = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    const bool named = XFetchName(display, children[i], &name) != 0 && name != nullptr;
    // IsViewable means that the window and all its ancestors are mapped, which is also why the
    // search skips the children of a window that is not shown.
    const bool shown = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                       attributes.map_state == IsViewable;
    if (named && shown && title == name) found = children[i];
    if (name != nullptr) XFree(name);
    if (found == 0 && shown && depth > 0)
      found = find_shown(display, children[i], title, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<Window> Window::find(const XServer& server, const std::string& title,
                                   std::chrono::milliseconds timeout) {
  Display* display = x(server.display());
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Depth 2 searches three levels: the root's children, their children, and the children of
    // those.
    if (const ::Window id = find_shown(display, DefaultRootWindow(display), title, 2)) {
      return Window(server, id);
    }
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

host::pixel::Image Window::pixels() const {
  Display* display = x(server_->display());
  XWindowAttributes attributes;
  // A window that has gone gives an empty picture, as does a failed XGetImage below.
  if (XGetWindowAttributes(display, id_, &attributes) == 0) return {};
  XImage* image = XGetImage(display, id_, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  host::pixel::Image picture(attributes.width, attributes.height);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      // Keeps the 24 colour bits, so whatever lies above them cannot upset a comparison.
      picture.at(x, y) = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return picture;
}

std::pair<int, int> Window::size() const {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x(server_->display()), id_, &attributes) == 0) return {0, 0};
  return {attributes.width, attributes.height};
}

void Window::resize(int width, int height) const {
  xdotool(
      {"windowsize", "--sync", std::to_string(id_), std::to_string(width), std::to_string(height)});
}

// Blocks until xdotool has ended; its exit status is dropped, so a failed command shows only in
// what the test checks next.
void Window::xdotool(std::vector<std::string> args) const {
  args.insert(args.begin(), "xdotool");
  wait_status(spawn(args, child_environment({{"DISPLAY", server_->display_name()}})));
}

void Window::keys(const std::vector<std::string>& names) const {
  // One xdotool call chains both commands: focus is waited for first, since the keys go to
  // whichever window has it, then they are typed 30 ms apart.
  std::vector<std::string> args{"windowfocus", "--sync",  std::to_string(id_),
                                "key",         "--delay", "30"};
  args.insert(args.end(), names.begin(), names.end());
  xdotool(args);
}

void Window::move_pointer(int x, int y) const {
  xdotool({"mousemove", "--sync", "--window", std::to_string(id_), std::to_string(x),
           std::to_string(y)});
}

bool Window::pointer_shown() const {
  Display* display = x(server_->display());
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return false;
  const unsigned long* pixels = image->pixels;
  // Each element holds one 32-bit ARGB pixel, though unsigned long may be wider. The top byte is
  // alpha: 0xFF000000 is opaque black and counts as shown, 0x00000000 does not.
  const bool shown = std::any_of(pixels, pixels + static_cast<size_t>(image->width) * image->height,
                                 [](unsigned long pixel) { return (pixel >> 24) != 0; });
  XFree(image);
  return shown;
}

void Window::click() const {
  // Clicks where the pointer is, so move_pointer comes first.
  xdotool({"click", "1"});
}

void Window::close() const {
  Display* display = x(server_->display());
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id_;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. No reply is
  // awaited, so the flush is what sends it out.
  XSendEvent(display, id_, False, NoEventMask, &event);
  XFlush(display);
}

void Window::destroy() const {
  XDestroyWindow(x(server_->display()), id_);
  // Waits until the server has handled the request, so the window is gone on return.
  XSync(x(server_->display()), False);
}

void Window::kill_client() const {
  XKillClient(x(server_->display()), id_);
  XSync(x(server_->display()), False);
}

std::optional<host::pixel::Image> scaled_down(const host::pixel::Image& picture, int scale) {
  if (picture.width % scale != 0 || picture.height % scale != 0) return std::nullopt;
  host::pixel::Image small(picture.width / scale, picture.height / scale);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The block's top left pixel stands for the whole block: at scale 2, x = 5 compares with x =
      // 4 and lands in column 2. `scale` must be above zero.
      const uint32_t block = picture.at(x - x % scale, y - y % scale);
      if (picture.at(x, y) != block) return std::nullopt;
      small.at(x / scale, y / scale) = block;
    }
  }
  return small;
}

}  // namespace window_e2e

namespace window_e2e {

std::optional<host::pixel::Image> mapped_down(const host::pixel::Image& window, int width,
                                              int height) {
  using host::window::picture_point;
  const host::window::Size window_size{window.width, window.height};
  // A window smaller than the picture cannot show every emulated pixel.
  if (window.width < width || window.height < height) return std::nullopt;
  host::pixel::Image small(width, height);
  for (int y = window.height - 1; y >= 0; --y) {  // each emulated pixel's first window pixel last
    for (int x = window.width - 1; x >= 0; --x) {
      const auto at = picture_point({x, y}, window_size, {width, height});
      small.at(at.x, at.y) = window.at(x, y);
    }
  }
  // Several window pixels can map to one emulated pixel, and the pass above kept just one colour
  // for each; this pass checks that all the others agree with it.
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const auto at = picture_point({x, y}, window_size, {width, height});
      if (window.at(x, y) != small.at(at.x, at.y)) return std::nullopt;
    }
  }
  return small;
}

}  // namespace window_e2e
