// Each emulated text cell in exactly one terminal column: what to write there, how many columns
// it covers, and whether the terminal's cursor can be trusted to stand after it.
//
// A wide character covers its two columns at once. A two-column piece written as two narrow
// characters (line pieces, circled numbers, shades) takes one column each. Characters of
// ambiguous East Asian width are drawn one column wide by some terminals and two by others:
// after one the cursor is placed explicitly (narrow), or they are written once over both columns
// of a piece (wide), or replaced by ASCII look-alikes (ascii). A circled number, which one
// column cannot show whole, is its digits unless the terminal draws it wide. A renderer writes
// the right column of such a piece before the left one, so a terminal that draws the left one
// wide shows the piece over both columns instead of losing it under its right neighbour, and one
// that draws it narrow still has the right column painted. Whatever is written is printable
// UTF-8: no byte of the emulated screen reaches the terminal as it is.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/glyphs.h"
#include "host/common/host_settings.h"
#include "platform/machine/display.h"

namespace host::terminal {

// The bytes written for one terminal column, held in place: one UTF-8 character or an ASCII
// stand-in (a frame copies thousands of them).
class CellText {
 public:
  CellText() = default;
  CellText(std::string_view text);  // at most 4 bytes are kept: one UTF-8 character, the most
                                    // a cell is given
  CellText(const char* text) : CellText(std::string_view(text)) {}
  CellText(const std::string& text) : CellText(std::string_view(text)) {}
  explicit CellText(char c) : bytes_{c}, size_(1) {}
  std::string_view view() const { return {bytes_, size_}; }
  bool empty() const { return size_ == 0; }
  // The text at `at`, which has room for sizeof(CellText): the bytes are copied whole, which
  // takes one store, and the end of the text returned.
  char* write_to(char* at) const {
    std::memcpy(at, bytes_, sizeof bytes_);
    return at + size_;
  }
  // The unused bytes are always zero, so equal texts are equal bytes (a renderer compares its
  // cells as words).
  bool operator==(const CellText& other) const = default;

 private:
  char bytes_[4] = {};
  uint8_t size_ = 0;
};
static_assert(sizeof(CellText) == 5);

struct PlacedCell {
  CellText text;           // empty for a column covered by the wide character to its left
  int8_t span = 1;         // columns covered: 1 or 2; 0 for a covered column
  bool uncertain = false;  // the terminal may advance by other than `span` after it
  bool pair = false;       // the left column of a piece written as two narrow characters
  bool operator==(const PlacedCell&) const = default;
};

// How the terminal draws what is ambiguous: the width, and whether it draws the VT100
// line-drawing characters (─ │ ┌ ┼ ▒ ...) itself in one column whatever their width, as xterm
// does; drawn wide, those are then written in their heavy forms.
// `measured`: the width was found out from the terminal itself, so that the cursor can be
// trusted after those characters and rows are written in runs.
struct Drawing {
  AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;
  bool lines_drawn_narrow = false;
  bool measured = false;
};

// The terminal columns of one emulated row.
std::vector<PlacedCell> place_row(const platform::DisplayView& view, int row, Drawing drawing);

// place_row() that remembers what each character became: a screen shows a few hundred distinct
// characters, and working each out (glyph, width, stand-in, UTF-8) costs more than the rest of a
// frame. User-defined characters, whose pattern may change, are remembered by the shade their
// pattern shows as; plain ASCII, which is itself, is never looked up.
class CellPlacer {
 public:
  explicit CellPlacer(Drawing drawing) : drawing_(drawing) {}
  Drawing drawing() const { return drawing_; }
  void set_drawing(Drawing drawing);
  // Fills `cells` (resized to the row's width).
  void place_row(const platform::DisplayView& view, int row, std::vector<PlacedCell>& cells);

 private:
  // Keys: code << 3 | part << 1 | has a right half; user-defined: kUserDefined | shade << 1 | has
  // a right half.
  static constexpr uint32_t kUserDefined = 1u << 24;
  static constexpr uint32_t kNoKey = ~0u;
  struct Known {
    uint32_t key = kNoKey;
    PlacedCell cells[2];
    int columns = 0;
  };
  const Known& entry_of(uint32_t key, const platform::DisplayView& view, int row, int column);
  Known& known(uint32_t key);
  void grow_known();

  Drawing drawing_;
  // Open addressing in a table of a power of two entries, at most half of them used: a lookup
  // per cell costs a few instructions, where a node-based map costs dozens.
  std::vector<Known> known_;
  size_t known_count_ = 0;
  int known_shift_ = 32;  // 32 - log2 of the table's size
};

}  // namespace host::terminal
