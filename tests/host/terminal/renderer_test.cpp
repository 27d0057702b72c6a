#include "host/terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "host/common/screen_dump.h"
#include "host/terminal/fake_terminal.h"
#include "host/terminal/test_view.h"

namespace host::terminal {
namespace {

using testing::blank_view;
using testing::FakeTerminal;
using testing::menu_view;
using testing::put_double;
using testing::put_text;

constexpr int vertical_column = 53;  // the frame's middle vertical, columns 54-55

// A screen dump row as the narrow setting shows it: circled numbers as their digits.
std::string narrow_row(const platform::DisplayView& view, int row) {
  std::string text = screen_dump_row(view, row);
  const std::string circled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩ ", "⑪ ", "⑫ "};
  for (int n = 1; n <= 12; ++n) {
    const std::string& from = circled[n - 1];
    for (size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, from.size(), std::to_string(n));
  }
  return text;
}

Layout whole(const platform::DisplayView& view) {
  return {true, 0, view.rows, 80, view.rows};
}

class RendererTest : public ::testing::Test {
 protected:
  Renderer renderer_{ColourMode::Indexed256, AmbiguousWidth::Narrow};
  FakeTerminal terminal_{80, 25};
  platform::DisplayView view_ = menu_view();

  void draw() { terminal_.write(renderer_.frame(view_, whole(view_))); }
};

TEST_F(RendererTest, FirstFrameShowsEveryRowAsTheScreenDumpDoes) {
  renderer_.invalidate();
  draw();
  for (int row = 0; row < view_.rows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(terminal_.text(row), narrow_row(view_, row));
  }
  EXPECT_EQ(terminal_.rendition_at(vertical_column, 4),
            rendition(view_.at(vertical_column, 4), view_.palette, ColourMode::Indexed256));
}

TEST_F(RendererTest, AnUnchangedScreenWritesNothing) {
  draw();
  EXPECT_EQ(renderer_.frame(view_, whole(view_)), "");
}

// A probe that confirms the width already assumed changes nothing on the screen: no redraw, and
// what changes afterwards is written in runs, still right.
TEST_F(RendererTest, AMeasuredWidthAsAssumedRedrawsNothing) {
  draw();
  EXPECT_FALSE(renderer_.set_drawing({AmbiguousWidth::Narrow, false, true}));
  EXPECT_EQ(renderer_.frame(view_, whole(view_)), "");
  put_double(view_, 60, 19, 0x8252);
  terminal_.write(renderer_.frame(view_, whole(view_)));
  EXPECT_EQ(terminal_.text(19), narrow_row(view_, 19));
  EXPECT_TRUE(renderer_.set_drawing({AmbiguousWidth::Wide, false, true}));
}

TEST_F(RendererTest, AClockSecondWritesOnlyItsCellsInFewBytes) {
  draw();
  put_double(view_, 60, 19, 0x8252);
  put_double(view_, 62, 19, 0x8145);  // the separator changes as well
  const std::string bytes(renderer_.frame(view_, whole(view_)));
  terminal_.write(bytes);
  EXPECT_LT(bytes.size(), 60u) << bytes;
  EXPECT_EQ(terminal_.text(19), screen_dump_row(view_, 19));
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
}

// A terminal that draws ambiguous characters wide shows each piece once over its two columns,
// as the wide setting would, with every row in place; only the slot numbers are digits.
TEST_F(RendererTest, AmbiguousCharactersDrawnWideCannotShiftTheRow) {
  FakeTerminal narrow_setting(80, 25, 2);
  narrow_setting.write(renderer_.frame(view_, whole(view_)));
  Renderer wide_renderer(ColourMode::Indexed256, AmbiguousWidth::Wide);
  FakeTerminal wide_setting(80, 25, 2);
  wide_setting.write(wide_renderer.frame(view_, whole(view_)));
  for (int row = 0; row < 25; ++row) {
    SCOPED_TRACE(row);
    std::vector<std::string> narrow = narrow_setting.cells(row);
    std::vector<std::string> wide = wide_setting.cells(row);
    if (row >= 4 && row <= 22 && row % 2 == 0) {
      const int slot = row / 2 - 1;
      EXPECT_EQ(narrow[3] + narrow[4], std::to_string(slot) + (slot < 10 ? " " : ""));
      narrow[3] = wide[3], narrow[4] = wide[4];
    }
    EXPECT_EQ(narrow, wide);
  }
  EXPECT_EQ(narrow_setting.cells(4)[vertical_column], "┃");
  EXPECT_EQ(narrow_setting.cells(4)[6], "T");  // the title after the slot number stays put
}

// Every column of the screen in the screen's colours, whatever the terminal makes of the width:
// the wide setting on a terminal that draws ambiguous characters narrow paints the column each
// one leaves; beyond the screen lies the black surround.
TEST(Renderer, EveryColumnIsPaintedWhateverTheTerminalsWidths) {
  const platform::DisplayView view = menu_view();
  for (int drawn_width : {1, 2}) {
    SCOPED_TRACE(drawn_width);
    Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Wide);
    FakeTerminal terminal(100, 30, drawn_width);
    terminal.write(renderer.frame(view, whole(view)));
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        if (terminal.cells(row)[column].empty()) continue;  // covered by a wide character
        ASSERT_EQ(terminal.rendition_at(column, row),
                  rendition(view.at(column, row), view.palette, ColourMode::Indexed256))
            << row << "," << column;
      }
    }
    EXPECT_EQ(terminal.rendition_at(90, 4), "\x1b[0;48;5;16m");
    EXPECT_EQ(terminal.rendition_at(0, 27), "\x1b[0;48;5;16m");
  }
}

