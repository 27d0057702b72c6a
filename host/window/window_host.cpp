#include "host/window/window_host.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/common/interactive_input.h"
#include "host/common/program_run.h"
#include "host/common/run_end.h"
#include "host/pixel/bitmap_font.h"
#include "host/pixel/picture_changes.h"
#include "host/pixel/renderer.h"
#include "host/pixel/screen_file.h"
#include "host/window/sdl_library.h"
#include "host/window/window_keys.h"
#include "host/window/window_options.h"
#include "host/window/window_picture.h"
#include "host/window/window_wait.h"
#include "host/window/x11_faults.h"
#include "platform/machine/machine.h"

namespace host {
namespace {

using namespace window;

const char* window_title(platform::Family family) {
  return family == platform::Family::Pc98 ? "Koyomi - PC-98" : "Koyomi - PC/AT";
}

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The window systems the environment names, as SDL's video drivers, and their displays as the
// messages name them; empty when it names none. Only these are tried: SDL's other drivers would
// run the launcher where nobody can see it.
struct WindowSystems {
  std::string drivers;
  std::string displays;
};

WindowSystems window_systems() {
  WindowSystems systems;
  const auto add = [&systems](const char* driver, const char* variable) {
    if (!named(variable)) return;
    const char* separator = systems.drivers.empty() ? "" : ",";
    systems.drivers += separator + std::string(driver);
    systems.displays +=
        (systems.displays.empty() ? "" : " or ") + std::string(std::getenv(variable));
  };
  add("wayland", "WAYLAND_DISPLAY");
  add("x11", "DISPLAY");
  return systems;
}

// SDL's video start connects to the session bus (for the input method and the screen saver).
// Where the environment names no bus and the runtime directory has none, D-Bus would launch one
// (forking a helper, and leaving a bus daemon behind where the helper is installed): while SDL
// starts, the address names none instead, and SDL goes on without the bus, which nothing would
// be on. The process's environment is as it was afterwards; no other thread runs yet.
class NoSessionBusLaunch {
 public:
  NoSessionBusLaunch() : set_(!named("DBUS_SESSION_BUS_ADDRESS") && !runtime_bus()) {
    if (set_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
  ~NoSessionBusLaunch() {
    if (set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
  NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;

 private:
  static bool runtime_bus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status;
    return runtime != nullptr && *runtime != '\0' &&
           stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
  }
  bool set_;
};

platform::InputEvent key_input(const platform::KeyEvent& key) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Key;
  event.key = key;
  return event;
}

int mouse_buttons(uint32_t sdl_state) {
  return (sdl_state & SDL_BUTTON_LMASK ? 1 : 0) | (sdl_state & SDL_BUTTON_RMASK ? 2 : 0);
}

// The bus mouse's bit for an SDL button: 1 left, 2 right, 0 for the others.
int button_bit(uint8_t sdl_button) {
  return sdl_button == SDL_BUTTON_LEFT ? 1 : sdl_button == SDL_BUTTON_RIGHT ? 2 : 0;
}

// The window system's events as the machine's input.
class WindowInput final : public InteractiveInput {
 public:
  struct Hooks {
    std::function<void()> present;
    std::function<void()> redraw;  // the window system lost the picture
    std::function<HostClock::duration()> until_next_second;
    std::function<std::optional<platform::InputEvent>(const SDL_Event&)> translate;
  };
  explicit WindowInput(Hooks hooks)
      : InteractiveInput(hooks.present, hooks.until_next_second), hooks_(std::move(hooks)) {}

 private:
  void wait_until(HostClock::time_point deadline) override;
  bool take_events();
  void take(const SDL_Event& event);
  void hang_up(const std::string& why);
  void queue_input(const platform::InputEvent& event);

  Hooks hooks_;
  std::optional<platform::InputEvent> pending_move_;
};

// What the window system has for the run, or a wait for it until the deadline and then that.
void WindowInput::wait_until(HostClock::time_point deadline) {
  if (!take_events()) {
    wait_for_window(std::chrono::ceil<std::chrono::milliseconds>(deadline - HostClock::now()));
    take_events();
  }
  if (!closed() && window_lost()) hang_up(*window_lost());
}

// True when there was any event.
bool WindowInput::take_events() {
  SDL_Event event;
  bool any = false;
  while (sdl().PollEvent(&event) != 0) {
    take(event);
    any = true;
  }
  if (pending_move_) queue(*pending_move_);
  pending_move_.reset();
  return any;
}

// The window went from under the run: a cancel, as a closed terminal is.
void WindowInput::hang_up(const std::string& why) {
  std::fprintf(stderr, "koyomi: %s\n", why.c_str());
  queue(key_input({platform::KeyName::Esc}));
  close();
}

void WindowInput::take(const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    note_window_system_event(event);
    return;
  }
  if (event.type == SDL_QUIT && window_lost()) {
    if (!closed()) hang_up(*window_lost());
    return;
  }
  if (event.type == SDL_QUIT) {
    // Closing the window is a cancel, and nothing comes after it.
    if (!closed()) queue_input(key_input({platform::KeyName::Esc}));
    close();
    return;
  }
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    hooks_.redraw();
    return;
  }
  if (closed()) return;
  if (auto input = hooks_.translate(event)) queue_input(*input);
}

// Pointer moves that come together are one move to where the pointer ended; anything else
// (a button, a key) comes after the move before it.
void WindowInput::queue_input(const platform::InputEvent& event) {
  const bool move = event.kind == platform::InputEvent::Kind::Mouse &&
                    (!pending_move_ || pending_move_->buttons == event.buttons);
  if (move) {
    pending_move_ = event;
    return;
  }
  if (pending_move_) queue(*pending_move_);
  pending_move_.reset();
  if (event.kind == platform::InputEvent::Kind::Mouse) {
    pending_move_ = event;
  } else {
    queue(event);
  }
}

// The window could not be had when the program first waited for input.
class WindowUnavailable : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Session {
 public:
  Session(const HostSettings& settings, WindowSystem& system);
  int run(const ProgramEntry& program);
  bool closed() const { return input_.closed(); }

