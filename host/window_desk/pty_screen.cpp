/*
 * Joins a pseudo-terminal to a libvterm screen: what the programs wrote comes in through
 * take_output(), while keys and pointer reports go into libvterm, which encodes them and hands the
 * bytes to write_to_programs() for the master side. view() and text() read the kept screen at each
 * call and leave it unchanged. A failed constructor leaves its reason in problem_ and terminal_
 * and screen_ null, so problem() has to be checked before calls that use them. After hang_up()
 * typed bytes are dropped.
 */
#include "host/window_desk/pty_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "text/sjis_text.h"
#include "text/text_encoding.h"

namespace host::window_desk {
namespace {

// PC-98 text colour bits: 1 blue, 2 red, 4 green; ANSI's: 1 red, 2 green, 4 blue.
uint8_t pc98_colour_of_ansi(int index) {
  // The bright colours 8 to 15 fold onto 0 to 7. ANSI 3, red and green, becomes 2 | 4 = 6.
  const int i = index & 7;
  return static_cast<uint8_t>((i & 1 ? 2 : 0) | (i & 2 ? 4 : 0) | (i & 4 ? 1 : 0));
}

uint8_t pc98_colour(VTermScreen* screen, VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    return pc98_colour_of_ansi(colour.indexed.idx);
  }
  // Palette entries from 16 up and direct RGB colours are reduced to one bit for each component,
  // on from 0x80. The conversion changes only this function's copy of the colour.
  vterm_screen_convert_color_to_rgb(screen, &colour);
  const auto on = [](uint8_t level) { return level >= 0x80; };
  return static_cast<uint8_t>((on(colour.rgb.blue) ? 1 : 0) | (on(colour.rgb.red) ? 2 : 0) |
                              (on(colour.rgb.green) ? 4 : 0));
}

// The cell's character as the text plane's code: one Shift_JIS byte, or the two of a two-byte
// character; a blank for what Shift_JIS lacks.
uint16_t text_code(char32_t c) {
  if (c == 0) return 0x20;
  const std::optional<std::string> sjis = text::unicode_to_sjis(c);
  // Control characters would not be glyphs of their own on the text plane, so they show as blanks
  // too.
  if (!sjis || sjis->empty() || static_cast<uint8_t>((*sjis)[0]) < 0x20) return 0x20;
  if (sjis->size() == 1) return static_cast<uint8_t>((*sjis)[0]);
  return static_cast<uint16_t>(static_cast<uint8_t>((*sjis)[0]) << 8 |
                               static_cast<uint8_t>((*sjis)[1]));
}

// The cell a cursor at `column` stands on: the left of a wide character when on its right.
size_t cursor_cell(const platform::DisplayView& view, int row, int column) {
  const size_t at = static_cast<size_t>(row) * PtyScreen::kColumns + static_cast<size_t>(column);
  return view.cells[at].part == platform::CellPart::Right && column > 0 ? at - 1 : at;
}

}  // namespace

int PtyScreen::set_property(int property, void* value, void* user) {
  auto& screen = *static_cast<PtyScreen*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) {
    screen.cursor_shown_ = static_cast<VTermValue*>(value)->boolean != 0;
  }
  if (property == VTERM_PROP_MOUSE) {
    screen.mouse_asked_ = static_cast<VTermValue*>(value)->number != VTERM_PROP_MOUSE_NONE;
  }
  // 1 tells libvterm the property was handled, also for those ignored here.
  return 1;
}

void PtyScreen::write_to_programs(const char* bytes, size_t length, void* user) {
  auto& screen = *static_cast<PtyScreen*>(user);
  // The runner is told before the byte reaches the line discipline; the byte is still written, for
  // the programs' own signal.
  if (screen.on_interrupt_ && screen.carries_interrupt({bytes, length})) screen.on_interrupt_();
  const int master = screen.master_;
  while (length > 0) {
    const ssize_t written = ::write(master, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    // Also the way out after hang_up(), when master_ is -1 and the write fails.
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// As the line discipline sees them: the interrupt character signals only while ISIG is on (a
// program in raw mode gets it as a key).
bool PtyScreen::carries_interrupt(std::string_view bytes) const {
  termios modes{};
  // Read afresh for each write, since a program may switch modes between two keys.
  if (tcgetattr(slave_, &modes) != 0 || (modes.c_lflag & ISIG) == 0) return false;
  const cc_t interrupt = modes.c_cc[VINTR];
  return interrupt != _POSIX_VDISABLE && bytes.find(static_cast<char>(interrupt)) != bytes.npos;
}

PtyScreen::PtyScreen() {
  // O_NOCTTY keeps the terminal from becoming the desk's own controlling terminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    problem_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return;
  }
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    problem_ = std::string("cannot open the pseudo-terminal: ") + std::strerror(errno);
    return;
  }
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  ioctl(slave_, TIOCSWINSZ, &size);
  terminal_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, write_to_programs, this);
  screen_ = vterm_obtain_screen(terminal_);
  // Static because libvterm keeps the pointer to the table, not a copy.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* user) {
      return set_property(property, value, user);
    };
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm needs this reset before the screen is used; the callbacks are already set, so
  // properties it reports reach set_property().
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  if (terminal_ != nullptr) vterm_free(terminal_);
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void PtyScreen::take_output(std::string_view bytes) {
  if (bytes.empty()) return;
  // This can call write_to_programs() before it returns, as libvterm answers queries in the
  // output, such as one for the cursor's position.
  vterm_input_write(terminal_, bytes.data(), bytes.size());
  ++generation_;
}

