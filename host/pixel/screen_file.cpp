/*
 * Writes a screen dump as a picture or as text, as the path's ending decides. open() loads a font
 * only when pictures are wanted and passes it to with_font(), which builds the renderer; without a
 * renderer, write() still makes text dumps but answers a picture path with a message.
 */
#include "host/pixel/screen_file.h"

#include <cerrno>
#include <cstring>

#include "host/common/screen_dump.h"
#include "host/pixel/png_file.h"

namespace host::pixel {

bool is_picture_path(std::string_view path) {
  // The match is exact, so "a.PNG" gets a text dump, and so does a bare ".png".
  return path.size() > 4 && path.substr(path.size() - 4) == ".png";
}

std::string font_path_or_default(const std::string& setting) {
  return setting.empty() ? std::string(kDefaultFontPath) : setting;
}

std::variant<ScreenFiles, std::string> ScreenFiles::open(const std::string& font_path,
                                                         bool pictures) {
  ScreenFiles files;
  if (!pictures) return files;
  auto font = BitmapFont::load(font_path_or_default(font_path));
  if (auto* problem = std::get_if<std::string>(&font)) return *problem;
  return with_font(std::make_shared<const BitmapFont>(std::move(std::get<BitmapFont>(font))));
}

ScreenFiles ScreenFiles::with_font(std::shared_ptr<const BitmapFont> font) {
  ScreenFiles files;
  files.font_ = std::move(font);
  // font_ must be set first and not be null, as the renderer is built from it.
  files.renderer_ = std::make_unique<Renderer>(*files.font_);
  return files;
}

std::optional<std::string> ScreenFiles::write(const platform::DisplayView& view,
                                              const std::string& path) const {
  if (!is_picture_path(path)) {
    return write_screen_dump(view, path);
  }
  if (!renderer_) return std::string("no font was loaded for pictures");
  return write_png(renderer_->render(view), path);
}

}  // namespace host::pixel
