/*
 * Turns a display view into text: the characters row by row, then a hex digit per cell for the
 * foreground and the background colours. A row is walked by the column counts that append_cell()
 * returns, so a two-column character is taken in one step and its right half is not visited.
 * write_screen_dump() builds the whole text before it starts replacing the file.
 */
#include "host/common/screen_dump.h"

#include "text/whole_file.h"

#include <cstdio>

#include "host/common/glyphs.h"

namespace host {
namespace {

using platform::DisplayCell;
using platform::DisplayView;

// A two-column character whose right half is missing (cut at the right edge) has one column.
bool has_right_half(const DisplayView& view, int column, int row) {
  return column + 1 < view.columns && view.at(column + 1, row).part == platform::CellPart::Right;
}

// Appends what the cell at (column, row) shows; returns the columns that took.
int append_cell(std::string& line, const DisplayView& view, int column, int row) {
  const Glyph glyph = glyph_of(view.at(column, row), view);
  const bool room = has_right_half(view, column, row);
  switch (glyph.width) {
    case Glyph::Width::Narrow:
      line += glyph.text;
      return 1;
    case Glyph::Width::RightHalf:  // its left half is gone
      // Reached when the cell before did not take this one along; the space keeps the columns
      // after it in place.
      line += ' ';
      return 1;
    case Glyph::Width::WideOnce:
      // A wide character without its right half cannot be shown in one column, so U+FFFD takes its
      // place and the row keeps its width.
      line += room ? glyph.text : text::utf8(U'\uFFFD');
      return room ? 2 : 1;
    case Glyph::Width::NarrowPair:
      line += glyph.text;
      // The pair fills two columns with two characters; without room the second is dropped and
      // only one column is counted.
      if (room) line += glyph.pair_second;
      return room ? 2 : 1;
  }
  return 1;
}

using ColourOf = uint8_t (*)(const DisplayCell&);

void append_colours(std::string& dump, const DisplayView& view, ColourOf colour_of) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      // The mask keeps the index within the sixteen digits: a value of 0x1A would print A.
      dump += kHex[colour_of(view.at(column, row)) & 0x0F];
    }
    dump += '\n';
  }
}

}  // namespace

std::string screen_dump_row(const DisplayView& view, int row) {
  std::string line;
  // Each step is 1 or 2, and 2 only when has_right_half() found a next column, so the walk ends
  // exactly at view.columns.
  for (int column = 0; column < view.columns;) column += append_cell(line, view, column, row);
  return line;
}

std::string screen_dump(const DisplayView& view) {
  std::string dump;
  for (int row = 0; row < view.rows; ++row) dump += screen_dump_row(view, row) + '\n';
  dump += "fg\n";
  append_colours(dump, view, [](const DisplayCell& cell) { return cell.fg; });
  dump += "bg\n";
  append_colours(dump, view, [](const DisplayCell& cell) { return cell.bg; });
  return dump;
}

std::optional<std::string> write_screen_dump(const DisplayView& view, const std::string& path) {
  const std::string dump = screen_dump(view);
  return text::replace_whole_file(path, [&dump](std::FILE* file) -> std::optional<std::string> {
    std::fwrite(dump.data(), 1, dump.size(), file);  // an error shows as the file is closed
    return std::nullopt;
  });
}

}  // namespace host
