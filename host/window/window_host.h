// The window host: the machine's own picture in a window (renderer.h), scaled by a whole
// number, with the keyboard and, in PC-98 mode, the mouse of the window system.
//
// Order: its settings are read with every other host's (host_settings.h); the font is read and
// the display opened before the machine is built, so a bad setting, a missing font or no display
// (exit code 2, one line) run nothing.
// While the program runs, each of its polls that finds no input brings the window up to date
// (redrawn only when the display's generation moved, or the window system lost the picture) and
// waits for an event or the machine clock's next second. Closing the window is a cancel.
#pragma once
#include <memory>
#include <string>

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
  // Nothing, with the one-line reason in `problem`, for a bad setting, a missing font or no
  // display.
  static std::unique_ptr<WindowSystem> open(const HostSettings& settings, std::string& problem);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // The window, opened for a picture of `size` at the first call; null when it cannot be.
  WindowPicture* picture(const char* title, Size size);
  const WindowOptions& options() const { return options_; }
  const std::shared_ptr<const pixel::BitmapFont>& font() const { return font_; }

  // Runs the program on a new machine in the window; `closed` tells whether the window was
  // closed (or lost) during the run.
  int run(const HostSettings& settings, const ProgramEntry& program, bool& closed);

 private:
  WindowSystem();
  // SDL loaded and its video started on the display the environment names.
  static std::unique_ptr<WindowSystem> open_display(std::string& problem);

  bool video_ready_ = false;
  WindowOptions options_;
  std::string display_;
  std::shared_ptr<const pixel::BitmapFont> font_;
  std::unique_ptr<WindowPicture> picture_;
};

}  // namespace window
}  // namespace host
