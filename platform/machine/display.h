// What the emulated screen shows now, cell by cell, for hosts and tests: the character of each
// text cell and the colour numbers in which its glyph and its background show, after reverse
// video, bold and XOR. Colour numbers follow the palette order both machine families share:
// 0 black (the dark blue of PC-98 palette entry 0 while the menu is up), 1 blue, 2 red,
// 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white, 8 grey, 9-15 the dim shades; `palette` says
// which RGB each number shows as at this moment.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/devices/graphics_plane.h"
#include "platform/devices/mouse_cursor.h"
#include "platform/devices/palette.h"
#include "platform/devices/text_screen.h"

namespace platform {

enum class Family : uint8_t { Pc98, At };

struct DisplayCell {
  uint16_t code = 0x20;  // as TextCell::code
  CellPart part = CellPart::Single;
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool underline = false;
  // The cell's own attribute beside the colours it resolves to, for a renderer that draws the
  // glyph itself: PC-98 reverse video and secret (a hidden glyph); always false on the AT.
  bool reverse = false;
  bool secret = false;
  bool operator==(const DisplayCell&) const = default;
};

struct DisplayView {
  Family family = Family::Pc98;
  int columns = 80;
  int rows = 25;
  std::vector<DisplayCell> cells;  // row-major
  Palette palette;
  // The graphics plane behind or under the text, when one is shown (nullptr in AT text mode).
  // For AT mode 0x12 the plane holds the painted text cells too (ink and paper).
  const GraphicsPlane* plane = nullptr;
  int cell_height = 16;  // pixel lines per text row on the plane
  const std::map<uint16_t, std::array<uint8_t, 32>>* user_characters = nullptr;
  MouseCursorView mouse;
  uint64_t generation = 0;  // changes whenever anything shown may have changed

  const DisplayCell& at(int column, int row) const { return cells[row * columns + column]; }
};

struct Pc98Video;
struct AtVideo;
DisplayView view_of(const Pc98Video& video, const MouseCursorView& mouse);
DisplayView view_of(const AtVideo& video);

}  // namespace platform
