/*
 * Plays a terminal in memory, so tests can look at what a run of output bytes leaves on the
 * screen. write() hands escape sequences to sequence() and control(), which move the cursor, erase
 * or set the pen, and characters to character() and put(), which store text, pen and span in the
 * grid. Cursor, pen and pending wrap last from one write() to the next, but a control sequence
 * must be complete within one. Bytes and sequences it does not expect are reported as test
 * failures, after which reading goes on.
 */
#include "host/terminal/fake_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "host/common/glyphs.h"
#include "text/east_asian_width.h"

namespace host::terminal::testing {
namespace {

// Reads the parameter at index, counted from 0, and gives missing if it is absent or empty. For
// "5;12" and index 1 the loop finds the ';' at 1, start becomes 2 and the piece is "12". A piece
// that does not begin with a number makes std::stoi throw.
int number(const std::string& text, size_t index, int missing) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = text.find(';', start);
    if (start == std::string::npos) return missing;
    ++start;
  }
  // Without another ';' the length is far too large, and substr() then stops at the end of the
  // text.
  const std::string piece = text.substr(start, text.find(';', start) - start);
  return piece.empty() ? missing : std::stoi(piece);
}

}  // namespace

FakeTerminal::FakeTerminal(int columns, int rows, int ambiguous_width)
    : columns_(columns),
      rows_(rows),
      ambiguous_width_(ambiguous_width),
      grid_(static_cast<size_t>(columns) * rows) {}

void FakeTerminal::write(std::string_view written) {
  const std::string bytes(written);
  // The loop head does not advance i: sequence() and character() return the index after what they
  // consumed, and single control bytes fall through to the ++i at the end.
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      i = sequence(bytes, i);
      continue;
    }
    if (b == '\r') {
      column_ = 0;
      pending_wrap_ = false;
    } else if (b == '\n') {
      // Moves down without changing the column, so output needs a '\r' as well to start a new
      // line.
      line_feed();
    } else if (b < 0x20 || b == 0x7F) {
      ADD_FAILURE() << "control byte " << int(b) << " reached the terminal";
    } else {
      i = character(bytes, i);
      continue;
    }
    ++i;
  }
}

size_t FakeTerminal::character(const std::string& bytes, size_t at) {
  size_t next = at;
  const std::optional<char32_t> decoded = utf8_next(bytes, next);
  if (!decoded) {
    ADD_FAILURE() << "malformed UTF-8 reached the terminal";
    return at + 1;
  }
  const std::string text = bytes.substr(at, next - at);
  const char32_t c = *decoded;
  if (c >= 0x80 && c < 0xA0) ADD_FAILURE() << "a C1 control reached the terminal";
  const text::EastAsianWidth width = text::east_asian_width(c);
  // The constructor sets the width of ambiguous characters, so the same bytes can be tried on a
  // terminal that draws them in one column or in two.
  put(text, width == text::EastAsianWidth::Wide        ? 2
            : width == text::EastAsianWidth::Ambiguous ? ambiguous_width_
                                                       : 1);
  return next;
}

// Bytes 0x30 to 0x3F are parameters and the first other byte is taken as the final one. For
// "\x1b[5;12H" at 0, i stops at 6, the parameters are the 4 bytes from index 2, and the return
// value is 7.
size_t FakeTerminal::sequence(const std::string& bytes, size_t at) {
  if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
    ADD_FAILURE() << "an escape that is no control sequence reached the terminal";
    return at + 1;
  }
  size_t i = at + 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  if (i >= bytes.size()) {
    ADD_FAILURE() << "unfinished control sequence";
    return i;
  }
  control(bytes.substr(at + 2, i - at - 2), bytes[i]);
  return i + 1;
}

