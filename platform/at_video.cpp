// The AT display and its DOS/V-type display driver. The driver keeps every character it writes
// in the text buffer and, in mode 0x12, paints the cell's 8 x 16 pixels on the graphics plane:
// glyph colour as ink, background as paper. A scroll or a mode switch repaints the whole buffer.
#include "platform/at_video.h"

#include <algorithm>
#include <array>

#include "platform/escape_parser.h"

namespace platform {
namespace {

constexpr int kTabWidth = 8;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr uint8_t kGraphicsMode = 0x12;
const TextAttr kBlank{};  // colour 7 on 0

// SGR 30-37 and 40-47 name black, red, green, yellow, blue, magenta, cyan, white; the IBM colour
// numbers are 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white.
constexpr std::array<uint8_t, 8> kAnsiToIbm = {0, 4, 2, 6, 1, 5, 3, 7};

// The screen modes that ESC [ = n h selects.
struct ScreenMode {
  int number;
  uint8_t video_mode;
};
constexpr std::array<ScreenMode, 2> kScreenModes = {{{3, 0x03}, {18, kGraphicsMode}}};

void paint_text_cell(AtVideo& video, int column, int row) {
  if (!video.text.contains(column, row)) return;
  const TextAttr& attr = video.text.at(column, row).attr;
  video.graphics.paint_cell(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight,
                            attr.colour, attr.background);
}

void repaint_text(AtVideo& video) {
  for (int row = 0; row < video.text.rows(); ++row) {
    for (int column = 0; column < video.text.columns(); ++column) {
      paint_text_cell(video, column, row);
    }
  }
}

}  // namespace

AtVideo::AtVideo(int rows) : text(80, rows), bios_rows_minus_one(static_cast<uint8_t>(rows - 1)) {}

// A mode set reloads the DAC with its defaults; only the graphics mode has a plane to show,
// on which the display driver redraws its text at once.
void AtVideo::set_mode(uint8_t new_mode) {
  mode = new_mode;
  palette = Palette::vga_default();
  graphics.clear(0);
  if (graphics_mode()) repaint_text(*this);
}

struct DosvDisplay::State {
  using Route = EscapeRoute<State>;

  explicit State(AtVideo& v) : video(v) {}

  void take(const EscapeToken& token);
  void print(int width, uint16_t code);
  void put_and_paint(int width, uint16_t code);
  void advance(int width);
  void new_line();
  void keep_cursor_on_screen();
  TextAttr cell_attr() const;
  uint8_t shown_foreground() const { return static_cast<uint8_t>(foreground + (bold ? 8 : 0)); }

  // Control codes.
  void carriage_return(const EscapeToken&) { video.cursor_column = 0; }
  void line_feed(const EscapeToken&);
  void backspace(const EscapeToken&) { video.cursor_column = std::max(video.cursor_column - 1, 0); }
  void tab(const EscapeToken&);
  // Control sequences.
  void cursor_position(const EscapeToken& token);
  void erase_display(const EscapeToken& token);
  void select_rendition(const EscapeToken& token);
  void apply_rendition(int code);
  void set_screen_mode(const EscapeToken& token);

