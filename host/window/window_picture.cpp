#include "host/window/window_picture.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/window/sdl_library.h"
#include "host/window/x11_faults.h"

namespace host::window {
namespace {

// The first window pixel, from the picture's origin, whose emulated pixel is at or past `at`.
int first_window_pixel(int at, int shown_extent, int picture_extent) {
  return static_cast<int>((static_cast<long long>(at) * shown_extent + picture_extent - 1) /
                          picture_extent);
}

// The window pixels that show the picture's `area`, clipped to a surface of `surface` pixels.
// Parts of the area off the picture (a cursor at its edge) show nothing: they stay black.
pixel::Area window_area(const Layout& at, Size picture, pixel::Area area, Size surface) {
  area = {std::max(area.x1, 0), std::max(area.y1, 0), std::min(area.x2, picture.width),
          std::min(area.y2, picture.height)};
  if (area.empty()) return {};
  const auto x = [&](int picture_x) {
    return at.origin.x + first_window_pixel(picture_x, at.shown.width, picture.width);
  };
  const auto y = [&](int picture_y) {
    return at.origin.y + first_window_pixel(picture_y, at.shown.height, picture.height);
  };
  return {std::max(x(area.x1), 0), std::max(y(area.y1), 0), std::min(x(area.x2), surface.width),
          std::min(y(area.y2), surface.height)};
}

// The usable part of the screen a new window opens on; a large one when SDL cannot tell.
Size usable_screen() {
  SDL_Rect bounds;
  if (sdl().GetDisplayUsableBounds(0, &bounds) != 0) return {1 << 16, 1 << 16};
  return {bounds.w, bounds.h};
}

void fill_black(SDL_Surface* surface, int x1, int y1, int x2, int y2) {
  if (x1 >= x2 || y1 >= y2) return;
  const int bytes = surface->format->BytesPerPixel;
  for (int y = y1; y < y2; ++y) {
    std::memset(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                    static_cast<size_t>(x1) * bytes,
                0, static_cast<size_t>(x2 - x1) * bytes);
  }
}

// Black around the picture's window pixels `shown`: the monitor's surround.
void fill_surround(SDL_Surface* surface, const pixel::Area& shown) {
  fill_black(surface, 0, 0, surface->w, shown.y1);
  fill_black(surface, 0, shown.y2, surface->w, surface->h);
  fill_black(surface, 0, shown.y1, shown.x1, shown.y2);
  fill_black(surface, shown.x2, shown.y1, surface->w, shown.y2);
}

}  // namespace

WindowPicture::WindowPicture(const char* title, const std::string& display, Size picture,
                             const WindowOptions& options)
    : options_(options), scale_(first_scale(usable_screen(), picture, options)) {
  // On X11 the window's own surface is the X server's shared memory: no GL driver is loaded for
  // it (without a GPU, a software GL of some 90 MB). Wayland has no such surface of its own:
  // there SDL's renderer makes one.
  const char* driver = sdl().GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const Size size = window_size(picture, {scale_, options.four_by_three});
  window_ = sdl().CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                               size.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) watch_x11_faults(window_, display);
}

WindowPicture::~WindowPicture() {
  if (window_ != nullptr && !window_lost()) sdl().DestroyWindow(window_);
}

uint32_t WindowPicture::window_id() const {
  return sdl().GetWindowID(window_);
}

void WindowPicture::set_title(const char* title) {
  sdl().SetWindowTitle(window_, title);
}

Layout WindowPicture::layout(Size window) const {
  return fit(window, picture_, options_.four_by_three);
}

