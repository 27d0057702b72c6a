#include "host/terminal/renderer.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace host::terminal {
namespace {

constexpr const char* kDefaultRendition = "\x1b[0m";
constexpr const char* kClearScreen = "\x1b[0m\x1b[H\x1b[2J";  // SGR 0, CUP home, ED 2
constexpr const char* kHomeAndClear = "\x1b[H\x1b[2J";
constexpr const char* kEraseBelow = "\x1b[J";  // ED 0 - ECMA-48 8.3.39

char* copy(std::string_view bytes, char* at) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

// Cursor moves are written in place, byte by byte: a frame moves the cursor hundreds of times,
// and a move is a few bytes. Rows and columns have one or two digits: those are written
// straight, without a loop.
char* put_number(int value, char* at) {
  if (value >= 10) {
    if (value >= 100) at = put_number(value / 100, at);
    *at++ = static_cast<char>('0' + value / 10 % 10);
  }
  *at++ = static_cast<char>('0' + value % 10);
  return at;
}

// CUP - ECMA-48 8.3.21
char* put_cursor_position(int row, int column, char* at) {
  *at++ = '\x1b', *at++ = '[';
  at = put_number(row + 1, at);
  *at++ = ';';
  at = put_number(column + 1, at);
  *at++ = 'H';
  return at;
}

// CHA - ECMA-48 8.3.9
char* put_cursor_column(int column, char* at) {
  *at++ = '\x1b', *at++ = '[';
  at = put_number(column + 1, at);
  *at++ = 'G';
  return at;
}

std::string cursor_position(int row, int column) {
  char bytes[32];  // two numbers of at most 10 digits and 4 more bytes
  return std::string(bytes, put_cursor_position(row, column, bytes));
}

bool same_row(const std::vector<platform::DisplayCell>& a, const platform::DisplayView& view,
              int row) {
  const auto begin = view.cells.begin() + row * view.columns;
  return std::equal(begin, begin + view.columns, a.begin() + row * view.columns);
}

}  // namespace

