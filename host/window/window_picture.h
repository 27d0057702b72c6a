// The window and the picture it shows, painted straight into the window's surface.
//
// The picture is scaled by the largest whole number that fits the window and centred on black
// (window_options.h): the window may be resized, and full screen is a toggle. Each window pixel
// shows the emulated pixel picture_point() finds under it, the same mapping the mouse uses. Only
// the areas of the picture that changed are painted and handed to the window system.
#pragma once
#include <SDL.h>

#include <span>
#include <string>

#include "host/pixel/image.h"
#include "host/pixel/renderer.h"
#include "host/window/window_options.h"

namespace host::window {

class WindowPicture {
 public:
  // A window for a picture of `picture` pixels, at the largest scale up to the options' that fits
  // the screen it opens on; `display` names the display in messages.
  WindowPicture(const char* title, const std::string& display, Size picture,
                const WindowOptions& options);
  ~WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  bool ready() const { return window_ != nullptr; }
  uint32_t window_id() const;
  void set_title(const char* title);
  // Shows `image`, of which only the `changed` areas differ from what the window shows; all of
  // it when its size changed, the window then resized to it at the window's scale.
  void show(const pixel::Image& image, std::span<const pixel::Area> changed);
  // Paints the whole window again (it was resized, or the window system lost the picture).
  void redraw();
  void toggle_full_screen();
  // The emulated pixel under a window pixel, clamped to the picture.
  Point picture_point_at(Point in_window) const;

 private:
  Layout layout(Size window) const;
  void paint(SDL_Surface* surface, const Layout& at, const pixel::Area& area);

  WindowOptions options_;
  int scale_;  // of a window that is not full screen, when the picture's size changes
  SDL_Window* window_ = nullptr;
  const pixel::Image* image_ = nullptr;  // what the window shows, the caller's
  Size picture_{0, 0};
};

}  // namespace host::window
