// The console driver core both families share: bytes from INT 29h go through the escape parser;
// characters land at the cursor in the current rendition and move it on, wrapping at the right
// edge and scrolling the whole screen at the bottom; control codes and control sequences are
// looked up in routing tables, and whatever no table names is ignored.
//
// What sets a family apart is data (ConsoleFamily: its SGR rules and colour numbers, its
// sequences, the erase modes it knows, how a rendition becomes a cell attribute) and a few hooks
// for what its display does beside the text (mode switches, painting the cells on a plane).
// The cursor lives where the family keeps it (the PC-98 console's own, the AT's BIOS cursor).
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "platform/console/console_driver.h"
#include "platform/console/escape_parser.h"
#include "platform/devices/text_screen.h"

namespace platform {

// What SGR has built up, before the family turns it into a cell attribute.
struct Rendition {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool secret = false;
};

// SGR - ECMA-48 8.3.117: what the codes first..last do to the rendition.
struct SgrRule {
  enum class Action : uint8_t {
    Reset,               // back to Rendition{}
    Set,                 // `flag` on
    Foreground,          // 30-37: the colour of the code
    Background,          // 40-47: the colour of the code
    ReversedForeground,  // 40-47: the colour of the code as foreground, and reverse on
  };
  int first;
  int last;
  Action action;
  bool Rendition::*flag = nullptr;
};

// No code is held by two of the rules: a family's table is checked with it at compile time, and a
// code's rule is the first that holds it.
constexpr bool sgr_rules_apart(std::span<const SgrRule> rules) {
  for (size_t i = 0; i < rules.size(); ++i) {
    for (size_t j = i + 1; j < rules.size(); ++j) {
      if (rules[i].first <= rules[j].last && rules[j].first <= rules[i].last) return false;
    }
  }
  return true;
}

class TextConsole;
using ConsoleRoute = EscapeRoute<TextConsole>;

struct ConsoleFamily {
  // SGR 30-37 and 40-47 name black, red, green, yellow, blue, magenta, cyan, white; these are
  // the family's numbers for them.
  std::array<uint8_t, 8> colours;
  std::span<const SgrRule> renditions;
  std::span<const ConsoleRoute> sequences;
  uint8_t erase_display_modes;  // bit n set: ED n is done
  TextAttr (*cell_attr)(const Rendition&);
  // Its display paints changed cells beside the text (cells_changed, cells_written); a family whose
  // display has nothing to do for a cell pays no call for each character.
  bool paints_cells = false;
};

class TextConsole : public ConsoleDriver, private EscapeHandler {
 public:
  // `column` and `row` are the cursor, 0-based, kept where the family keeps it.
  TextConsole(TextScreen& text, int& column, int& row, const ConsoleFamily& family);
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  void write(uint8_t byte) override;
  // What write() does, with every byte through the escape parser: slower, and the same.
  void write_parsed(uint8_t byte);

  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  const Rendition& rendition() const { return rendition_; }

  // What the escape parser hands on: characters are printed, controls and sequences run the
  // handler their table names.
  void print(int width, uint16_t code) final;
  void control(uint8_t code) final;
  void sequence(const EscapeToken& token) final;

  // The handlers the routing tables name.
  void carriage_return(const EscapeToken&);
  void line_feed(const EscapeToken&);
  void backspace(const EscapeToken&);
  void tab(const EscapeToken&);
  void cursor_position(const EscapeToken& token);
  void erase_display(const EscapeToken& token);
  void erase_line(const EscapeToken& token);
  void select_rendition(const EscapeToken& token);
  void private_mode(const EscapeToken& token) { switch_mode(token); }

 protected:
  // A private-mode sequence of the family's table (ESC [ > n h, ESC [ = n h ...).
  virtual void switch_mode(const EscapeToken&) {}
  // The text of `count` cells of a row from `column` on changed (told only to a family that paints
  // cells); the same for cells all on the screen, all written in `attr` (a character printed: the
  // display need not look at them); the screen scrolled up a row; the whole screen was erased.
  virtual void cells_changed(int /*column*/, int /*row*/, int /*count*/) {}
  virtual void cells_written(int /*column*/, int /*row*/, int /*count*/, const TextAttr&) {}
  virtual void scrolled() {}
  virtual void erased() {}

  // write() for a family whose display paints written cells: `painted(column, row, count, attr)`
  // does what its cells_written() does, inline in the family's own write(), so that a character
  // printed pays no call for it. Nearly every byte a program writes is a character, part of a
  // sequence or of a pair: each is taken as the parser would take it, with no call into the
  // parser; the rest goes through it.
  template <class Painted>
  void write_painting(uint8_t byte, Painted painted) {
    if (parser_.in_ground() && byte >= 0x20 && byte < 0x7F) return put(1, byte, painted);
    if (parser_.lead_pending()) {
      if (lead_at_cursor()) {
        if (const uint16_t pair = parser_.take_trail(byte)) return put(2, pair, painted);
      }
    } else if (parser_.take_parameter(byte)) {
      return;
    } else if (parser_.take_opening(byte)) {
      return note_lead();
    } else if (const EscapeToken* token = parser_.take_final(byte)) {
      return sequence(*token);
    }
    write_parsed(byte);
  }

 private:
  // A lead byte waits, written where the cursor still is: the next byte may pair with it.
  bool lead_at_cursor() const {
    return parser_.lead_pending() && column_ == lead_column_ && row_ == lead_row_;
  }
  // Keeps where a lead byte that now waits came.
  void note_lead() {
    if (!parser_.lead_pending()) return;
    lead_column_ = column_;
    lead_row_ = row_;
  }
  // print() where write() knows the width: nearly every character lands inside the screen and
  // cuts no pair, and is written at once. Always inline: the compiler would keep one copy for
  // both widths and call it.
  template <class Painted>
  [[gnu::always_inline]] void put(int width, uint16_t code, Painted painted) {
    if (!text_.put_unbroken(column_, row_, width, code, attr_)) return print_cutting(width, code);
    painted(column_, row_, width, attr_);
    advance(width);
  }
  void print_cutting(int width, uint16_t code);  // print() where pairs are cut or the line ends
  void advance(int width) {
    column_ += width;
    if (column_ >= text_.columns()) new_line();
  }
  void new_line();
  void erase_cells(int first, int last);  // row-major cell indices, both included
  void apply_rendition(int code);
  void apply_rule(const SgrRule& rule, int code);

  TextScreen& text_;
  int& column_;
  int& row_;
  const ConsoleFamily& family_;
  EscapeParser parser_;
  int lead_column_ = 0;  // the cursor when the pending lead byte came
  int lead_row_ = 0;
  Rendition rendition_;
  TextAttr attr_;  // what rendition_ gives a written cell
};

}  // namespace platform