// A frame far larger than a menu screen's (every cell its own colours, in direct colour) comes
// whole and right, and so does the next one over it.
TEST(Renderer, AFrameLargerThanAnyBeforeIsWrittenWhole) {
  platform::DisplayView view = blank_view(60, 200);
  auto paint = [&view](int shift) {
    for (int row = 0; row < view.rows; ++row) {
      for (int column = 0; column < view.columns; ++column) {
        view.cells[row * view.columns + column] = {
            static_cast<uint16_t>('A' + (row + column + shift) % 26), platform::CellPart::Single,
            static_cast<uint8_t>((row + column + shift) % 16), static_cast<uint8_t>(column % 16),
            (column + shift) % 3 == 0};
      }
    }
  };
  Renderer renderer(ColourMode::Direct, AmbiguousWidth::Narrow);
  FakeTerminal terminal(200, 60);
  for (int shift : {0, 5}) {
    SCOPED_TRACE(shift);
    paint(shift);
    terminal.write(renderer.frame(view, whole(view)));
    for (int row = 0; row < view.rows; ++row) {
      ASSERT_EQ(terminal.text(row), screen_dump_row(view, row)) << row;
      for (int column = 0; column < view.columns; ++column) {
        ASSERT_EQ(terminal.rendition_at(column, row),
                  rendition(view.at(column, row), view.palette, ColourMode::Direct))
            << row << "," << column;
      }
    }
  }
}

TEST(Renderer, WideAmbiguousSettingWritesEachPieceOnceOverItsColumns) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Wide);
  FakeTerminal terminal(80, 25, 2);
  const platform::DisplayView view = menu_view();
  terminal.write(renderer.frame(view, whole(view)));
  const std::vector<std::string> cells = terminal.cells(4);
  EXPECT_EQ(cells[1], "┃");
  EXPECT_EQ(cells[2], "");  // covered by the piece to its left
  EXPECT_EQ(cells[3], "①");
  EXPECT_EQ(cells[4], "");
  EXPECT_EQ(cells[6], "T");
  EXPECT_EQ(cells[vertical_column], "┃");
}

TEST(Renderer, AsciiSettingWritesLookAlikes) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Ascii);
  FakeTerminal terminal(80, 25);
  platform::DisplayView view = menu_view();
  put_double(view, 3, 22, 0x8749);  // circled 10
  terminal.write(renderer.frame(view, whole(view)));
  EXPECT_EQ(terminal.text(1).substr(0, 6), " -----");
  EXPECT_EQ(terminal.text(4).substr(0, 12), " | 1  Title ");
  EXPECT_EQ(terminal.text(22).substr(0, 7), " | 10 T");
}

TEST(Renderer, NoByteOfTheScreenReachesTheTerminalRaw) {
  Renderer renderer(ColourMode::Direct, AmbiguousWidth::Narrow);
  FakeTerminal terminal(80, 25);  // fails the test on any control byte or stray escape
  platform::DisplayView view = testing::blank_view();
  put_text(view, 0, 0,
           "\x1b[2J\x07\x9b"
           "31m\x80\x0d\x0a\x7f");
  put_double(view, 20, 0, 0x1B5B);  // not a Shift_JIS code
  put_double(view, 30, 0, 0xEB9F);  // a user-defined character without a pattern
  const std::string bytes(renderer.frame(view, whole(view)));
  terminal.write(bytes);
  EXPECT_EQ(terminal.text(0).substr(0, 6), "\uFFFD[2J");
  for (char c : std::string("\x07\x0d\x0a\x7f")) EXPECT_EQ(bytes.find(c), std::string::npos);
}

// The renderer remembers what each character becomes, but never for a user-defined one, whose
// pattern the program may change between frames.
TEST(Renderer, AUserDefinedCharacterFollowsItsPattern) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
  FakeTerminal terminal(80, 25);
  platform::DisplayView view = testing::blank_view();
  std::map<uint16_t, std::array<uint8_t, 32>> patterns;
  patterns[0xEB9F].fill(0x00);
  for (int i = 0; i < 32; ++i) patterns[0xEB9F][i] = (i / 2) % 2 == 0 ? 0xAA : 0x55;
  view.user_characters = &patterns;
  put_double(view, 0, 0, 0xEB9F);
  put_double(view, 2, 0, 0x82A0);  // あ, remembered
  terminal.write(renderer.frame(view, whole(view)));
  EXPECT_EQ(terminal.cells(0)[0], "▒");
  patterns[0xEB9F].fill(0xFF);
  view.cells[1].fg = 6;  // the program redraws the cell after changing the pattern
  terminal.write(renderer.frame(view, whole(view)));
  EXPECT_EQ(terminal.cells(0)[0], "█");
  EXPECT_EQ(terminal.cells(0)[2], "あ");
}