  AtVideo& video;
  EscapeParser parser;
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool bold = false;
  bool reverse = false;
};

void DosvDisplay::State::take(const EscapeToken& token) {
  static constexpr Route kControls[] = {{0, '\r', &State::carriage_return},
                                        {0, '\n', &State::line_feed},
                                        {0, '\b', &State::backspace},
                                        {0, '\t', &State::tab}};
  static constexpr Route kSequences[] = {{0, 'H', &State::cursor_position},
                                         {0, 'f', &State::cursor_position},
                                         {0, 'J', &State::erase_display},
                                         {0, 'm', &State::select_rendition},
                                         {'=', 'h', &State::set_screen_mode}};
  route_token(*this, token, kControls, kSequences);
}

// The BIOS cursor may have been set anywhere; the driver writes only on the screen. A two-column
// character does not start in the last column: it goes to the next line whole.
void DosvDisplay::State::print(int width, uint16_t code) {
  keep_cursor_on_screen();
  if (video.cursor_column + width > video.text.columns()) new_line();
  put_and_paint(width, code);
  advance(width);
}

// Writing over half of a two-column character blanks its other half, which then is repainted
// too; cells that did not change keep their pixels (and any box drawn over them).
void DosvDisplay::State::put_and_paint(int width, uint16_t code) {
  TextScreen& text = video.text;
  const int column = video.cursor_column;
  const int row = video.cursor_row;
  const std::array<int, 2> neighbours = {column - 1, column + width};
  std::array<TextCell, 2> before{};
  for (int i = 0; i < 2; ++i) {
    if (text.contains(neighbours[i], row)) before[i] = text.at(neighbours[i], row);
  }
  if (width == 1) {
    text.put_single(column, row, static_cast<uint8_t>(code), cell_attr());
  } else {
    text.put_double(column, row, code, cell_attr());
  }
  if (!video.graphics_mode()) return;
  for (int c = column; c < column + width; ++c) paint_text_cell(video, c, row);
  for (int i = 0; i < 2; ++i) {
    if (text.contains(neighbours[i], row) && !(text.at(neighbours[i], row) == before[i])) {
      paint_text_cell(video, neighbours[i], row);
    }
  }
}

void DosvDisplay::State::keep_cursor_on_screen() {
  video.cursor_column = std::clamp(video.cursor_column, 0, video.text.columns() - 1);
  video.cursor_row = std::clamp(video.cursor_row, 0, video.text.rows() - 1);
}

TextAttr DosvDisplay::State::cell_attr() const {
  TextAttr attr;
  attr.colour = reverse ? background : shown_foreground();
  attr.background = reverse ? shown_foreground() : background;
  return attr;
}

void DosvDisplay::State::advance(int width) {
  video.cursor_column += width;
  if (video.cursor_column >= video.text.columns()) new_line();
}

void DosvDisplay::State::new_line() {
  video.cursor_column = 0;
  line_feed(EscapeToken{});
}

void DosvDisplay::State::line_feed(const EscapeToken&) {
  if (video.cursor_row + 1 < video.text.rows()) {
    ++video.cursor_row;
    return;
  }
  video.text.scroll_up(kBlank);
  if (video.graphics_mode()) repaint_text(video);
}

void DosvDisplay::State::tab(const EscapeToken&) {
  advance(kTabWidth - video.cursor_column % kTabWidth);
}

// CUP - ECMA-48 8.3.21: row;column, 1-based; missing or zero parameters mean 1.
void DosvDisplay::State::cursor_position(const EscapeToken& token) {
  video.cursor_row = std::clamp(token.param(0, 1), 1, video.text.rows()) - 1;
  video.cursor_column = std::clamp(token.param(1, 1), 1, video.text.columns()) - 1;
}

// ED - ECMA-48 8.3.39, mode 2 only: the whole screen, and the cursor goes home.
void DosvDisplay::State::erase_display(const EscapeToken& token) {
  if (token.param(0, 0) != 2) return;
  video.text.clear(kBlank);
  if (video.graphics_mode()) video.graphics.clear(0);
  video.cursor_column = video.cursor_row = 0;
}

// SGR - ECMA-48 8.3.117: reset, bold, reverse and the eight colours each way.
void DosvDisplay::State::select_rendition(const EscapeToken& token) {
  if (token.param_count == 0) apply_rendition(0);
  for (int i = 0; i < token.param_count; ++i) apply_rendition(token.param(i, 0));
}

void DosvDisplay::State::apply_rendition(int code) {
  if (code == 0) {
    foreground = 7;
    background = 0;
    bold = reverse = false;
  }
  if (code == 1) bold = true;
  if (code == 7) reverse = true;
  if (code >= 30 && code <= 37) foreground = kAnsiToIbm[code - 30];
  if (code >= 40 && code <= 47) background = kAnsiToIbm[code - 40];
}

void DosvDisplay::State::set_screen_mode(const EscapeToken& token) {
  for (const ScreenMode& m : kScreenModes) {
    if (m.number == token.param(0, -1)) video.set_mode(m.video_mode);
  }
}

DosvDisplay::DosvDisplay(AtVideo& video) : video_(video), state_(std::make_shared<State>(video_)) {}

void DosvDisplay::write(uint8_t byte) {
  for (const EscapeToken& token : state_->parser.feed(byte)) state_->take(token);
}

uint8_t DosvDisplay::foreground() const {
  return state_->shown_foreground();
}
uint8_t DosvDisplay::background() const {
  return state_->background;
}

}  // namespace platform
