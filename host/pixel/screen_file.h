// Screen dumps by the name of their path: one that ends in ".png" is the picture of the screen
// (renderer.h), any other the text dump (host/common/screen_dump.h).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/common/run_end.h"
#include "host/pixel/bitmap_font.h"
#include "host/pixel/renderer.h"
#include "platform/machine/display.h"

namespace host::pixel {

bool is_picture_path(std::string_view path);

// The font path a setting names, or the default one when it names none.
std::string font_path_or_default(const std::string& setting);

class ScreenFiles final : public ScreenWriter {
 public:
  ScreenFiles() = default;  // text dumps only
  // Ready to write text dumps, and pictures too when `pictures` (the font is loaded now, so a
  // missing one stops the run before it starts); the message when the font cannot be loaded.
  static std::variant<ScreenFiles, std::string> open(const std::string& font_path, bool pictures);
  // Ready for both kinds, with a font already loaded.
  static ScreenFiles with_font(std::shared_ptr<const BitmapFont> font);

  // Writes the dump of `view` to `path`, replacing the file; the reason when it cannot.
  std::optional<std::string> write(const platform::DisplayView& view,
                                   const std::string& path) const override;

 private:
  std::shared_ptr<const BitmapFont> font_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace host::pixel
