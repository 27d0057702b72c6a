// A small terminal for the renderer's tests: it takes the bytes a host writes and keeps the
// cells they leave, with the few controls the renderer uses (CUP, CHA, ED, SGR, CR, LF), wide
// characters that take two cells, and a choice of how wide it draws ambiguous-width characters.
// Anything else it does not know makes it fail the test, so stray bytes cannot pass unseen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host::terminal::testing {

class FakeTerminal {
 public:
  FakeTerminal(int columns, int rows, int ambiguous_width = 1);

  void write(std::string_view written);

  // The text of a row, one entry per cell: "" for the right half of a wide character.
  std::vector<std::string> cells(int row) const;
  std::string text(int row) const;  // the row's characters joined
  const std::string& rendition_at(int column, int row) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  int scrolled() const { return scrolled_; }

 private:
  struct Cell {
    std::string text = " ";
    std::string pen = "\x1b[0m";
    int span = 1;  // 2 for the left half of a wide character, 0 for its right half
  };
  size_t character(const std::string& bytes, size_t at);
  void put(const std::string& character, int width);
  void blank_pair_at(int column);
  void control(const std::string& parameters, char final_byte);
  void line_feed();
  size_t sequence(const std::string& bytes, size_t at);
  Cell& at(int column, int row) { return grid_[row * columns_ + column]; }

  int columns_, rows_, ambiguous_width_;
  std::vector<Cell> grid_;
  int row_ = 0, column_ = 0;
  bool pending_wrap_ = false;
  std::string pen_ = "\x1b[0m";
  int scrolled_ = 0;
};

}  // namespace host::terminal::testing
