// What changed in the picture of a view since the last one: a window redraws and hands to the
// window system only those areas, so that a tick of the clock costs its few cells, not the
// screen.
//
// Kept from the last view: its cells, the mouse cursor, the graphics plane's tiles (compared
// only when the plane's generation moved) and what changes the whole picture at once (its size,
// the palette, the user-defined characters).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/pixel/renderer.h"
#include "platform/machine/display.h"

namespace host::pixel {

class PictureChanges {
 public:
  // The areas of `view`'s picture that differ from the last view's: the whole picture for the
  // first view and after a change of size, palette or user-defined characters; none when
  // nothing changed. At most one area for each text row or tile row.
  std::vector<Area> since_last(const platform::DisplayView& view);

 private:
  bool whole_changed(const platform::DisplayView& view) const;
  void remember(const platform::DisplayView& view);
  void changed_cells(const platform::DisplayView& view, std::vector<Area>& areas) const;
  void changed_tiles(const platform::DisplayView& view, std::vector<Area>& areas) const;
  void changed_cursor(const platform::DisplayView& view, std::vector<Area>& areas) const;

  bool first_ = true;
  platform::Family family_ = platform::Family::Pc98;
  int columns_ = 0, rows_ = 0, cell_height_ = 0;
  ImageSize size_{0, 0};
  std::vector<platform::DisplayCell> cells_;
  platform::Palette palette_;
  std::map<uint16_t, std::array<uint8_t, 32>> user_characters_;
  platform::MouseCursorView mouse_;
  std::optional<platform::GraphicsPlane> plane_;
  uint64_t plane_generation_ = 0;
};

}  // namespace host::pixel
