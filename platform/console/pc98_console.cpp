#include "platform/console/pc98_console.h"

namespace platform {
namespace {

using Action = SgrRule::Action;

constexpr SgrRule kRenditions[] = {
    {0, 0, Action::Reset},
    {4, 4, Action::Set, &Rendition::underline},
    {5, 5, Action::Set, &Rendition::blink},
    {7, 7, Action::Set, &Rendition::reverse},
    {8, 8, Action::Set, &Rendition::secret},
    {30, 37, Action::Foreground},
    {40, 47, Action::ReversedForeground},  // the PC-98 console reads 40-47 as reverse video
};
static_assert(sgr_rules_apart(kRenditions));

constexpr ConsoleRoute kSequences[] = {
    {0, 'H', &TextConsole::cursor_position},  {0, 'f', &TextConsole::cursor_position},
    {0, 'J', &TextConsole::erase_display},    {0, 'K', &TextConsole::erase_line},
    {0, 'm', &TextConsole::select_rendition}, {'>', 'h', &TextConsole::private_mode},
    {'>', 'l', &TextConsole::private_mode}};

// The text colour and the hardware's flags; the background is the graphics plane behind.
TextAttr cell_attr(const Rendition& r) {
  TextAttr attr;
  attr.colour = r.foreground;
  attr.reverse = r.reverse;
  attr.underline = r.underline;
  attr.blink = r.blink;
  attr.secret = r.secret;
  return attr;
}

// The PC-98 numbers colours by their bits: 1 blue, 2 red, 4 green.
constexpr ConsoleFamily kPc98{{0, 2, 4, 6, 1, 3, 5, 7}, kRenditions, kSequences, 0b111, cell_attr};

// ESC [ > n h clears the field, ESC [ > n l sets it.
struct ConsoleMode {
  int mode;
  bool Pc98Video::*field;
};
constexpr ConsoleMode kConsoleModes[] = {{1, &Pc98Video::function_key_row_shown},
                                         {3, &Pc98Video::lines_25_mode},
                                         {5, &Pc98Video::cursor_visible}};

}  // namespace

Pc98Console::Pc98Console(Pc98Video& video)
    : TextConsole(video.text, video.cursor_column, video.cursor_row, kPc98), video_(video) {}

TextAttr Pc98Console::attribute() const {
  return cell_attr(rendition());
}

void Pc98Console::switch_mode(const EscapeToken& token) {
  const bool value = token.final_byte == 'l';
  for (int i = 0; i < token.param_count; ++i) {
    for (const ConsoleMode& m : kConsoleModes) {
      if (m.mode == token.param(i, -1)) video_.*m.field = value;
    }
  }
  // The 25-line mode gives a screen of fewer rows (the 20-line mode) its 25; a resident
  // 30-line driver keeps its own.
  if (video_.lines_25_mode && video_.text.rows() < Pc98Video::kLines25) {
    video_.text.set_rows(Pc98Video::kLines25, TextAttr{});
  }
}

}  // namespace platform
