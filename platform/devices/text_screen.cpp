// Cells are stored row-major. Every mutator moves the generation on once for each row it changes.
#include "platform/devices/text_screen.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace platform {

TextScreen::TextScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * rows) {
  assert(columns > 0 && rows > 0);
}

TextCell& TextScreen::cell(int column, int row) {
  assert(contains(column, row));
  return cells_[static_cast<size_t>(row) * columns_ + column];
}

// Overwriting one half of a two-column pair leaves the other half as a blank: half a glyph cannot
// be shown. Each cell keeps its own attribute, so the blank keeps the one the pair had.
void TextScreen::break_pair_at(int column, int row) {
  const CellPart part = at(column, row).part;
  const int partner = part == CellPart::Left ? column + 1 : column - 1;
  if (part == CellPart::Single || !contains(partner, row)) return;
  TextCell& other = cell(partner, row);
  other = TextCell{0x20, CellPart::Single, other.attr};
}

void TextScreen::put_single(int column, int row, uint8_t code, const TextAttr& attr) {
  if (!contains(column, row)) return;
  break_pair_at(column, row);
  cell(column, row) = TextCell{code, CellPart::Single, attr};
  touch();
}

void TextScreen::put_double(int column, int row, uint16_t code, const TextAttr& attr) {
  if (!contains(column, row)) return;
  break_pair_at(column, row);
  cell(column, row) = TextCell{code, CellPart::Left, attr};
  if (contains(column + 1, row)) {
    break_pair_at(column + 1, row);
    cell(column + 1, row) = TextCell{code, CellPart::Right, attr};
  }
  touch();
}

// The first row filled, the others copies of it: a row copied at once costs less than its cells
// stored one by one.
void TextScreen::clear(const TextAttr& attr) {
  clear_row(0, attr);
  const auto first_row = cells_.begin(), end_of_first = first_row + columns_;
  for (int row = 1; row < rows_; ++row) {
    std::copy(first_row, end_of_first, first_row + static_cast<ptrdiff_t>(row) * columns_);
  }
  touch(rows_ - 1);
}

void TextScreen::clear_row(int row, const TextAttr& attr) {
  if (row < 0 || row >= rows_) return;
  const auto first = cells_.begin() + static_cast<ptrdiff_t>(row) * columns_;
  std::fill(first, first + columns_, TextCell{0x20, CellPart::Single, attr});
  touch();
}

void TextScreen::scroll_up(const TextAttr& fill) {
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(static_cast<size_t>(columns_) * rows_, TextCell{0x20, CellPart::Single, fill});
  touch(rows_);
}

void TextScreen::set_rows(int rows, const TextAttr& fill) {
  assert(rows > 0);
  rows_ = rows;
  cells_.resize(static_cast<size_t>(columns_) * rows_, TextCell{0x20, CellPart::Single, fill});
  touch(rows_);
}

}  // namespace platform