 private:
  WindowInput::Hooks hooks();
  void open_window();
  void present();
  std::optional<platform::InputEvent> translate(const SDL_Event& event);
  std::optional<platform::InputEvent> mouse_input(int x, int y, int buttons) const;

  const HostSettings& settings_;
  WindowSystem& system_;
  std::optional<pixel::Renderer> renderer_;  // with the font, once the system is ready
  WindowInput input_;
  platform::Machine machine_;
  WindowPicture* picture_ = nullptr;
  pixel::Image image_;
  pixel::PictureChanges changes_;
  uint64_t drawn_generation_ = 0;
  bool drawn_ = false;
  int buttons_ = 0;  // as the events so far left them: the state SDL reports runs ahead
};

Session::Session(const HostSettings& settings, WindowSystem& system)
    : settings_(settings),
      system_(system),
      input_(hooks()),
      machine_(settings.machine, input_) {}  // the clock runs, from KOYOMI_CLOCK if set

WindowInput::Hooks Session::hooks() {
  return {[this] { present(); }, [this] { picture_->redraw(); },
          [this] { return until_next_second(machine_.clock_reading()); },
          [this](const SDL_Event& event) { return translate(event); }};
}

// A run that ends before its first wait for input never opens the window; one that cannot have
// it ends there, as a missing font or display ends it.
int Session::run(const ProgramEntry& program) {
  int code = 0;
  try {
    code = run_program(machine_, program, kExitInputGone);
    // What the window shows next (the window desk's terminal) has the host's pointer again.
    if (drawn_ && machine_.family() == platform::Family::Pc98 && !window_lost()) {
      sdl().ShowCursor(SDL_ENABLE);
    }
  } catch (const WindowUnavailable& why) {
    std::fprintf(stderr, "koyomi: %s\n", why.what());
    return kExitBadSetting;
  }
  std::string problem;
  if (!system_.ready(problem)) {
    std::fprintf(stderr, "koyomi: %s\n", problem.c_str());
    return kExitBadSetting;
  }
  const pixel::ScreenFiles screen_files = pixel::ScreenFiles::with_font(system_.font());
  return end_run(machine_, code, input_.closed(), settings_.screen_path, screen_files, stderr);
}

void Session::open_window() {
  std::string problem;
  if (!system_.ready(problem)) throw WindowUnavailable(problem);
  renderer_.emplace(*system_.font());
  const pixel::ImageSize size = pixel::image_size(machine_.view());
  picture_ = system_.picture(window_title(machine_.family()), {size.width, size.height});
  if (picture_ == nullptr) {
    throw WindowUnavailable(std::string("cannot open a window: ") + sdl().GetError());
  }
}

void Session::present() {
  if (picture_ == nullptr) open_window();
  const platform::DisplayView view = machine_.view();
  if (drawn_ && view.generation == drawn_generation_) return;
  const std::vector<pixel::Area> changed = changes_.since_last(view);
  renderer_->render_changes(view, image_, changed);
  picture_->show(image_, changed);
  // The machine's own cursor is the pointer: the host's is hidden over the window, once the
  // first frame is up (hiding it looks up the cursor theme).
  if (!drawn_ && machine_.family() == platform::Family::Pc98) sdl().ShowCursor(SDL_DISABLE);
  drawn_generation_ = view.generation;
  drawn_ = true;
}

std::optional<platform::InputEvent> Session::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (full_screen_toggle(event.key.keysym.sym, modifiers_of(event.key.keysym.mod))) {
        picture_->toggle_full_screen();
        return std::nullopt;
      }
      auto key = pressed_key(event.key.keysym.sym, modifiers_of(event.key.keysym.mod));
      if (key) return key_input(*key);
      return std::nullopt;
    }
    case SDL_TEXTINPUT: {
      if (auto key = typed_key(event.text.text)) return key_input(*key);
      return std::nullopt;
    }
    case SDL_MOUSEMOTION:
      buttons_ = mouse_buttons(event.motion.state);
      return mouse_input(event.motion.x, event.motion.y, buttons_);
    case SDL_MOUSEBUTTONDOWN:
      buttons_ |= button_bit(event.button.button);
      return mouse_input(event.button.x, event.button.y, buttons_);
    case SDL_MOUSEBUTTONUP:
      buttons_ &= ~button_bit(event.button.button);
      return mouse_input(event.button.x, event.button.y, buttons_);
    default:
      return std::nullopt;
  }
}