void WindowPicture::show(const pixel::Image& image, std::span<const pixel::Area> changed) {
  image_ = &image;
  if (image.width != picture_.width || image.height != picture_.height) {
    picture_ = {image.width, image.height};
    const bool full_screen = (sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full_screen) {
      const Size size = window_size(picture_, {scale_, options_.four_by_three});
      sdl().SetWindowSize(window_, size.width, size.height);
    }
    redraw();
    return;
  }
  if (window_lost() || changed.empty()) return;
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (surface == nullptr) return;
  std::vector<SDL_Rect> rects;
  const Layout at = layout({surface->w, surface->h});
  if (SDL_MUSTLOCK(surface)) sdl().LockSurface(surface);
  for (const pixel::Area& area : changed) {
    const pixel::Area in_window = window_area(at, picture_, area, {surface->w, surface->h});
    if (in_window.empty()) continue;
    paint(surface, at, in_window);
    rects.push_back(
        {in_window.x1, in_window.y1, in_window.x2 - in_window.x1, in_window.y2 - in_window.y1});
  }
  if (SDL_MUSTLOCK(surface)) sdl().UnlockSurface(surface);
  if (!rects.empty()) {
    sdl().UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void WindowPicture::redraw() {
  if (window_lost() || image_ == nullptr) return;
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface)) sdl().LockSurface(surface);
  const Layout at = layout({surface->w, surface->h});
  const pixel::Area whole_picture{0, 0, picture_.width, picture_.height};
  const pixel::Area shown = window_area(at, picture_, whole_picture, {surface->w, surface->h});
  fill_surround(surface, shown.empty() ? pixel::Area{} : shown);
  paint(surface, at, shown);
  if (SDL_MUSTLOCK(surface)) sdl().UnlockSurface(surface);
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  sdl().UpdateWindowSurfaceRects(window_, &whole, 1);
}

void WindowPicture::toggle_full_screen() {
  const bool full_screen = (sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  sdl().SetWindowFullscreen(window_, full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Point WindowPicture::picture_point_at(Point in_window) const {
  int width = 0, height = 0;
  sdl().GetWindowSize(window_, &width, &height);
  const Layout at = layout({width, height});
  return picture_point({in_window.x - at.origin.x, in_window.y - at.origin.y}, at.shown, picture_);
}

// Paints the window pixels of `area` (window pixels inside the surface) from the picture.
void WindowPicture::paint(SDL_Surface* surface, const Layout& at, const pixel::Area& area) {
  if (area.empty()) return;
  // 0x00RRGGBB words, as the picture's, are written as they are; any other format is mapped.
  const bool same_format = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                           surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  std::vector<int> source_x(static_cast<size_t>(area.x2 - area.x1));
  for (int x = area.x1; x < area.x2; ++x) {
    source_x[x - area.x1] = picture_point({x - at.origin.x, 0}, at.shown, picture_).x;
  }
  const int bytes = surface->format->BytesPerPixel;
  const size_t span = static_cast<size_t>(area.x2 - area.x1) * bytes;
  // A row scaled from the same picture row as the one above it is that row again: copied whole.
  int previous_source_y = -1;
  for (int y = area.y1; y < area.y2; ++y) {
    const int source_y = picture_point({0, y - at.origin.y}, at.shown, picture_).y;
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    if (source_y == previous_source_y) {
      const size_t start = static_cast<size_t>(area.x1) * bytes;
      std::memcpy(row + start, row - surface->pitch + start, span);
      continue;
    }
    previous_source_y = source_y;
    const uint32_t* source_row = &image_->pixels[static_cast<size_t>(source_y) * image_->width];
    if (same_format && bytes == 4) {
      auto* out = reinterpret_cast<uint32_t*>(row) + area.x1;
      for (size_t i = 0; i < source_x.size(); ++i) out[i] = source_row[source_x[i]] | 0xFF000000u;
      continue;
    }
    for (int x = area.x1; x < area.x2; ++x) {
      const uint32_t rgb = source_row[source_x[x - area.x1]];
      const uint32_t pixel = same_format ? rgb | 0xFF000000u
                                         : sdl().MapRGB(surface->format, rgb >> 16 & 0xFF,
                                                        rgb >> 8 & 0xFF, rgb & 0xFF);
      std::memcpy(row + static_cast<size_t>(x) * bytes, &pixel, bytes);
    }
  }
}

}  // namespace host::window
