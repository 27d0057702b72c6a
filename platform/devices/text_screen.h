// The text plane of an emulated screen: columns x rows cells, each holding one character code and
// its attribute. A two-column character fills two cells, Left and Right, both with the same code,
// so a renderer can draw a cell without looking at its neighbours; writing over one half of such a
// pair blanks the other half, as the hardware does.
//
// Coordinates are 0-based (column, row). The generation counter grows on every change, once for
// each row changed, so a host can tell a screen that changed from one that did not.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

enum class CellPart : uint8_t { Single, Left, Right };

// What a cell's attribute means depends on the machine family:
//  PC-98: colour is the text colour 0-7 in the PC-98 order (GRB bits: 1 blue, 2 red, 4 green);
//         the flags are the hardware's own; the background is the graphics plane behind the cell.
//  AT:    colour and background are the display driver's colour numbers 0-15 (foreground with the
//         bold +8 already applied); the flags are unused.
struct TextAttr {
  uint8_t colour = 7;
  uint8_t background = 0;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool secret = false;
  bool operator==(const TextAttr&) const = default;
};

// code: a byte 0x00-0xFF for a single-byte character, or a two-byte Shift_JIS code (lead << 8 |
// trail) for a two-column character.
struct TextCell {
  uint16_t code = 0x20;
  CellPart part = CellPart::Single;
  TextAttr attr;
  bool operator==(const TextCell&) const = default;
};

class TextScreen {
 public:
  TextScreen(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool contains(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }

  // Inline: every frame reads each cell several times.
  const TextCell& at(int column, int row) const {
    assert(contains(column, row));
    return cells_[static_cast<size_t>(row) * columns_ + column];
  }
  // The cells of a row, left to right: a view reads a row at a time.
  std::span<const TextCell> row_cells(int row) const {
    assert(row >= 0 && row < rows_);
    return {cells_.data() + static_cast<size_t>(row) * columns_, static_cast<size_t>(columns_)};
  }
  // Writes a single-byte character. Out-of-range positions are ignored.
  void put_single(int column, int row, uint8_t code, const TextAttr& attr);
  // Writes a two-column character at column and column + 1 (clipped at the right edge).
  void put_double(int column, int row, uint16_t code, const TextAttr& attr);
  // What put_single (width 1) or put_double (width 2) does, when that breaks no pair beside what
  // it writes: every written cell is on the screen and neither end cuts a pair in two. Returns
  // false, and writes nothing, otherwise. Inline: nearly every character a console prints is one.
  bool put_unbroken(int column, int row, int width, uint16_t code, const TextAttr& attr) {
    // Unsigned, a negative row is past the last one too.
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(rows_) || column < 0 ||
        column + width > columns_) {
      return false;
    }
    TextCell* first = &cells_[static_cast<size_t>(row) * columns_ + column];
    TextCell* last = first + width - 1;
    if (first->part == CellPart::Right || last->part == CellPart::Left) return false;
    // Field by field: a whole cell built first goes through the stack.
    if (width == 1) {
      set(*first, static_cast<uint8_t>(code), CellPart::Single, attr);
    } else {
      set(*first, code, CellPart::Left, attr);
      set(*last, code, CellPart::Right, attr);
    }
    touch();
    return true;
  }

  void clear(const TextAttr& attr);
  void clear_row(int row, const TextAttr& attr);
  void scroll_up(const TextAttr& fill);
  // Gives the screen `rows` rows; rows it gains are blank in `fill`, rows it loses are gone.
  void set_rows(int rows, const TextAttr& fill);

  uint64_t generation() const { return generation_; }

 private:
  void touch(int rows = 1) { generation_ += static_cast<uint64_t>(rows); }
  static void set(TextCell& cell, uint16_t code, CellPart part, const TextAttr& attr) {
    cell.code = code;
    cell.part = part;
    cell.attr = attr;
  }
  void break_pair_at(int column, int row);
  TextCell& cell(int column, int row);

  int columns_;
  int rows_;
  std::vector<TextCell> cells_;
  uint64_t generation_ = 1;
};

}  // namespace platform