void PtyScreen::type_character(char32_t c, bool ctrl, bool alt) {
  const int modifiers = (ctrl ? VTERM_MOD_CTRL : 0) | (alt ? VTERM_MOD_ALT : 0);
  vterm_keyboard_unichar(terminal_, c, static_cast<VTermModifier>(modifiers));
}

void PtyScreen::type_key(int vterm_key, bool shift, bool ctrl) {
  const int modifiers = (shift ? VTERM_MOD_SHIFT : 0) | (ctrl ? VTERM_MOD_CTRL : 0);
  vterm_keyboard_key(terminal_, static_cast<VTermKey>(vterm_key),
                     static_cast<VTermModifier>(modifiers));
}

// libvterm reports the mouse whatever the programs asked for: only one that asked gets it.
void PtyScreen::move_pointer(int row, int column) {
  if (mouse_asked_) vterm_mouse_move(terminal_, row, column, VTERM_MOD_NONE);
}

void PtyScreen::press_button(int button, bool pressed) {
  if (mouse_asked_) vterm_mouse_button(terminal_, button, pressed, VTERM_MOD_NONE);
}

platform::DisplayView PtyScreen::view() const {
  platform::DisplayView view;
  view.family = platform::Family::Pc98;
  view.columns = kColumns;
  view.rows = kRows;
  view.palette = platform::Palette::pc98_digital();
  view.generation = generation_;
  view.cells.resize(static_cast<size_t>(kColumns) * kRows);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, {row, column}, &cell);
      platform::DisplayCell& shown = view.cells[static_cast<size_t>(row) * kColumns + column];
      // Reached when the left half was not drawn as two cells, for example a character Shift_JIS
      // lacks; the cell keeps its default contents.
      if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // the right of a wide one
      shown.code = text_code(cell.chars[0]);
      shown.fg = pc98_colour(screen_, cell.fg);
      const bool own_background = !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
      shown.reverse = cell.attrs.reverse != 0 || own_background;
      // Reversed, the cell's one colour fills the background, so it has to be the program's
      // background: white on ANSI blue 4 becomes a block of PC-98 blue 1. A cell the program
      // itself reversed keeps its foreground colour, which is what fills it there.
      if (own_background && cell.attrs.reverse == 0) shown.fg = pc98_colour(screen_, cell.bg);
      shown.bg = shown.fg;
      shown.underline = cell.attrs.underline != 0;
      // The last column has no neighbour for a right half, so a character there is never split and
      // the write below stays inside the row.
      if (shown.code > 0xFF && cell.width == 2 && column + 1 < kColumns) {
        shown.part = platform::CellPart::Left;
        platform::DisplayCell& right = view.cells[static_cast<size_t>(row) * kColumns + column + 1];
        right = shown;
        right.part = platform::CellPart::Right;
        ++column;
      }
    }
  }
  if (cursor_shown_) {
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    const size_t at = cursor_cell(view, std::clamp(cursor.row, 0, kRows - 1),
                                  std::clamp(cursor.col, 0, kColumns - 1));
    // Flipped rather than set, so the cursor stays visible on a highlighted cell. A Left part
    // always has its Right beside it, and both halves change together.
    view.cells[at].reverse = !view.cells[at].reverse;
    if (view.cells[at].part == platform::CellPart::Left) {
      view.cells[at + 1].reverse = view.cells[at].reverse;
    }
  }
  return view;
}

std::string PtyScreen::text() const {
  std::string text;
  size_t end = 0;  // past the last line that is not blank
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, {row, column}, &cell);
      if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // the right of a wide one
      line += cell.chars[0] == 0 ? std::string(" ") : text::utf8(cell.chars[0]);
    }
    // On a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
    // Rows "A", blank, "B" and then blanks only give "A\n\nB\n": the inner blank line stays, the
    // trailing ones are cut by the resize.
    if (!line.empty()) end = text.size();
  }
  text.resize(end);
  return text;
}

void PtyScreen::hang_up() {
  if (master_ < 0) return;
  const pid_t group = tcgetpgrp(master_);
  // The check matters: with 0 kill would signal the desk's own process group, and with a failed
  // call's -1 process 1.
  if (group > 0) kill(-group, SIGHUP);
  close(master_);
  // Makes a second hang_up() do nothing and keeps the destructor from closing the descriptor
  // again.
  master_ = -1;
}

}  // namespace host::window_desk
