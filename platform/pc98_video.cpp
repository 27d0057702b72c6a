// The PC-98 console driver. Bytes from INT 29h go through the escape parser; characters land at
// the cursor in the current attribute and move it on, wrapping at the right edge and scrolling the
// whole screen at the bottom. Control codes and control sequences (keyed by private marker and
// final byte) are looked up in tables; whatever is not there is ignored.
#include "platform/pc98_video.h"

#include <algorithm>
#include <array>

#include "platform/escape_parser.h"

namespace platform {
namespace {

constexpr int kTabWidth = 8;
constexpr int kLines25 = 25;
const TextAttr kBlank{};  // white, no flags: what the console erases with

// SGR 30-37 name black, red, green, yellow, blue, magenta, cyan, white; the PC-98 numbers colours
// by their bits (1 blue, 2 red, 4 green).
constexpr std::array<uint8_t, 8> kAnsiToPc98 = {0, 2, 4, 6, 1, 3, 5, 7};

struct SgrFlag {
  int code;
  bool TextAttr::*flag;
};
constexpr std::array<SgrFlag, 4> kSgrFlags = {{{4, &TextAttr::underline},
                                               {5, &TextAttr::blink},
                                               {7, &TextAttr::reverse},
                                               {8, &TextAttr::secret}}};

// ESC [ > n h clears the field, ESC [ > n l sets it.
struct ConsoleMode {
  int mode;
  bool Pc98Video::*field;
};
constexpr std::array<ConsoleMode, 3> kConsoleModes = {{{1, &Pc98Video::function_key_row_shown},
                                                       {3, &Pc98Video::lines_25_mode},
                                                       {5, &Pc98Video::cursor_visible}}};

}  // namespace

Pc98Video::Pc98Video(int rows) : text(80, rows), lines_25_mode(rows >= kLines25) {}

struct Pc98Console::State {
  using Route = EscapeRoute<State>;

  explicit State(Pc98Video& v) : video(v) {}

  void take(const EscapeToken& token);
  void print(int width, uint16_t code);
  void print_single(uint8_t code);
  void print_double(uint16_t code);
  void advance(int width);
  void new_line();

  // Control codes.
  void carriage_return(const EscapeToken&) { column = 0; }
  void line_feed(const EscapeToken&);
  void backspace(const EscapeToken&) { column = std::max(column - 1, 0); }
  void tab(const EscapeToken&);
  // Control sequences.
  void cursor_position(const EscapeToken& token);
  void erase_display(const EscapeToken& token);
  void erase_line(const EscapeToken& token);
  void select_rendition(const EscapeToken& token);
  void set_console_mode(const EscapeToken& token) { switch_console_modes(token, false); }
  void reset_console_mode(const EscapeToken& token) { switch_console_modes(token, true); }
  void switch_console_modes(const EscapeToken& token, bool value);
  void apply_rendition(int code);
  void erase_cells(int first, int last);  // row-major cell indices, both included

