// Where the emulated screen stands on the terminal: 80 columns from the left edge, and the rows
// that hold something. A terminal with fewer rows than the screen still shows it whole when the
// rows it leaves out are blank (an 80x24 terminal shows the 10-slot menu, whose frame ends on
// row 24); one too small for what the screen holds shows a one-line notice instead.
#pragma once
#include <string>

#include "platform/machine/display.h"

namespace host::terminal {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

struct Layout {
  bool fits = true;
  int first_row = 0;   // emulated row on the terminal's first row
  int shown_rows = 0;  // emulated rows on the terminal, from first_row
  int needed_columns = 0;
  int needed_rows = 0;
  bool operator==(const Layout&) const = default;
};

// A row holds something when a cell shows a character other than a blank, or a background
// other than colour 0, or an underline.
bool row_holds_something(const platform::DisplayView& view, int row);

Layout choose_layout(const platform::DisplayView& view, TerminalSize size);

// The notice for a terminal too small: the size needed and how to leave, in as many words as
// its width holds (lines joined by CR LF when even the shortest form is wider).
std::string size_notice(const Layout& layout, TerminalSize size);

}  // namespace host::terminal
