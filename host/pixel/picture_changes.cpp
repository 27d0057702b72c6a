/*
 * Compares a view with a copy of the last one and returns the rectangles to redraw. since_last()
 * first asks whether the whole picture must go; only if not does it compare cells, tiles and
 * cursor one by one, as those steps rely on both views having the same shape. It then stores the
 * view for the next call, so each call moves the comparison on.
 */
#include "host/pixel/picture_changes.h"

#include <algorithm>

namespace host::pixel {
namespace {

using platform::DisplayView;
using platform::GraphicsPlane;

constexpr int kCellWidth = 8;
constexpr int kCursorSize = 16;

bool same_cursor(const platform::MouseCursorView& a, const platform::MouseCursorView& b) {
  return a.visible == b.visible && a.x == b.x && a.y == b.y && a.hot_x == b.hot_x &&
         a.hot_y == b.hot_y && a.colour1 == b.colour1 && a.colour2 == b.colour2 &&
         a.pattern == b.pattern;
}

// The hot spot lies on the mouse position, so x 100 with hot_x 3 covers columns 97 to 112, the
// right edge 113 being exclusive. Near a border the area can reach outside the picture.
Area cursor_area(const platform::MouseCursorView& mouse) {
  if (!mouse.visible) return {};
  const int left = mouse.x - mouse.hot_x;
  const int top = mouse.y - mouse.hot_y;
  return {left, top, left + kCursorSize, top + kCursorSize};
}

// Adds one area for each row whose `differs(index)` is true somewhere: from its first differing
// item to its last, each item `width` x `height` pixels.
template <typename Differs>
void add_row_spans(int columns, int rows, int width, int height, Differs&& differs,
                   std::vector<Area>& areas) {
  for (int row = 0; row < rows; ++row) {
    // `last` stays -1 when nothing differs. With 8 x 16 items, differences at columns 3 and 10 of
    // row 2 give the one area 24, 32, 88, 48, unchanged items between them included.
    int first = columns, last = -1;
    for (int column = 0; column < columns; ++column) {
      if (!differs(column, row)) continue;
      first = std::min(first, column);
      last = column;
    }
    if (last >= 0) {
      areas.push_back({first * width, row * height, (last + 1) * width, (row + 1) * height});
    }
  }
}

}  // namespace

std::vector<Area> PictureChanges::since_last(const DisplayView& view) {
  std::vector<Area> areas;
  if (whole_changed(view)) {
    const ImageSize size = image_size(view);
    areas.push_back({0, 0, size.width, size.height});
  } else {
    changed_cells(view, areas);
    changed_tiles(view, areas);
    changed_cursor(view, areas);
  }
  // Must come after the comparisons, which need the old state.
  remember(view);
  return areas;
}

bool PictureChanges::whole_changed(const DisplayView& view) const {
  const ImageSize size = image_size(view);
  // No user characters and an empty set count as the same.
  const bool same_user_characters = view.user_characters == nullptr
                                        ? user_characters_.empty()
                                        : *view.user_characters == user_characters_;
  // Both planes must be absent, or both present with equal sizes; the first half guards the reads
  // through plane_ in the second.
  const bool same_plane = (view.plane == nullptr) == !plane_.has_value() &&
                          (view.plane == nullptr || (view.plane->width() == plane_->width() &&
                                                     view.plane->height() == plane_->height()));
  return first_ || view.family != family_ || view.columns != columns_ || view.rows != rows_ ||
         view.cell_height != cell_height_ || size.width != size_.width ||
         size.height != size_.height || view.palette.rgb != palette_.rgb || !same_user_characters ||
         !same_plane;
}

void PictureChanges::remember(const DisplayView& view) {
  first_ = false;
  family_ = view.family;
  columns_ = view.columns;
  rows_ = view.rows;
  cell_height_ = view.cell_height;
  size_ = image_size(view);
  cells_ = view.cells;
  palette_ = view.palette;
  if (view.user_characters != nullptr) {
    user_characters_ = *view.user_characters;
  } else {
    user_characters_.clear();
  }
  mouse_ = view.mouse;
  // Copying the plane is skipped while its generation stands still. The stored generation is
  // replaced only after this test, which needs the old one.
  if (view.plane == nullptr) {
    plane_.reset();
  } else if (!plane_ || view.plane->generation() != plane_generation_) {
    plane_ = *view.plane;
  }
  plane_generation_ = view.plane != nullptr ? view.plane->generation() : 0;
}

void PictureChanges::changed_cells(const DisplayView& view, std::vector<Area>& areas) const {
  add_row_spans(
      view.columns, view.rows, kCellWidth, view.cell_height,
      [&](int column, int row) {
        // The same index serves both lists only because whole_changed() has ruled out a change of
        // columns or rows.
        const size_t at = static_cast<size_t>(row) * view.columns + column;
        return !(view.cells[at] == cells_[at]);
      },
      areas);
}

// whole_changed() has already made sure that plane_ is there whenever the view has a plane.
void PictureChanges::changed_tiles(const DisplayView& view, std::vector<Area>& areas) const {
  if (view.plane == nullptr || view.plane->generation() == plane_generation_) return;
  const GraphicsPlane& plane = *view.plane;
  add_row_spans(
      plane.tile_columns(), plane.tile_rows(), GraphicsPlane::kTileWidth,
      GraphicsPlane::kTileHeight,
      [&](int column, int row) { return !plane.same_tile(*plane_, column, row); }, areas);
}

void PictureChanges::changed_cursor(const DisplayView& view, std::vector<Area>& areas) const {
  if (same_cursor(view.mouse, mouse_)) return;
  // The old place is redrawn to remove the cursor and the new one to show it. A hidden cursor
  // gives an empty area, so moving it while hidden adds nothing.
  for (const Area& area : {cursor_area(mouse_), cursor_area(view.mouse)}) {
    if (!area.empty()) areas.push_back(area);
  }
}

}  // namespace host::pixel
