// The emulated screen on the terminal, writing only what changed.
//
// The renderer remembers what each terminal cell shows (text, rendition, span) and, for a new
// view, writes just the cells that differ: a cursor move where the cursor is not already there
// (CUP, or CHA within the row), a rendition where it changes, the text. Rows whose emulated
// cells did not change since the last frame are not looked at again. After a character whose
// width the terminal may see otherwise (ambiguous width), the next cell is placed by a cursor
// move, so the row cannot shift. A full frame first paints the whole terminal in the black of
// the monitor's surround (in colour modes), so nothing beyond the screen keeps the terminal's own
// background.
//
// Call order: frame() for each new view (after invalidate() on start and resize, which makes the
// next frame clear the terminal and write every cell); notice() instead while the terminal is
// too small; finish() once at the end.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/host_settings.h"
#include "host/terminal/cell_placement.h"
#include "host/terminal/colour.h"
#include "host/terminal/layout.h"
#include "platform/machine/display.h"

namespace host::terminal {

// Bytes written in place, with room made before they are written: a frame is thousands of
// pieces of a few bytes, and appending each to a string costs more than making it.
class ByteBuffer {
 public:
  void clear() { size_ = 0; }
  // Where the next bytes go, with room for at least `count` of them; then kept() with the end of
  // what was written.
  char* room(size_t count) {
    if (capacity_ - size_ < count) grow(size_ + count);
    return bytes_.get() + size_;
  }
  void kept(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  void grow(size_t needed);

  std::unique_ptr<char[]> bytes_;  // left uninitialised: only the pages written are touched
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class Renderer {
 public:
  Renderer(ColourMode colour, AmbiguousWidth ambiguous);

  void invalidate();
  // Renditions in `colour` from now on; the next frame is a full one.
  void set_colour(ColourMode colour);
  // How ambiguous-width characters are drawn from now on; true when the picture changes with it,
  // which makes the next frame a full one (not when the width was only confirmed by measuring).
  bool set_drawing(Drawing drawing);
  // The bytes that make the terminal show `view` as `layout` places it (the layout fits), valid
  // until the next frame. The view is kept to tell the next one's unchanged rows: a caller that
  // is done with it moves it in.
  std::string_view frame(platform::DisplayView view, const Layout& layout);
  // The bytes that show `text` alone on the first row (written once until something else is).
  std::string notice(const std::string& text);
  // The bytes that hand the terminal back below the picture: default rendition, the cursor at
  // the start of the row after the last one that holds something (scrolling when that is past
  // the bottom), everything from there down erased.
  std::string finish(const platform::DisplayView& view, const Layout& layout, int terminal_rows);

 private:
  // What a terminal cell shows, in one word: a frame compares and copies thousands of them.
  struct Shown {
    CellText text;
    int8_t span = 1;
    uint16_t rendition = 0;  // index into renditions_
    // The fields fill the word, and a text's unused bytes are zero: equal cells are equal words.
    bool operator==(const Shown& other) const {
      return std::bit_cast<uint64_t>(*this) == std::bit_cast<uint64_t>(other);
    }
  };
  static_assert(sizeof(Shown) == sizeof(uint64_t));
  struct Cursor {
    int row = -1;  // -1: unknown
    int column = -1;
  };
  // Where the terminal's cursor stands and the rendition it writes with while a row is written:
  // kept in a local, so that they stay in registers while the row's bytes are stored.
  struct Pen {
    Cursor cursor;
    int rendition;
  };
  // A cursor move within the row (CHA) as one word, written with one store.
  struct ColumnMove {
    uint64_t bytes = 0;
    size_t size = 0;
  };
  // mark_changes(): the cell differs from what the terminal shows; the cell joins its right
  // neighbour (a wide character, before or now, or a two-column piece).
  static constexpr char kChanged = 1;
  static constexpr char kJoined = 2;

  void start_over(int rows, int columns);
  void mark_changes(const platform::DisplayView& view, int view_row, int row);
  void spread_changes();
  void write_row(int row);
  // The most bytes put() or put_blank() writes: a move, a rendition and a cell's text.
  size_t most_per_cell() const { return longest_move_ + longest_rendition_ + sizeof(CellText); }
  // These write at `at` and return the end of what they wrote. Inline, as a row asks for each
  // cell written; mostly the cursor is already there.
  char* move_to(Pen& pen, int row, int column, char* at) const {
    if (pen.cursor.row == row && pen.cursor.column == column) return at;
    if (pen.cursor.row == row) {
      const ColumnMove& move = column_moves_[column];
      std::memcpy(at, &move.bytes, sizeof move.bytes);
      at += move.size;
    } else {
      at = write_position(row, column, at);
    }
    pen.cursor = {row, column};
    return at;
  }
  static char* write_position(int row, int column, char* at);
  char* put(Pen& pen, const Shown* shown, int row, int column, char* at) const;
  char* put_blank(Pen& pen, int row, int column, uint16_t rendition, char* at) const;
  char* put_right_first(Pen& pen, const Shown* shown, int row, int column, char* at) const;
  char* use_rendition(Pen& pen, uint16_t rendition, char* at) const {
    if (pen.rendition == rendition) return at;
    const std::string& bytes = renditions_[rendition];
    std::memcpy(at, bytes.data(), bytes.size());
    pen.rendition = rendition;
    return at + bytes.size();
  }
  uint16_t rendition_index(const std::string& rendition);
  uint16_t new_rendition(const platform::DisplayCell& cell);

  ColourMode colour_;
  CellPlacer placer_;
  std::vector<PlacedCell> placed_;  // one row, reused
  std::string surround_;            // the rendition beyond the screen
  bool valid_ = false;
  std::string notice_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Shown> shown_;  // what the terminal shows, rows_ x columns_ (or is about to)
  std::vector<char> marks_;   // mark_changes()' answer for the row being written, reused
  ByteBuffer out_;            // the frame's bytes
  // The emulated cells and palette of the last frame, to skip rows that did not change.
  std::vector<platform::DisplayCell> last_cells_;
  platform::Palette last_palette_;
  int last_first_row_ = -1;
  Cursor cursor_;
  size_t longest_move_ = 0;               // of a cursor move at this size, for most_per_cell()
  std::vector<ColumnMove> column_moves_;  // by column
  // The distinct renditions of the screen, interned: a screen uses a few dozen.
  std::vector<std::string> renditions_;
  size_t longest_rendition_ = 0;  // of those, for most_per_cell()
  int rendition_ = -1;            // the terminal's rendition now; -1 unknown
  std::array<int16_t, 16 * 16 * 2>
      rendition_by_style_{};  // fg, bg, underline -> renditions_ index; -1 none
  platform::Palette rendition_palette_;
};

}  // namespace host::terminal
