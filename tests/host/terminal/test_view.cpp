/*
 * Builds display pictures cell by cell, so that tests need no running machine. blank_view() sizes
 * the row-major cell array and sets the palette, the two put functions overwrite cells in it, and
 * menu_view() combines them. Positions are used as given, so the caller keeps them inside the
 * view.
 */
#include "host/terminal/test_view.h"

namespace host::terminal::testing {

platform::DisplayView blank_view(int rows, int columns) {
  platform::DisplayView view;
  view.columns = columns;
  view.rows = rows;
  view.cells.assign(static_cast<size_t>(rows) * columns, platform::DisplayCell{});
  view.palette = platform::Palette::pc98_digital();
  view.palette.set_pc98(0, 0x226);
  return view;
}

void put_text(platform::DisplayView& view, int column, int row, const std::string& text, uint8_t fg,
              uint8_t bg) {
  for (unsigned char c : text) {
    view.cells[row * view.columns + column++] = {c, platform::CellPart::Single, fg, bg, false};
  }
}

void put_double(platform::DisplayView& view, int column, int row, uint16_t code, uint8_t fg,
                uint8_t bg) {
  // Both halves carry the same code; only the part tells left from right.
  view.cells[row * view.columns + column] = {code, platform::CellPart::Left, fg, bg, false};
  view.cells[row * view.columns + column + 1] = {code, platform::CellPart::Right, fg, bg, false};
}

platform::DisplayView menu_view(int rows) {
  platform::DisplayView view = blank_view(rows);
  constexpr uint16_t heavy_horizontal = 0x86A3, vertical = 0x86A5, light_horizontal = 0x86A2;
  for (int row = 1; row <= 23; ++row) {
    const bool edge = row == 1 || row == 23;
    const bool divider = row % 2 == 1;
    // Each piece is two cells wide: the last starts at 77 and fills 78, leaving columns 0 and 79
    // blank.
    for (int column = 1; column < 79; column += 2) {
      const bool frame_column = column == 1 || column == 53 || column == 77;
      uint16_t code = 0;
      if (edge)
        code = heavy_horizontal;
      else if (frame_column)
        code = vertical;
      else if (divider && column < 53)
        code = light_horizontal;
      if (code != 0) put_double(view, column, row, code, 5);
    }
    if (!edge && !divider && row >= 4) {
      // Slots sit on the even rows: row 4 gives slot 1 and code 0x8740, row 22 gives slot 10 and
      // 0x8749.
      const int slot = (row - 2) / 2;
      put_double(view, 3, row, static_cast<uint16_t>(0x873F + slot));
      put_text(view, 6, row, "Title " + std::to_string(slot));
    }
  }
  put_double(view, 58, 19, 0x8250);  // full-width digits of the clock
  put_double(view, 60, 19, 0x8251);
  return view;
}

}  // namespace host::terminal::testing