  Pc98Video& video;
  EscapeParser parser;
  int column = 0;
  int row = 0;
  TextAttr attr;
};

void Pc98Console::State::take(const EscapeToken& token) {
  static constexpr Route kControls[] = {{0, '\r', &State::carriage_return},
                                        {0, '\n', &State::line_feed},
                                        {0, '\b', &State::backspace},
                                        {0, '\t', &State::tab}};
  static constexpr Route kSequences[] = {
      {0, 'H', &State::cursor_position},     {0, 'f', &State::cursor_position},
      {0, 'J', &State::erase_display},       {0, 'K', &State::erase_line},
      {0, 'm', &State::select_rendition},    {'>', 'h', &State::set_console_mode},
      {'>', 'l', &State::reset_console_mode}};
  route_token(*this, token, kControls, kSequences);
}

void Pc98Console::State::print(int width, uint16_t code) {
  if (width == 2) {
    print_double(code);
  } else {
    print_single(static_cast<uint8_t>(code));
  }
}

void Pc98Console::State::print_single(uint8_t code) {
  video.text.put_single(column, row, code, attr);
  advance(1);
}

// A two-column character does not start in the last column: it goes to the next line whole.
void Pc98Console::State::print_double(uint16_t code) {
  if (column + 2 > video.text.columns()) new_line();
  video.text.put_double(column, row, code, attr);
  advance(2);
}

void Pc98Console::State::advance(int width) {
  column += width;
  if (column >= video.text.columns()) new_line();
}

void Pc98Console::State::new_line() {
  column = 0;
  line_feed(EscapeToken{});
}

void Pc98Console::State::line_feed(const EscapeToken&) {
  if (row + 1 < video.text.rows()) {
    ++row;
  } else {
    video.text.scroll_up(kBlank);
  }
}

void Pc98Console::State::tab(const EscapeToken&) {
  advance(kTabWidth - column % kTabWidth);
}

// CUP - ECMA-48 8.3.21: row;column, 1-based; missing or zero parameters mean 1.
void Pc98Console::State::cursor_position(const EscapeToken& token) {
  row = std::clamp(token.param(0, 1), 1, video.text.rows()) - 1;
  column = std::clamp(token.param(1, 1), 1, video.text.columns()) - 1;
}

// ED - ECMA-48 8.3.39: 0 cursor to end, 1 start to cursor, 2 all (and home, as the PC-98 does).
void Pc98Console::State::erase_display(const EscapeToken& token) {
  const int cursor = row * video.text.columns() + column;
  const int last = video.text.columns() * video.text.rows() - 1;
  switch (token.param(0, 0)) {
    case 0:
      erase_cells(cursor, last);
      break;
    case 1:
      erase_cells(0, cursor);
      break;
    case 2:
      video.text.clear(kBlank);
      row = column = 0;
      break;
  }
}

// EL - ECMA-48 8.3.41: 0 cursor to end of line, 1 start of line to cursor, 2 the whole line.
void Pc98Console::State::erase_line(const EscapeToken& token) {
  const int start = row * video.text.columns();
  const int end = start + video.text.columns() - 1;
  const int mode = token.param(0, 0);
  if (mode == 0 || mode == 1 || mode == 2) {
    erase_cells(mode == 0 ? start + column : start, mode == 1 ? start + column : end);
  }
}

void Pc98Console::State::erase_cells(int first, int last) {
  const int columns = video.text.columns();
  for (int i = first; i <= last; ++i) video.text.put_single(i % columns, i / columns, ' ', kBlank);
}

// SGR - ECMA-48 8.3.117, with the PC-98 console's reading of 40-47 as reverse video.
void Pc98Console::State::select_rendition(const EscapeToken& token) {
  if (token.param_count == 0) apply_rendition(0);
  for (int i = 0; i < token.param_count; ++i) apply_rendition(token.param(i, 0));
}

void Pc98Console::State::apply_rendition(int code) {
  if (code == 0) attr = kBlank;
  for (const SgrFlag& f : kSgrFlags) {
    if (f.code == code) attr.*f.flag = true;
  }
  if (code >= 30 && code <= 37) attr.colour = kAnsiToPc98[code - 30];
  if (code >= 40 && code <= 47) {
    attr.colour = kAnsiToPc98[code - 40];
    attr.reverse = true;
  }
}

void Pc98Console::State::switch_console_modes(const EscapeToken& token, bool value) {
  for (int i = 0; i < token.param_count; ++i) {
    for (const ConsoleMode& m : kConsoleModes) {
      if (m.mode == token.param(i, -1)) video.*m.field = value;
    }
  }
  // The 25-line mode gives a screen of fewer rows (the 20-line mode) its 25; a resident
  // 30-line driver keeps its own.
  if (video.lines_25_mode && video.text.rows() < kLines25) video.text.set_rows(kLines25, kBlank);
}

Pc98Console::Pc98Console(Pc98Video& video)
    : video_(video), state_(std::make_shared<State>(video_)) {}

void Pc98Console::write(uint8_t byte) {
  for (const EscapeToken& token : state_->parser.feed(byte)) state_->take(token);
}

int Pc98Console::cursor_column() const {
  return state_->column;
}
int Pc98Console::cursor_row() const {
  return state_->row;
}
const TextAttr& Pc98Console::attribute() const {
  return state_->attr;
}

}  // namespace platform
