/*
 * Supplies the shared console core with its AT tables, colour rule and display hooks. A printed
 * character goes from write() into the text buffer and is then painted through AtVideo, while a
 * sequence runs its table handler, which may call back switch_mode() or erased(). Text and cursor
 * are AtVideo's own, held by reference, so it must outlive the display.
 */
#include "platform/console/dosv_display.h"

namespace platform {
namespace {

using Action = SgrRule::Action;

// No rule turns bold or reverse off singly; only code 0 does, resetting the colours too.
constexpr SgrRule kRenditions[] = {
    {0, 0, Action::Reset},
    {1, 1, Action::Set, &Rendition::bold},
    {7, 7, Action::Set, &Rendition::reverse},
    {30, 37, Action::Foreground},
    {40, 47, Action::Background},
};
static_assert(sgr_rules_apart(kRenditions));

constexpr ConsoleRoute kSequences[] = {{0, 'H', &TextConsole::cursor_position},
                                       {0, 'f', &TextConsole::cursor_position},
                                       {0, 'J', &TextConsole::erase_display},
                                       {0, 'm', &TextConsole::select_rendition},
                                       {'=', 'h', &TextConsole::private_mode}};

uint8_t shown_foreground(const Rendition& r) {
  return static_cast<uint8_t>(r.foreground + (r.bold ? 8 : 0));
}

// Colour and background as the cell shows them; the attribute flags are unused.
TextAttr cell_attr(const Rendition& r) {
  TextAttr attr;
  // ESC [ 1;31;7 m gives foreground 4 + 8 = 12, so the cell shows colour 0 on background 12.
  attr.colour = r.reverse ? r.background : shown_foreground(r);
  attr.background = r.reverse ? shown_foreground(r) : r.background;
  return attr;
}

// IBM colour numbers: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white.
constexpr ConsoleFamily kDosv{
    {0, 4, 2, 6, 1, 5, 3, 7}, kRenditions, kSequences, 0b100, cell_attr, true};

// The screen modes that ESC [ = n h selects.
struct ScreenMode {
  int number;
  uint8_t video_mode;
};
constexpr ScreenMode kScreenModes[] = {{3, 0x03}, {18, 0x12}};

}  // namespace

DosvDisplay::DosvDisplay(AtVideo& video)
    : TextConsole(video.text, video.cursor_column, video.cursor_row, kDosv), video_(video) {}

void DosvDisplay::write(uint8_t byte) {
  write_painting(byte, [this](int column, int row, int count, const TextAttr& attr) {
    // The qualified name bypasses virtual dispatch, so the painting can be inlined.
    DosvDisplay::cells_written(column, row, count, attr);
  });
}

uint8_t DosvDisplay::foreground() const {
  return shown_foreground(rendition());
}
uint8_t DosvDisplay::background() const {
  return rendition().background;
}

void DosvDisplay::switch_mode(const EscapeToken& token) {
  for (const ScreenMode& m : kScreenModes) {
    // A missing number reads as -1, which matches no entry, so the mode stays.
    if (m.number == token.param(0, -1)) video_.set_mode(m.video_mode);
  }
}

void DosvDisplay::erased() {
  if (video_.graphics_mode()) video_.graphics.clear(0);
}

}  // namespace platform
