#include "host/terminal/layout.h"

#include <algorithm>

namespace host::terminal {
namespace {

constexpr uint16_t kFullWidthBlank = 0x8140;

bool cell_is_blank(const platform::DisplayCell& cell) {
  const bool blank_code = cell.code == 0x20 || cell.code == 0 || cell.code == kFullWidthBlank;
  return blank_code && cell.bg == 0 && !cell.underline;
}

}  // namespace

bool row_holds_something(const platform::DisplayView& view, int row) {
  for (int column = 0; column < view.columns; ++column) {
    if (!cell_is_blank(view.at(column, row))) return true;
  }
  return false;
}

Layout choose_layout(const platform::DisplayView& view, TerminalSize size) {
  int first = view.rows, last = -1;
  for (int row = 0; row < view.rows; ++row) {
    if (!row_holds_something(view, row)) continue;
    first = std::min(first, row);
    last = row;
  }
  if (last < 0) first = last = 0;
  Layout layout;
  layout.needed_columns = view.columns;
  layout.needed_rows = last - first + 1;
  if (size.columns < view.columns || size.rows < layout.needed_rows) {
    layout.fits = false;
    return layout;
  }
  layout.shown_rows = std::min(size.rows, view.rows);
  // Rows below what the terminal holds are left out first, then blank rows at the top.
  layout.first_row = std::max(0, last + 1 - layout.shown_rows);
  return layout;
}

std::string size_notice(const Layout& layout, TerminalSize size) {
  const std::string needed =
      std::to_string(layout.needed_columns) + "x" + std::to_string(layout.needed_rows);
  const std::string have = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  // The longest that fits: from the whole sentence down to the size and the way out.
  const std::string forms[] = {
      "Koyomi needs a terminal of " + needed + " (this one is " + have + "); ESC cancels",
      "Koyomi needs " + needed + " (now " + have + "); ESC cancels",
      "Needs " + needed + "; ESC cancels",
      needed + "; ESC quits",
      needed + " ESC",
  };
  const int width = std::max(size.columns, 1);
  for (const std::string& form : forms) {
    if (static_cast<int>(form.size()) <= width) return form;
  }
  // Narrower still: the shortest form over as many lines as it takes.
  const std::string& shortest = forms[std::size(forms) - 1];
  std::string text;
  for (size_t at = 0; at < shortest.size(); at += width) {
    if (at > 0) text += "\r\n";
    text += shortest.substr(at, width);
  }
  return text;
}

}  // namespace host::terminal
