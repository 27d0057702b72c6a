// The window host: the machine's own picture in a window (renderer.h), scaled by a whole
// number, with the keyboard and, in PC-98 mode, the mouse of the window system.
//
// Order: its settings are read with every other host's (host_settings.h). SDL is loaded, then the
// font is read on a thread of its own while the program starts on the machine; the display is
// opened and the window shown at the program's first wait for input, with the first screen the
// program drew. A bad
// setting, a missing font or no display end the run with exit code 2 and one line, and nothing
// is written: up to its first wait the program only reads its files.
// While the program runs, each of its polls that finds no input brings the window up to date
// (redrawn only when the display's generation moved, or the window system lost the picture) and
// waits for an event or the machine clock's next second. Closing the window is a cancel.
#pragma once
#include <future>
#include <memory>
#include <string>
#include <variant>

#include "host/common/host_settings.h"
#include "host/pixel/bitmap_font.h"
#include "host/window/window_options.h"

namespace host {

int run_window_host(const HostSettings& settings, const ProgramEntry& program);

namespace window {

class WindowPicture;

// What runs in a window need, open for one run or for several in the same window one after
// the other (the window desk): the window settings, the font, SDL and the display, and the
// window once it is asked for.
class WindowSystem {
 public:
  // Loads SDL and starts reading the font on a thread of its own, which the caller's own start
  // and the display's then overlap.
  static std::unique_ptr<WindowSystem> start(const HostSettings& settings);
  // Both done and the display opened: false, with the one-line reason in `problem`, for a
  // missing font (named first) or no display.
  bool ready(std::string& problem);
  // Started and ready: nothing, with the reason in `problem`, when it cannot be.
  static std::unique_ptr<WindowSystem> open(const HostSettings& settings, std::string& problem);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // The window, opened for a picture of `size` at the first call; null when it cannot be. Only
  // once ready().
  WindowPicture* picture(const char* title, Size size);
  const WindowOptions& options() const { return options_; }
  const std::shared_ptr<const pixel::BitmapFont>& font() const { return font_; }

  // Runs the program on a new machine in the window; `closed` tells whether the window was
  // closed (or lost) during the run.
  int run(const HostSettings& settings, const ProgramEntry& program, bool& closed);

 private:
  WindowSystem() = default;
  void settle();
  std::string open_display();

  std::future<std::variant<pixel::BitmapFont, std::string>> font_load_;
  std::string sdl_problem_;  // why SDL cannot be loaded; empty when it is
  bool settled_ = false;
  std::string problem_;
  bool video_ready_ = false;
  WindowOptions options_;
  std::string display_;
  std::shared_ptr<const pixel::BitmapFont> font_;
  std::unique_ptr<WindowPicture> picture_;
};

}  // namespace window
}  // namespace host
