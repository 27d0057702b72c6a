#include "host/window_desk/window_desk.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "app/koyomi_main.h"
#include "batch/child_process.h"
#include "batch/environment.h"
#include "batch/job.h"
#include "batch/job_terminal.h"
#include "host/common/host_settings.h"
#include "host/common/program_run.h"
#include "host/pixel/picture_changes.h"
#include "host/pixel/renderer.h"
#include "host/window/sdl_library.h"
#include "host/window/window_host.h"
#include "host/window/window_keys.h"
#include "host/window/window_picture.h"
#include "host/window/window_wait.h"
#include "host/window/x11_faults.h"
#include "host/window_desk/desk_keys.h"
#include "host/window_desk/job_time_zone.h"
#include "host/window_desk/pty_screen.h"

namespace host::window_desk {
namespace {

using namespace std::chrono_literals;

constexpr int kExitHungUp = 128 + 1;           // as a shell reports a job ended by SIGHUP
constexpr const char* kFreshScreen = "\033c";  // the terminal's full reset
// Written by the job after its last output: the reader knows it has all of it when this comes
// (an application program command string, which no program here sends, and which never reaches
// the screen).
constexpr std::string_view kEndOfOutput = "\033_koyomi-window-desk: end of the job\033\\";
// How long the job's last output may take through the pseudo-terminal after the job ended.
constexpr auto kLastOutputBound = 2s;
// How long the job has to end after the hang-up before the desk ends without it.
constexpr auto kJobEndAfterHangUp = 3s;

// Wakes the window's thread from its wait: a byte on a pipe.
class Wakeup {
 public:
  Wakeup() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Wakeup() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  void wake() const {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(fds_[1], &byte, 1);
  }
  void drain() const {
    char bytes[64];
    while (read(fds_[0], bytes, sizeof bytes) > 0) {
    }
  }
  int fd() const { return fds_[0]; }

 private:
  int fds_[2];
};

// A launcher run the job asks for: its arguments and the job's environment at that moment.
struct LauncherRun {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // NAME=value
};

// What the job and the reader hand to the window's thread, under one lock.
struct Shared {
  std::mutex lock;
  std::condition_variable changed;
  std::string output;                   // written by the programs, not yet on the screen
  std::optional<LauncherRun> launcher;  // a run the job asks for
  std::optional<int> launcher_code;     // its answer
  bool output_done = false;             // the job's end mark has come: output holds the rest
  bool job_done = false;
  bool job_left_behind = false;  // it had not ended when the desk stopped waiting for it
  int job_code = 0;
  std::atomic<bool> hung_up{false};
  Wakeup wakeup;
  Wakeup stop_reading;  // ends the reader, whose poll would otherwise keep the window's side open
};

// How many bytes at the start of `bytes` are surely the programs' own: all but a tail that may
// begin the end mark.
size_t surely_output(std::string_view bytes) {
  for (size_t kept = std::min(kEndOfOutput.size() - 1, bytes.size()); kept > 0; --kept) {
    if (kEndOfOutput.starts_with(bytes.substr(bytes.size() - kept))) return bytes.size() - kept;
  }
  return bytes.size();
}

// Moves what the programs write into the shared buffer until the job's end mark comes, the desk
// stops it or the window's side closes. The buffer never holds a part of the mark: what may begin
// it waits in `pending` for the bytes after it.
void read_output(int master, int stop, Shared& shared) {
  pollfd fds[2] = {{master, POLLIN, 0}, {stop, POLLIN, 0}};
  char buffer[4096];
  std::string pending;
  while (true) {
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    const size_t mark = pending.find(kEndOfOutput);
    const size_t ready = mark != std::string::npos ? mark : surely_output(pending);
    {
      std::lock_guard<std::mutex> hold(shared.lock);
      shared.output.append(pending, 0, ready);
      shared.output_done = mark != std::string::npos;
    }
    pending.erase(0, ready);
    shared.wakeup.wake();
    if (mark != std::string::npos) {
      shared.changed.notify_all();
      return;
    }
  }
}

// The job's terminal in the window: the pseudo-terminal's modes and key waits as on any
// terminal, the launcher run by the window's thread, and the hang-up when the window closes.
class WindowTerminal final : public batch::JobTerminal {
 public:
  explicit WindowTerminal(Shared& shared) : shared_(shared) {}
  std::optional<int> run_launcher(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment) override {
    // The screen the next program finds is fresh, as after the menu on the machine: blank, the
    // cursor at the top left, every mode as at start (a full reset), and what the launcher says
    // lands on it. Sent through the programs' own stream, it comes after all they wrote.
    std::fputs(kFreshScreen, stdout);
    std::fflush(stdout);
    std::unique_lock<std::mutex> hold(shared_.lock);
    if (shared_.hung_up) return kExitHungUp;
    shared_.launcher = LauncherRun{arguments, environment};
    shared_.launcher_code.reset();
    shared_.wakeup.wake();
    shared_.changed.wait(hold, [this] { return shared_.launcher_code.has_value(); });
    return *shared_.launcher_code;
  }
  bool hung_up() const override { return shared_.hung_up; }

