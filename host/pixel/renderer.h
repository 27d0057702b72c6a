// The emulated screen as pixels, one emulated pixel to one image pixel.
//
//  PC-98: 640 x 400 (taller when the text has more than 25 rows). The graphics plane in the
//    palette's colours, the mouse cursor drawn into it as the mouse interrupt draws it there,
//    then the text plane in front: a glyph pixel shows the cell's text colour, any other pixel
//    the graphics behind; reverse video inverts the glyph, secret hides it, underline sets the
//    cell's bottom line. The text plane's eight colours are digital, not the palette's.
//  AT, mode 0x12: the plane's 640 x 480, a glyph pixel from the plane's ink and any other from
//    its paper, so a box XORed over text inverts the glyph pixels too.
//  AT, text mode: the text buffer in the text mode's colours, 8 x 16 pixels a cell.
#pragma once
#include <span>

#include "host/pixel/bitmap_font.h"
#include "host/pixel/glyph_source.h"
#include "host/pixel/image.h"
#include "platform/machine/display.h"

namespace host::pixel {

// The size of the picture of a view.
struct ImageSize {
  int width;
  int height;
};
ImageSize image_size(const platform::DisplayView& view);

// A rectangle of the picture: columns x1 .. x2 - 1 of rows y1 .. y2 - 1.
struct Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty() const { return x1 >= x2 || y1 >= y2; }
  bool operator==(const Area&) const = default;
};
// The smallest area holding both.
Area bounding(const Area& a, const Area& b);

// The RGB of a PC-98 text colour 0-7 (1 blue, 2 red, 4 green).
uint32_t pc98_text_rgb(uint8_t colour);

class Renderer {
 public:
  explicit Renderer(const BitmapFont& font) : glyphs_(font) {}

  Image render(const platform::DisplayView& view) const;
  // Renders into `image`, resizing it to the view's size; reuses its storage.
  void render(const platform::DisplayView& view, Image& image) const;
  // Renders only `area` of `image`, which already has the view's size.
  void render(const platform::DisplayView& view, Image& image, Area area) const;
  // Brings `image` up to `view` where `changed` says they differ; the whole of it when its size
  // is not the view's.
  void render_changes(const platform::DisplayView& view, Image& image,
                      std::span<const Area> changed) const;

 private:
  void pc98_text(const platform::DisplayView& view, Image& image, Area area) const;
  void plane_text(const platform::DisplayView& view, Image& image, Area area) const;
  void text_mode(const platform::DisplayView& view, Image& image, Area area) const;

  GlyphSource glyphs_;
};

}  // namespace host::pixel