void FakeTerminal::control(const std::string& parameters, char final_byte) {
  const bool private_mode = !parameters.empty() && parameters[0] == '?';
  switch (final_byte) {
    case 'H':
      // Positions count from 1 in the sequence and from 0 in the grid. A missing one counts as 1,
      // so a bare H goes to the top left corner; one beyond the screen is clamped to its edge.
      row_ = std::clamp(number(parameters, 0, 1) - 1, 0, rows_ - 1);
      column_ = std::clamp(number(parameters, 1, 1) - 1, 0, columns_ - 1);
      pending_wrap_ = false;
      return;
    case 'G':
      column_ = std::clamp(number(parameters, 0, 1) - 1, 0, columns_ - 1);
      pending_wrap_ = false;
      return;
    case 'J': {
      // With 2 the whole grid is erased, without a parameter the part from the cursor on. The
      // cursor stays, and the erased cells take the current pen.
      const int start = number(parameters, 0, 0) == 2 ? 0 : row_ * columns_ + column_;
      std::fill(grid_.begin() + start, grid_.end(), Cell{" ", pen_, 1});
      return;
    }
    case 'm':
      // The pen is the latest sequence as written, not a sum of attributes, so tests can compare
      // it with what rendition() returns.
      pen_ = "\x1b[" + parameters + "m";
      return;
    case 'h':
    case 'l':
      // Private modes are accepted without any effect on the grid.
      if (private_mode) return;
      break;
    default:
      break;
  }
  ADD_FAILURE() << "unexpected control sequence: " << parameters << final_byte;
}

void FakeTerminal::put(const std::string& character, int width) {
  // A character in the last column leaves the cursor there with the wrap pending, and only the
  // next character moves to a new line. A wide one that would start in the last column wraps at
  // once.
  if (pending_wrap_ || (width == 2 && column_ == columns_ - 1)) {
    column_ = 0;
    line_feed();
  }
  pending_wrap_ = false;
  // Has to come before the new cells are stored, as it reads the spans of the old ones.
  blank_pair_at(column_);
  if (width == 2) blank_pair_at(column_ + 1);
  at(column_, row_) = {character, pen_, width == 2 ? 2 : 1};
  if (width == 2) at(column_ + 1, row_) = {"", pen_, 0};
  column_ += width;
  if (column_ >= columns_) {
    column_ = columns_ - 1;
    pending_wrap_ = true;
  }
}

// Writing over either half of a wide character blanks the other half.
void FakeTerminal::blank_pair_at(int column) {
  // With a wide character in columns 4 and 5, writing at 5 finds span 0 and blanks 4; writing at 4
  // finds span 2 and blanks 5. Column + 1 exists then, because put() starts no wide character in
  // the last column.
  Cell& cell = at(column, row_);
  if (cell.span == 2) at(column + 1, row_) = {" ", cell.pen, 1};
  if (cell.span == 0 && column > 0) at(column - 1, row_) = {" ", cell.pen, 1};
  cell.span = 1;
}

void FakeTerminal::line_feed() {
  pending_wrap_ = false;
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // On the bottom row the screen scrolls: the top row is rotated to the end and blanked there, and
  // scrolled_ counts it.
  std::rotate(grid_.begin(), grid_.begin() + columns_, grid_.end());
  std::fill(grid_.end() - columns_, grid_.end(), Cell{" ", pen_, 1});
  ++scrolled_;
}

// Gives one entry for each column; the right half of a wide character is an empty string, which
// text() joins away.
std::vector<std::string> FakeTerminal::cells(int row) const {
  std::vector<std::string> texts;
  for (int column = 0; column < columns_; ++column)
    texts.push_back(grid_[row * columns_ + column].text);
  return texts;
}

std::string FakeTerminal::text(int row) const {
  std::string joined;
  for (const std::string& t : cells(row)) joined += t;
  return joined;
}

// Refers into the grid, so a later write() can change the string.
const std::string& FakeTerminal::rendition_at(int column, int row) const {
  return grid_[row * columns_ + column].pen;
}

}  // namespace host::terminal::testing
