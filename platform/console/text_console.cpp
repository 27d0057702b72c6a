#include "platform/console/text_console.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kTabWidth = 8;
const TextAttr kBlank{};            // colour 7 on 0, no flags: what the console erases with
const EscapeToken kNoParameters{};  // what a control's handler is given
// The painting of a family whose display has nothing to do for a written cell.
constexpr auto kNoPainting = [](int, int, int, const TextAttr&) {};

constexpr ConsoleRoute kControls[] = {{0, '\r', &TextConsole::carriage_return},
                                      {0, '\n', &TextConsole::line_feed},
                                      {0, '\b', &TextConsole::backspace},
                                      {0, '\t', &TextConsole::tab}};

}  // namespace

TextConsole::TextConsole(TextScreen& text, int& column, int& row, const ConsoleFamily& family)
    : text_(text),
      column_(column),
      row_(row),
      family_(family),
      attr_(family.cell_attr(rendition_)) {}

void TextConsole::write(uint8_t byte) {
  write_painting(byte, kNoPainting);
}

// A lead byte pairs only with a byte written at the same cursor: when the cursor was moved
// from outside in between (the AT's BIOS cursor), the lead byte is dropped, so it can neither
// join an unrelated byte into a wrong character nor shift what follows.
void TextConsole::write_parsed(uint8_t byte) {
  if (parser_.lead_pending() && !lead_at_cursor()) parser_.drop_lead();
  parser_.feed(byte, *this);
  note_lead();
}

void TextConsole::control(uint8_t code) {
  route(*this, std::span<const ConsoleRoute>(kControls), 0, code, kNoParameters);
}

void TextConsole::sequence(const EscapeToken& token) {
  route(*this, family_.sequences, token.marker, token.final_byte, token);
}

// The cursor may have been set anywhere (the AT's BIOS cursor); the console writes only on the
// screen. A two-column character does not start in the last column: it goes to the next line
// whole. Writing over half of a two-column character blanks its other half, which changes too.
void TextConsole::print(int width, uint16_t code) {
  if (!family_.paints_cells) return put(width, code, kNoPainting);
  put(width, code, [this](int column, int row, int count, const TextAttr& attr) {
    cells_written(column, row, count, attr);
  });
}

void TextConsole::print_cutting(int width, uint16_t code) {
  column_ = std::clamp(column_, 0, text_.columns() - 1);
  row_ = std::clamp(row_, 0, text_.rows() - 1);
  if (column_ + width > text_.columns()) new_line();
  // Writing over half of a pair that reaches past what is written blanks the other half too.
  const int last = column_ + width - 1;
  const bool left_breaks = text_.at(column_, row_).part == CellPart::Right;
  const bool right_breaks = text_.at(last, row_).part == CellPart::Left;
  if (width == 1) {
    text_.put_single(column_, row_, static_cast<uint8_t>(code), attr_);
  } else {
    text_.put_double(column_, row_, code, attr_);
  }
  if (family_.paints_cells) {
    cells_changed(column_ - (left_breaks ? 1 : 0), row_,
                  width + (left_breaks ? 1 : 0) + (right_breaks ? 1 : 0));
  }
  advance(width);
}

void TextConsole::new_line() {
  column_ = 0;
  line_feed(kNoParameters);
}

void TextConsole::carriage_return(const EscapeToken&) {
  column_ = 0;
}

void TextConsole::line_feed(const EscapeToken&) {
  if (row_ + 1 < text_.rows()) {
    ++row_;
    return;
  }
  text_.scroll_up(kBlank);
  scrolled();
}

void TextConsole::backspace(const EscapeToken&) {
  column_ = std::max(column_ - 1, 0);
}

void TextConsole::tab(const EscapeToken&) {
  advance(kTabWidth - column_ % kTabWidth);
}

// CUP - ECMA-48 8.3.21: row;column, 1-based; missing or zero parameters mean 1.
void TextConsole::cursor_position(const EscapeToken& token) {
  row_ = std::clamp(token.param(0, 1), 1, text_.rows()) - 1;
  column_ = std::clamp(token.param(1, 1), 1, text_.columns()) - 1;
}

// ED - ECMA-48 8.3.39: 0 cursor to end, 1 start to cursor, 2 all (and home); each family does
// the modes it knows.
void TextConsole::erase_display(const EscapeToken& token) {
  const int mode = token.param(0, 0);
  if (mode < 0 || mode > 2 || !(family_.erase_display_modes & (1 << mode))) return;
  const int cursor = row_ * text_.columns() + column_;
  const int last = text_.columns() * text_.rows() - 1;
  switch (mode) {
    case 0:
      erase_cells(cursor, last);
      break;
    case 1:
      erase_cells(0, cursor);
      break;
    case 2:
      text_.clear(kBlank);
      erased();
      row_ = column_ = 0;
      break;
  }
}

// EL - ECMA-48 8.3.41: 0 cursor to end of line, 1 start of line to cursor, 2 the whole line.
void TextConsole::erase_line(const EscapeToken& token) {
  const int start = row_ * text_.columns();
  const int end = start + text_.columns() - 1;
  const int mode = token.param(0, 0);
  if (mode == 0 || mode == 1 || mode == 2) {
    erase_cells(mode == 0 ? start + column_ : start, mode == 1 ? start + column_ : end);
  }
}

void TextConsole::erase_cells(int first, int last) {
  const int columns = text_.columns();
  for (int i = first; i <= last; ++i) {
    text_.put_single(i % columns, i / columns, ' ', kBlank);
    if (family_.paints_cells) cells_changed(i % columns, i / columns, 1);
  }
}

void TextConsole::select_rendition(const EscapeToken& token) {
  if (token.param_count == 0) apply_rendition(0);
  for (int i = 0; i < token.param_count; ++i) apply_rendition(token.param(i, 0));
  attr_ = family_.cell_attr(rendition_);
}

// A code's rule is the only one that holds it (sgr_rules_apart): the search ends there.
void TextConsole::apply_rendition(int code) {
  for (const SgrRule& rule : family_.renditions) {
    if (code >= rule.first && code <= rule.last) return apply_rule(rule, code);
  }
}

void TextConsole::apply_rule(const SgrRule& rule, int code) {
  const uint8_t colour = family_.colours[(code - rule.first) & 7];
  switch (rule.action) {
    case SgrRule::Action::Reset:
      rendition_ = Rendition{};
      break;
    case SgrRule::Action::Set:
      rendition_.*rule.flag = true;
      break;
    case SgrRule::Action::Foreground:
      rendition_.foreground = colour;
      break;
    case SgrRule::Action::Background:
      rendition_.background = colour;
      break;
    case SgrRule::Action::ReversedForeground:
      rendition_.foreground = colour;
      rendition_.reverse = true;
      break;
  }
}

}  // namespace platform
