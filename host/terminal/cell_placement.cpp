#include "host/terminal/cell_placement.h"

#include <algorithm>
#include <optional>

#include "text/east_asian_width.h"

namespace host::terminal {
namespace {

using Width = Glyph::Width;

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kFirstCircledNumber = U'①';
constexpr char32_t kLastCircledNumber = U'⑳';

struct StandIn {
  char32_t character;
  char ascii;
};

// Look-alikes of the ambiguous-width characters a menu screen shows; box pieces are done apart.
constexpr StandIn kStandIns[] = {
    {U'░', '.'}, {U'▒', ':'}, {U'▓', '#'}, {U'█', '#'},  {U'○', 'o'},  {U'●', '*'}, {U'◎', 'O'},
    {U'□', '#'}, {U'■', '#'}, {U'△', '^'}, {U'▲', '^'},  {U'▽', 'v'},  {U'▼', 'v'}, {U'◇', '*'},
    {U'◆', '*'}, {U'★', '*'}, {U'☆', '*'}, {U'→', '>'},  {U'←', '<'},  {U'↑', '^'}, {U'↓', 'v'},
    {U'×', 'x'}, {U'÷', '/'}, {U'±', '+'}, {U'°', 'o'},  {U'§', 'S'},  {U'※', '*'}, {U'…', '.'},
    {U'‥', '.'}, {U'‐', '-'}, {U'—', '-'}, {U'‘', '\''}, {U'’', '\''}, {U'“', '"'}, {U'”', '"'},
};

// xterm draws the VT100 line-drawing characters itself, one column wide even where it counts
// them two: drawn wide, these would show half a piece. Their heavy forms come from the font.
constexpr std::pair<char32_t, char32_t> kHeavyForms[] = {
    {U'─', U'━'}, {U'│', U'┃'}, {U'┌', U'┏'}, {U'┐', U'┓'}, {U'└', U'┗'}, {U'┘', U'┛'},
    {U'├', U'┣'}, {U'┤', U'┫'}, {U'┬', U'┳'}, {U'┴', U'┻'}, {U'┼', U'╋'}, {U'▒', U'▓'},
};

constexpr char32_t kHorizontalPieces[] = {U'─', U'┄', U'┈', U'╌', U'━', U'┅', U'┉', U'╍', U'═'};
constexpr char32_t kVerticalPieces[] = {U'│', U'┆', U'┊', U'╎', U'┃', U'┇', U'┋', U'╏', U'║'};

// The one character of a glyph's text; nothing when the text is not one UTF-8 character.
std::optional<char32_t> decode(const std::string& text) {
  size_t at = 0;
  const std::optional<char32_t> c = utf8_next(text, at);
  return at == text.size() ? c : std::nullopt;
}

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The character to write: control codes and malformed text never reach the terminal.
char32_t printable(const std::string& text) {
  const std::optional<char32_t> c = decode(text);
  return c && !is_control(*c) ? *c : kReplacement;
}

bool ambiguous(char32_t c) {
  return text::east_asian_width(c) == text::EastAsianWidth::Ambiguous;
}

char box_stand_in(char32_t c) {
  if (std::ranges::find(kHorizontalPieces, c) != std::end(kHorizontalPieces)) return '-';
  if (std::ranges::find(kVerticalPieces, c) != std::end(kVerticalPieces)) return '|';
  return '+';
}

char ascii_of(char32_t c) {
  if (c >= U'─' && c <= U'╿') return box_stand_in(c);
  auto found = std::ranges::find(kStandIns, c, &StandIn::character);
  return found != std::end(kStandIns) ? found->ascii : '?';
}

PlacedCell narrow_cell(char32_t c, AmbiguousWidth mode) {
  if (!ambiguous(c)) return {utf8(c), 1, false};
  if (mode == AmbiguousWidth::Narrow) return {utf8(c), 1, true};
  return {std::string(1, ascii_of(c)), 1, false};
}

bool is_circled_number(char32_t c) {
  return c >= kFirstCircledNumber && c <= kLastCircledNumber;
}

// A circled number in ASCII over its two columns: "1 " to "20".
void place_circled_number(char32_t c, PlacedCell* cells) {
  std::string digits = std::to_string(c - kFirstCircledNumber + 1);
  if (digits.size() < 2) digits += ' ';
  cells[0] = {digits.substr(0, 1), 1, false, true};
  cells[1] = {digits.substr(1, 1), 1, false};
}

char32_t wide_form(char32_t c, bool lines_drawn_narrow) {
  if (!lines_drawn_narrow) return c;
  auto found = std::ranges::find(kHeavyForms, c, &std::pair<char32_t, char32_t>::first);
  return found != std::end(kHeavyForms) ? found->second : c;
}

void place_pair(const Glyph& glyph, Drawing drawing, PlacedCell* cells) {
  const AmbiguousWidth mode = drawing.ambiguous;
  const char32_t left = printable(glyph.text);
  const char32_t right = printable(glyph.pair_second);
  // One column cannot hold a circled number whole: xterm cuts it, others draw an empty box.
  if (mode != AmbiguousWidth::Wide && is_circled_number(left))
    return place_circled_number(left, cells);
  if (mode == AmbiguousWidth::Wide && ambiguous(left)) {
    cells[0] = {utf8(wide_form(left, drawing.lines_drawn_narrow)), 2, true};
    cells[1] = {"", 0, false};
    return;
  }
  cells[0] = narrow_cell(left, mode);
  cells[0].pair = true;
  cells[1] = narrow_cell(right, mode);
}

// Most of a screen is plain ASCII, which needs no width lookup: placed as it is, when it is.
inline bool place_ascii(const platform::DisplayCell& cell, PlacedCell& placed) {
  if (cell.part != platform::CellPart::Single || cell.code >= 0x80) return false;
  const char32_t c = single_byte_character(static_cast<uint8_t>(cell.code));
  if (c >= 0x80) return false;
  placed = {CellText(static_cast<char>(c)), 1, false};
  return true;
}

// Places the cell at `column`; returns how many columns it took.
int place_cell(const platform::DisplayView& view, int row, int column, Drawing drawing,
               PlacedCell* cells) {
  const AmbiguousWidth mode = drawing.ambiguous;
  const platform::DisplayCell& cell = view.at(column, row);
  if (place_ascii(cell, cells[0])) return 1;
  const Glyph glyph = glyph_of(cell, view);
  const bool has_right =
      column + 1 < view.columns && view.at(column + 1, row).part == platform::CellPart::Right;
  switch (glyph.width) {
    case Width::Narrow:
      cells[0] = narrow_cell(printable(glyph.text), mode);
      return 1;
    case Width::RightHalf:
      cells[0] = {" ", 1, false};
      return 1;
    case Width::WideOnce:
      if (!has_right) break;
      cells[0] = {utf8(printable(glyph.text)), 2, false};
      cells[1] = {"", 0, false};
      return 2;
    case Width::NarrowPair:
      if (!has_right) break;
      place_pair(glyph, drawing, cells);
      return 2;
  }
  // The left half of a two-column character cut off at the right edge.
  cells[0] = {"?", 1, false};
  return 1;
}

}  // namespace

std::vector<PlacedCell> place_row(const platform::DisplayView& view, int row, Drawing drawing) {
  std::vector<PlacedCell> cells(view.columns);
  for (int column = 0; column < view.columns;) {
    column += place_cell(view, row, column, drawing, &cells[column]);
  }
  if (drawing.measured) {
    for (PlacedCell& cell : cells) cell.uncertain = false;
  }
  return cells;
}

CellText::CellText(std::string_view text)
    : size_(static_cast<uint8_t>(std::min(text.size(), sizeof bytes_))) {
  std::copy_n(text.data(), size_, bytes_);
}

void CellPlacer::set_drawing(Drawing drawing) {
  drawing_ = drawing;
  known_.clear();
  known_count_ = 0;
  known_shift_ = 32;
}

// The entry of `key`, or the empty one where it goes.
CellPlacer::Known& CellPlacer::known(uint32_t key) {
  if (2 * (known_count_ + 1) > known_.size()) grow_known();
  const size_t mask = known_.size() - 1;
  // Fibonacci hashing: the top bits of the product spread neighbouring codes over the table.
  for (size_t at = (key * 2654435769u) >> known_shift_;; at = (at + 1) & mask) {
    if (known_[at].key == key || known_[at].key == kNoKey) return known_[at];
  }
}

void CellPlacer::grow_known() {
  std::vector<Known> old = std::move(known_);
  known_shift_ -= old.empty() ? 8 : 1;  // 256 entries to start with: a first screen uses ~100
  known_.assign(size_t{1} << (32 - known_shift_), Known{});
  for (const Known& entry : old) {
    if (entry.key != kNoKey) known(entry.key) = entry;
  }
}

// The placement of the two-column character or the half at `column`, whose key (code, part and
// whether it has a right half) is `key`; worked out the first time it is asked for.
const CellPlacer::Known& CellPlacer::entry_of(uint32_t key, const platform::DisplayView& view,
                                              int row, int column) {
  if (view.at(column, row).part == platform::CellPart::Left && view.user_characters != nullptr) {
    // A user-defined character shows as the shade of its pattern, which the program may change:
    // it is remembered by that shade, not by its code.
    const auto found = view.user_characters->find(view.at(column, row).code);
    if (found != view.user_characters->end()) {
      key = kUserDefined | static_cast<uint32_t>(user_character_shade(found->second)) << 1 |
            (key & 1);
    }
  }
  Known& entry = known(key);
  if (entry.key == kNoKey) {
    entry.columns = place_cell(view, row, column, drawing_, entry.cells);
    entry.key = key;
    ++known_count_;
  }
  return entry;
}

void CellPlacer::place_row(const platform::DisplayView& view, int row,
                           std::vector<PlacedCell>& cells) {
  cells.resize(view.columns);
  // Plain pointers and count: the compiler cannot know that storing a cell's bytes leaves the
  // vectors and the view as they were, and would read them again for every cell.
  const platform::DisplayCell* line = &view.at(0, row);
  PlacedCell* out = cells.data();
  const int columns = view.columns;
  uint32_t last_key = kNoKey;
  const Known* last = nullptr;
  for (int column = 0; column < columns;) {
    const platform::DisplayCell& cell = line[column];
    if (place_ascii(cell, out[column])) {
      ++column;
      continue;
    }
    if (cell.part == platform::CellPart::Single && cell.code < 0x80) {
      column += place_cell(view, row, column, drawing_, &out[column]);
      continue;
    }
    const bool has_right =
        column + 1 < columns && line[column + 1].part == platform::CellPart::Right;
    const uint32_t key = static_cast<uint32_t>(cell.code) << 3 |
                         static_cast<uint32_t>(cell.part) << 1 | (has_right ? 1 : 0);
    // A row repeats its characters (a frame's line pieces): the same key, the same entry, which
    // stays where it is until an entry is added.
    if (key != last_key) {
      last = &entry_of(key, view, row, column);
      last_key = key;
    }
    const Known& entry = *last;
    for (int i = 0; i < entry.columns; ++i) out[column + i] = entry.cells[i];
    column += entry.columns;
  }
  if (drawing_.measured) {
    for (PlacedCell& cell : cells) cell.uncertain = false;
  }
}

}  // namespace host::terminal