 private:
  Shared& shared_;
};

class Desk {
 public:
  Desk(window::WindowSystem& system, window::WindowPicture& picture, PtyScreen& screen,
       Shared& shared)
      : system_(system),
        picture_(picture),
        screen_(screen),
        shared_(shared),
        renderer_(*system.font()) {}

  // Serves the window until the job ends.
  void run();

 private:
  void show_screen();
  void take_events();
  void point_at(int x, int y);
  void run_launcher(const LauncherRun& run);
  void hang_up();

  window::WindowSystem& system_;
  window::WindowPicture& picture_;
  PtyScreen& screen_;
  Shared& shared_;
  pixel::Renderer renderer_;
  DeskKeys keys_;
  pixel::PictureChanges changes_;
  pixel::Image image_;
};

void Desk::run() {
  while (true) {
    std::optional<LauncherRun> launcher;
    std::string output;
    {
      std::lock_guard<std::mutex> hold(shared_.lock);
      if (shared_.job_done) return;
      launcher.swap(shared_.launcher);
      output.swap(shared_.output);
    }
    screen_.take_output(output);
    if (launcher) {
      run_launcher(*launcher);
      continue;
    }
    show_screen();
    take_events();
    if (window::window_lost() && !shared_.hung_up) hang_up();
    if (shared_.hung_up) {
      // The job ends at its next step; the desk does not wait for it forever.
      std::unique_lock<std::mutex> hold(shared_.lock);
      shared_.job_left_behind =
          !shared_.changed.wait_for(hold, kJobEndAfterHangUp, [this] { return shared_.job_done; });
      return;
    }
    pollfd wake{shared_.wakeup.fd(), POLLIN, 0};
    window::wait_for_window(1000ms, {&wake, 1});
    shared_.wakeup.drain();
  }
}

void Desk::show_screen() {
  const platform::DisplayView view = screen_.view();
  const std::vector<pixel::Area> changed = changes_.since_last(view);
  if (changed.empty()) return;
  renderer_.render_changes(view, image_, changed);
  picture_.show(image_, changed);
}

void Desk::take_events() {
  SDL_Event event;
  while (window::sdl().PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        hang_up();
        break;
      case SDL_SYSWMEVENT:
        window::note_window_system_event(event);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          picture_.redraw();
        }
        break;
      case SDL_KEYDOWN: {
        if (window::full_screen_toggle(event.key.keysym.sym,
                                       window::modifiers_of(event.key.keysym.mod))) {
          picture_.toggle_full_screen();
        } else {
          keys_.key_press(event.key, screen_);
        }
        break;
      }
      case SDL_TEXTINPUT:
        keys_.text(event.text.text, screen_);
        break;
      case SDL_MOUSEMOTION:
        point_at(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        point_at(event.button.x, event.button.y);
        if (event.button.button >= SDL_BUTTON_LEFT && event.button.button <= SDL_BUTTON_RIGHT) {
          screen_.press_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.y != 0) screen_.press_button(event.wheel.y > 0 ? 4 : 5, true);
        break;
      default:
        break;
    }
  }
}

// The terminal's cell under a window pixel: the picture's cells are 8 x 16 pixels.
void Desk::point_at(int x, int y) {
  const window::Point at = picture_.picture_point_at({x, y});
  screen_.move_pointer(at.y / 16, at.x / 8);
}

// The launcher on a new machine in this window, as "koyomi" with the job's arguments, its
// settings from the job's environment (what a SET before it gave) and the local time of the
// job's TZ, as a child would have them; the process's own environment is as it was after it
// (job_time_zone.h). The desk's own screen is drawn whole again after it.
void Desk::run_launcher(const LauncherRun& run) {
  std::vector<std::string> words{"koyomi"};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  int code = 1;
  std::vector<std::string> entries = run.environment;
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  const host::KoyomiVariables variables(environment.data());
  const std::string_view hosts[] = {"window"};
  const auto settings =
      host::read_host_settings([&variables](const char* name) { return variables(name); }, hosts);
  if (const auto* problem = std::get_if<std::string>(&settings)) {
    std::fprintf(stderr, "koyomi: %s\n", problem->c_str());
    code = host::kExitBadSetting;
  } else {
    const host::ProgramEntry program = [&words] {
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      koyomi_main(static_cast<int>(words.size()), argv.data());
    };
    bool closed = false;
    {
      const ProcessTimeZone zone(time_zone_in(run.environment));
      code = system_.run(std::get<host::HostSettings>(settings), program, closed);
    }
    if (closed) hang_up();
  }
  changes_ = pixel::PictureChanges();
  image_ = pixel::Image();
  {
    std::lock_guard<std::mutex> hold(shared_.lock);
    shared_.launcher_code = code;
  }
  shared_.changed.notify_all();
}

// The reader stops too: while its poll holds the window's side of the pseudo-terminal, closing
// it would not hang the programs' side up, and a job waiting for a key there (PAUSE) would wait
// on.
void Desk::hang_up() {
  shared_.hung_up = true;
  shared_.stop_reading.wake();
  screen_.hang_up();
}

// The job's environment, but for TERM: its programs' terminal is the window's, which libvterm
// keeps with xterm's sequences in the PC-98's eight colours, whatever terminal (or none, from a
// desktop launcher) started the desk.
batch::Environment job_environment(char** environment) {
  batch::Environment result = batch::Environment::from(environment);
  [[maybe_unused]] const bool set = result.set("TERM", "xterm");
  return result;
}

// Writes `text` to `fd`, the standard error the desk started with, and closes it.
void write_last_words(const std::string& text, int fd) {
  if (fd < 0) return;
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

int run_window_desk(const std::string& batch_file, const std::vector<std::string>& arguments,
                    char** environment) {
  const host::KoyomiVariables variables(environment);
  const std::string_view hosts[] = {"window"};
  const auto settings =
      host::read_host_settings([&variables](const char* name) { return variables(name); }, hosts);
  std::string problem;
  std::unique_ptr<window::WindowSystem> system;
  if (const auto* why = std::get_if<std::string>(&settings)) {
    problem = *why;
  } else {
    system = window::WindowSystem::open(std::get<host::HostSettings>(settings), problem);
  }
  PtyScreen screen;
  if (problem.empty()) problem = screen.problem();
  window::WindowPicture* picture =
      system ? system->picture("Koyomi", {PtyScreen::kColumns * 8, PtyScreen::kRows * 16})
             : nullptr;
  if (problem.empty() && picture == nullptr) problem = "cannot open a window";
  if (!problem.empty()) {
    std::fprintf(stderr, "koyomi-batch: %s\n", problem.c_str());
    return host::kExitBadSetting;
  }
  // From here on every stream of the desk, and of each program it starts, is the window's
  // terminal: the one that started the desk is left as it was, but for the job's last words.
  std::fflush(stdout);
  std::fflush(stderr);
  const int starting_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  for (int fd = 0; fd < 3; ++fd) dup2(screen.slave(), fd);
  batch::start_children_in_own_sessions(true);

  Shared shared;
  std::thread reader(read_output, screen.master(), shared.stop_reading.fd(), std::ref(shared));
  // Made here, before any key can be typed, so that its SIGINT note is there for the first one.
  WindowTerminal terminal(shared);
  std::thread job([&] {
    batch::Job batch_job(job_environment(environment), {.launcher = "koyomi"}, terminal);
    const int code = batch_job.run(batch_file, arguments);
    std::fwrite(kEndOfOutput.data(), 1, kEndOfOutput.size(), stdout);
    std::fflush(stdout);
    {
      std::lock_guard<std::mutex> hold(shared.lock);
      shared.job_done = true;
      shared.job_code = code;
    }
    shared.changed.notify_all();
    shared.wakeup.wake();
  });
  // Ctrl+C in the window reaches the runner as a terminal's reaches it: SIGINT, on the job's
  // thread, whose key wait or child wait it interrupts.
  const pthread_t job_thread = job.native_handle();
  screen.on_interrupt([job_thread] { pthread_kill(job_thread, SIGINT); });
  Desk desk(*system, *picture, screen, shared);
  desk.run();
  if (!shared.hung_up) {
    std::unique_lock<std::mutex> hold(shared.lock);
    shared.changed.wait_for(hold, kLastOutputBound, [&shared] { return shared.output_done; });
  }
  shared.stop_reading.wake();
  reader.join();
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.job_left_behind) {
      write_last_words(
          "koyomi-batch: the job did not end after the hang-up; the desk ends "
          "without it\n",
          starting_error);
    }
    if (!shared.job_done) std::_Exit(kExitHungUp);  // the job would not end: it goes with us
  }
  job.join();
  // What the job left on the screen when it ended away from the menu (a launcher's or the
  // runner's message, the last program's output) is not gone with the window, as it stays on a
  // terminal. A job that ends at the menu leaves the screen blank: the launcher's run began with
  // a fresh one.
  if (!shared.hung_up) {
    screen.take_output(shared.output);
    write_last_words(screen.text(), starting_error);
  }
  return shared.hung_up ? kExitHungUp : shared.job_code;
}

}  // namespace host::window_desk