void ByteBuffer::grow(size_t needed) {
  // A full 80 x 25 frame is 9 to 14 KB, and a row's worst case is asked for before the row is
  // written: the first buffer holds both.
  const size_t capacity = std::max({needed, 2 * capacity_, size_t{32768}});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(bytes_.get(), size_, bytes.get());
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

Renderer::Renderer(ColourMode colour, AmbiguousWidth ambiguous)
    : colour_(colour), placer_(Drawing{ambiguous}), surround_(surround_rendition(colour)) {}

void Renderer::invalidate() {
  valid_ = false;
}

void Renderer::set_colour(ColourMode colour) {
  colour_ = colour;
  surround_ = surround_rendition(colour);
  valid_ = false;  // start_over() forgets the renditions in the old colours
}

bool Renderer::set_drawing(Drawing drawing) {
  const Drawing now = placer_.drawing();
  const bool same_picture =
      drawing.ambiguous == now.ambiguous && drawing.lines_drawn_narrow == now.lines_drawn_narrow;
  if (same_picture && drawing.measured == now.measured) return false;
  placer_.set_drawing(drawing);
  // Measured, the same characters are written without the cursor moves after each ambiguous one:
  // what the terminal shows stays right, and only what changes later is written the new way.
  if (same_picture) return false;
  valid_ = false;
  return true;
}

std::string_view Renderer::frame(platform::DisplayView view, const Layout& layout) {
  out_.clear();
  bool all_rows = !valid_ || layout.shown_rows != rows_ || view.columns != columns_;
  if (all_rows) start_over(layout.shown_rows, view.columns);
  all_rows = all_rows || layout.first_row != last_first_row_ ||
             view.palette.rgb != last_palette_.rgb || last_cells_.size() != view.cells.size();
  if (view.palette.rgb != rendition_palette_.rgb) {
    rendition_palette_ = view.palette;
    rendition_by_style_.fill(-1);
  }
  for (int row = 0; row < rows_; ++row) {
    const int view_row = layout.first_row + row;
    if (!all_rows && same_row(last_cells_, view, view_row)) continue;
    mark_changes(view, view_row, row);
    write_row(row);
  }
  last_cells_ = std::move(view.cells);
  last_palette_ = view.palette;
  last_first_row_ = layout.first_row;
  return out_.view();
}

std::string Renderer::notice(const std::string& text) {
  if (!valid_ && notice_ == text) return "";
  valid_ = false;
  notice_ = text;
  return kClearScreen + text;
}

std::string Renderer::finish(const platform::DisplayView& view, const Layout& layout,
                             int terminal_rows) {
  if (!valid_) return kClearScreen;
  int last = -1;
  for (int row = 0; row < rows_; ++row) {
    if (row_holds_something(view, layout.first_row + row)) last = row;
  }
  std::string out = kDefaultRendition;
  if (last + 1 < terminal_rows) {
    out += cursor_position(last + 1, 0);
  } else {
    out += cursor_position(last, 0) + "\r\n";
  }
  return out + kEraseBelow;
}

// The whole terminal in the surround's colour (erasing fills with the current background),
// then every cell of the screen over it.
void Renderer::start_over(int rows, int columns) {
  const std::string_view clear = kHomeAndClear;
  out_.kept(copy(clear, copy(surround_, out_.room(surround_.size() + clear.size()))));
  rows_ = rows;
  columns_ = columns;
  // The move to the last row's last column has the most digits; no column move is longer, but
  // each is stored as a whole word.
  longest_move_ = std::max(cursor_position(rows - 1, columns - 1).size(), sizeof(uint64_t));
  column_moves_.resize(columns);
  for (int column = 0; column < columns; ++column) {
    char bytes[32];
    const size_t size = static_cast<size_t>(put_cursor_column(column, bytes) - bytes);
    assert(size <= sizeof(uint64_t));  // five digits: wider than any screen
    column_moves_[column] = {0, size};
    std::memcpy(&column_moves_[column].bytes, bytes, size);
  }
  renditions_.assign(1, surround_);
  longest_rendition_ = surround_.size();
  rendition_by_style_.fill(-1);
  const Shown blank{" ", 1, 0};
  shown_.assign(static_cast<size_t>(rows) * columns, blank);
  cursor_ = {0, 0};
  rendition_ = 0;
  valid_ = true;
  notice_.clear();
}

uint16_t Renderer::new_rendition(const platform::DisplayCell& cell) {
  return rendition_index(rendition(cell, rendition_palette_, colour_));
}

// One pass over the row: each cell as the terminal is to show it goes into shown_, and marks_
// tells which of them changed and which join their right neighbour. A cell's rendition depends on
// its colours, its underline and the palette alone, so each combination is built once per palette
// (frame() forgets them when the palette changes).
void Renderer::mark_changes(const platform::DisplayView& view, int view_row, int row) {
  placer_.place_row(view, view_row, placed_);
  marks_.resize(columns_);
  // Plain pointers and count: the compiler cannot know that storing a cell's bytes leaves the
  // vectors and the count as they were, and would read them again for every cell.
  const platform::DisplayCell* cells = &view.at(0, view_row);
  const PlacedCell* placed = placed_.data();
  Shown* shown = &shown_[static_cast<size_t>(row) * columns_];
  char* marks = marks_.data();
  int16_t* by_style = rendition_by_style_.data();
  const int columns = columns_;
  int changed = 0;
  char joined = 0;
  for (int column = 0; column < columns; ++column) {
    const platform::DisplayCell& cell = cells[column];
    int16_t& rendition = by_style[(cell.fg & 15) << 5 | (cell.bg & 15) << 1 | cell.underline];
    if (rendition < 0) rendition = static_cast<int16_t>(new_rendition(cell));
    const PlacedCell& place = placed[column];
    const Shown wanted{place.text, place.span, static_cast<uint16_t>(rendition)};
    const bool differs = !(wanted == shown[column]);
    const bool joins = shown[column].span == 2 || wanted.span == 2 || place.pair;
    marks[column] = static_cast<char>((differs ? kChanged : 0) | (joins ? kJoined : 0));
    changed += differs;
    joined |= marks[column];
    shown[column] = wanted;
  }
  if ((joined & kJoined) && changed != 0 && changed != columns) spread_changes();
}

// Both columns of a wide character or a two-column piece are written whenever either is:
// writing over half of a wide character blanks the other half on the terminal.
void Renderer::spread_changes() {
  char* marks = marks_.data();
  for (bool grew = true; grew;) {
    grew = false;
    for (int c = 0; c + 1 < columns_; ++c) {
      if ((marks[c] & kJoined) && (marks[c] & kChanged) != (marks[c + 1] & kChanged)) {
        marks[c] |= kChanged;
        marks[c + 1] |= kChanged;
        grew = true;
      }
    }
  }
}

// Inline in write_row(): it runs for every cell written, mostly without a move or a rendition.
inline char* Renderer::put(Pen& pen, const Shown* shown, int row, int column, char* at) const {
  const Shown& cell = shown[column];
  const bool uncertain = placed_[column].uncertain;
  at = move_to(pen, row, column, at);
  at = use_rendition(pen, cell.rendition, at);
  at = cell.text.write_to(at);
  // At the right edge the terminal may wrap; after an ambiguous character it may stand anywhere.
  const int next = column + cell.span;
  if (next >= columns_ || (uncertain && next + 1 >= columns_)) {
    pen.cursor = {};
  } else {
    pen.cursor.column = uncertain ? -1 : next;
  }
  return at;
}

char* Renderer::put_blank(Pen& pen, int row, int column, uint16_t rendition, char* at) const {
  at = move_to(pen, row, column, at);
  at = use_rendition(pen, rendition, at);
  *at++ = ' ';
  pen.cursor = column + 1 < columns_ ? Cursor{row, column + 1} : Cursor{};
  return at;
}

// A cell the terminal may draw wider or narrower than it covers, with its right column.
char* Renderer::put_right_first(Pen& pen, const Shown* shown, int row, int column, char* at) const {
  if (placed_[column].pair) {
    // Right column first: drawn wide, the left character then covers it instead of being cut by
    // it.
    at = put(pen, shown, row, column + 1, at);
  } else {
    // Drawn narrow, the character would leave its right column as it was: paint it first.
    at = put_blank(pen, row, column + 1, shown[column].rendition, at);
  }
  return put(pen, shown, row, column, at);
}

// Writes the cells of the row that mark_changes() marked: the others show the same already.
void Renderer::write_row(int row) {
  // Each step below takes one column or more and writes one or two cells. The renditions of the
  // row are all made by now, so the longest one is known.
  char* at = out_.room(2 * static_cast<size_t>(columns_) * most_per_cell());
  const Shown* shown = &shown_[static_cast<size_t>(row) * columns_];
  const PlacedCell* placed = placed_.data();
  const char* marks = marks_.data();
  const int columns = columns_;
  Pen pen{cursor_, rendition_};
  for (int column = 0; column < columns; ++column) {
    if (!(marks[column] & kChanged) || shown[column].span == 0) continue;
    const PlacedCell& cell = placed[column];
    if (cell.uncertain && (cell.pair || cell.span == 2) && column + 1 < columns) {
      at = put_right_first(pen, shown, row, column, at);
      column += cell.pair;
    } else {
      at = put(pen, shown, row, column, at);
    }
  }
  out_.kept(at);
  cursor_ = pen.cursor;
  rendition_ = pen.rendition;
}

uint16_t Renderer::rendition_index(const std::string& rendition) {
  const auto found = std::find(renditions_.begin(), renditions_.end(), rendition);
  if (found != renditions_.end()) return static_cast<uint16_t>(found - renditions_.begin());
  renditions_.push_back(rendition);
  longest_rendition_ = std::max(longest_rendition_, rendition.size());
  return static_cast<uint16_t>(renditions_.size() - 1);
}

char* Renderer::write_position(int row, int column, char* at) {
  return put_cursor_position(row, column, at);
}

}  // namespace host::terminal