// The bus mouse sees the emulated pixel under the pointer; AT mode has no mouse.
std::optional<platform::InputEvent> Session::mouse_input(int x, int y, int buttons) const {
  if (machine_.family() != platform::Family::Pc98) return std::nullopt;
  const Point at = picture_->picture_point_at({x, y});
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Mouse;
  event.x = at.x;
  event.y = at.y;
  event.buttons = buttons;
  return event;
}

}  // namespace

namespace window {

WindowSystem::~WindowSystem() {
  settle();
  picture_.reset();
  // A lost connection is left as it is: closing it would talk to a server that is gone.
  if (video_ready_ && !window_lost()) sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's libraries are loaded first, alone: loading them beside other threads' first touches of
// memory takes about twice as long. The font is then read on a thread of its own while the
// program starts and the display opens; SDL's video starts on the thread that goes on using it.
std::unique_ptr<WindowSystem> WindowSystem::start(const HostSettings& settings) {
  std::unique_ptr<WindowSystem> system(new WindowSystem);
  system->options_ = settings.window;
  if (!window_systems().drivers.empty()) load_sdl(system->sdl_problem_);
  system->font_load_ =
      std::async(std::launch::async, [path = pixel::font_path_or_default(settings.font_path)] {
        return pixel::BitmapFont::load(path);
      });
  return system;
}

bool WindowSystem::ready(std::string& problem) {
  settle();
  problem = problem_;
  return problem_.empty();
}

std::unique_ptr<WindowSystem> WindowSystem::open(const HostSettings& settings,
                                                 std::string& problem) {
  std::unique_ptr<WindowSystem> system = start(settings);
  if (!system->ready(problem)) return nullptr;
  return system;
}

// Takes what the threads found, once. The display opens while the font may still be read; a
// missing font is still the problem named first.
void WindowSystem::settle() {
  if (settled_) return;
  settled_ = true;
  const std::string display_problem = sdl_problem_.empty() ? open_display() : sdl_problem_;
  auto font = font_load_.get();
  if (const auto* why = std::get_if<std::string>(&font)) {
    problem_ = *why;
  } else if (!display_problem.empty()) {
    problem_ = display_problem;
  } else {
    font_ = std::make_shared<const pixel::BitmapFont>(std::move(std::get<pixel::BitmapFont>(font)));
  }
}

// SDL's video started on the display the environment names; why not, when it cannot be.
std::string WindowSystem::open_display() {
  const WindowSystems systems = window_systems();
  if (systems.drivers.empty()) {
    return "no display for a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (!named("SDL_VIDEODRIVER")) sdl().SetHint(SDL_HINT_VIDEODRIVER, systems.drivers.c_str());
  // A menu waits for hours at a time: the screen saver may start over it, as over any window.
  sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  {
    const NoSessionBusLaunch no_launch;
    video_ready_ = sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!video_ready_) {
    return "cannot open the display " + systems.displays + ": " + sdl().GetError();
  }
  display_ = systems.displays;
  return {};
}

WindowPicture* WindowSystem::picture(const char* title, Size size) {
  if (!picture_) {
    picture_ = std::make_unique<WindowPicture>(title, display_, size, options_);
    if (!picture_->ready()) {
      picture_.reset();
      return nullptr;
    }
  } else {
    picture_->set_title(title);
  }
  return picture_.get();
}

int WindowSystem::run(const HostSettings& settings, const ProgramEntry& program, bool& closed) {
  Session session(settings, *this);
  const int code = session.run(program);
  closed = session.closed();
  return code;
}

}  // namespace window

int run_window_host(const HostSettings& settings, const ProgramEntry& program) {
  auto system = window::WindowSystem::start(settings);
  bool closed = false;
  return system->run(settings, program, closed);
}

}  // namespace host