TEST(Renderer, ReplacingHalfOfAWideCharacterRedrawsTheOtherHalf) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
  FakeTerminal terminal(80, 25);
  platform::DisplayView view = testing::blank_view();
  put_text(view, 0, 0, "abcdef");
  put_double(view, 10, 0, 0x82A0);  // あ
  put_double(view, 13, 0, 0x82A2);  // い
  terminal.write(renderer.frame(view, whole(view)));
  put_text(view, 11, 0, "x");  // over the right half of あ: its left half is blank now
  view.cells[10] = {0x20, platform::CellPart::Single, 7, 0, false};
  put_double(view, 12, 0, 0x82A4);  // う over the left half of い
  view.cells[14] = {0x20, platform::CellPart::Single, 7, 0, false};
  terminal.write(renderer.frame(view, whole(view)));
  EXPECT_EQ(terminal.text(0), screen_dump_row(view, 0));
}

// A terminal that draws line pieces wide where they are taken as narrow: when only one column of
// a piece changes (here its colours), both are written, the right one first, so the piece is not
// cut in half.
TEST(Renderer, OneChangedColumnOfAPieceRewritesBoth) {
  for (int changed_column : {10, 11}) {
    SCOPED_TRACE(changed_column);
    Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
    FakeTerminal terminal(80, 25, 2);
    platform::DisplayView view = testing::blank_view();
    put_text(view, 0, 0, "abcdefghij");
    put_double(view, 10, 0, 0x86A2);  // a light horizontal piece: "─" and its continuation
    put_text(view, 12, 0, "klmn");
    terminal.write(renderer.frame(view, whole(view)));
    view.cells[changed_column].bg = 4;
    terminal.write(renderer.frame(view, whole(view)));
    EXPECT_EQ(terminal.cells(0)[10], "─");
    EXPECT_EQ(terminal.rendition_at(10, 0),
              rendition(view.at(10, 0), view.palette, ColourMode::Indexed256));
  }
}

TEST(Renderer, InvalidateClearsAndRedrawsEverything) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
  const platform::DisplayView view = menu_view();
  renderer.frame(view, whole(view));
  FakeTerminal garbled(80, 25);
  garbled.write("\x1b[5;5Hgarbage");
  renderer.invalidate();
  const std::string bytes(renderer.frame(view, whole(view)));
  garbled.write(bytes);
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(garbled.text(row), narrow_row(view, row));
}

TEST(Renderer, RowsLeftOutAtTheTopMoveThePictureUp) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
  FakeTerminal terminal(80, 23);
  const platform::DisplayView view = menu_view();
  const Layout layout = choose_layout(view, {80, 23});
  ASSERT_EQ(layout.first_row, 1);
  terminal.write(renderer.frame(view, layout));
  for (int row = 0; row < 23; ++row) EXPECT_EQ(terminal.text(row), narrow_row(view, row + 1));
}

TEST(Renderer, FinishLeavesTheCursorBelowWhatIsOnTheScreen) {
  struct Case {
    const char* what;
    int terminal_rows;
    bool blank;
    int cursor_row;
    int scrolled;
  };
  const Case cases[] = {
      {"menu on 80x25: the row under the frame", 25, false, 24, 0},
      {"menu on 80x24: one row scrolled up", 24, false, 23, 1},
      {"cleared screen: the top", 25, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
    FakeTerminal terminal(80, c.terminal_rows);
    const platform::DisplayView view = c.blank ? testing::blank_view() : menu_view();
    const Layout layout = choose_layout(view, {80, c.terminal_rows});
    terminal.write(renderer.frame(view, layout));
    terminal.write(renderer.finish(view, layout, c.terminal_rows));
    EXPECT_EQ(terminal.cursor_row(), c.cursor_row);
    EXPECT_EQ(terminal.cursor_column(), 0);
    EXPECT_EQ(terminal.scrolled(), c.scrolled);
    EXPECT_EQ(terminal.rendition_at(0, c.cursor_row), "\x1b[0m");  // erased in default colours
  }
}

TEST(Renderer, NoticeIsWrittenOnceAndTheNextFrameRedrawsAll) {
  Renderer renderer(ColourMode::Indexed256, AmbiguousWidth::Narrow);
  const platform::DisplayView view = menu_view();
  renderer.frame(view, whole(view));
  EXPECT_EQ(renderer.notice("too small"), "\x1b[0m\x1b[H\x1b[2Jtoo small");
  EXPECT_EQ(renderer.notice("too small"), "");
  FakeTerminal terminal(80, 25);
  terminal.write(renderer.frame(view, whole(view)));
  for (int row = 0; row < 25; ++row) EXPECT_EQ(terminal.text(row), narrow_row(view, row));
}

}  // namespace
}  // namespace host::terminal
