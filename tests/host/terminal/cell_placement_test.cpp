/*
 * Checks how one row of display cells becomes PlacedCells, each a text with the number of terminal
 * columns it spans. The first tests pin down place_row() for two-column characters, single bytes,
 * lone halves, user-defined patterns and self-drawn pieces under the AmbiguousWidth settings. The
 * last one fills a screen with pseudo-random cells and holds CellPlacer, which keeps state between
 * calls, to the results of place_row(), which is given none. A row's spans have to add up to the
 * width of the view, or what follows on the line would shift.
 */
#include "host/terminal/cell_placement.h"

#include <gtest/gtest.h>

#include <random>

#include "host/terminal/test_view.h"

namespace host::terminal {
namespace {

using testing::blank_view;
using testing::put_double;
using testing::put_text;

// The expected cells at columns 0 and 1. Where left spans two columns, right is empty with span 0,
// so the pair still counts as two. The fourth value of a PlacedCell is given as true where a pair
// is placed as two one-column cells, on its left one.
struct PlacementCase {
  const char* what;
  uint16_t code;  // a two-column character at columns 0-1
  AmbiguousWidth mode;
  PlacedCell left, right;
};

// The setting changes line pieces and circled numbers, but not kanji. When a pair is split, the
// right cell carries on what the character does on that side: the corner ┏ is followed by ━, while
// ┓, whose line goes left, is followed by a space. Circled twelve fills both cells with its
// digits.
TEST(CellPlacement, TwoColumnCharactersByKindAndSetting) {
  const PlacementCase cases[] = {
      {"kanji, wide", 0x93FA, AmbiguousWidth::Narrow, {"日", 2, false}, {"", 0, false}},
      {"kanji in ascii mode stays wide",
       0x93FA,
       AmbiguousWidth::Ascii,
       {"日", 2, false},
       {"", 0, false}},
      {"full-width digit", 0x8250, AmbiguousWidth::Narrow, {"１", 2, false}, {"", 0, false}},
      {"heavy horizontal, narrow",
       0x86A3,
       AmbiguousWidth::Narrow,
       {"━", 1, true, true},
       {"━", 1, true}},
      {"top-left corner, narrow",
       0x86B1,
       AmbiguousWidth::Narrow,
       {"┏", 1, true, true},
       {"━", 1, true}},
      {"top-right corner, narrow",
       0x86B5,
       AmbiguousWidth::Narrow,
       {"┓", 1, true, true},
       {" ", 1, false}},
      {"circled one, narrow: its digit",
       0x8740,
       AmbiguousWidth::Narrow,
       {"1", 1, false, true},
       {" ", 1, false}},
      {"circled twelve, narrow",
       0x874B,
       AmbiguousWidth::Narrow,
       {"1", 1, false, true},
       {"2", 1, false}},
      {"heavy horizontal, wide", 0x86A3, AmbiguousWidth::Wide, {"━", 2, true}, {"", 0, false}},
      {"circled one, wide", 0x8740, AmbiguousWidth::Wide, {"①", 2, true}, {"", 0, false}},
      {"heavy horizontal, ascii",
       0x86A3,
       AmbiguousWidth::Ascii,
       {"-", 1, false, true},
       {"-", 1, false}},
      {"vertical, ascii", 0x86A5, AmbiguousWidth::Ascii, {"|", 1, false, true}, {" ", 1, false}},
      {"corner, ascii", 0x86B1, AmbiguousWidth::Ascii, {"+", 1, false, true}, {"-", 1, false}},
      {"circled one, ascii", 0x8740, AmbiguousWidth::Ascii, {"1", 1, false, true}, {" ", 1, false}},
      {"circled twelve, ascii",
       0x874B,
       AmbiguousWidth::Ascii,
       {"1", 1, false, true},
       {"2", 1, false}},
      {"an undefined code shows the geta",
       0x8540,
       AmbiguousWidth::Narrow,
       {"〓", 2, false},
       {"", 0, false}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DisplayView view = blank_view();
    put_double(view, 0, 0, c.code);
    const std::vector<PlacedCell> cells = place_row(view, 0, {c.mode});
    EXPECT_EQ(cells[0], c.left);
    EXPECT_EQ(cells[1], c.right);
    // The blank after the pair must stay in its own column: a pair that took one column too many
    // or too few would show here.
    EXPECT_EQ(cells[2], (PlacedCell{" ", 1, false}));
  }
}

TEST(CellPlacement, SingleBytesAreSafeAndNarrow) {
  platform::DisplayView view = blank_view();
  // The bytes are a letter, 5C, which shows as the yen sign, the control ESC, a half-width
  // katakana and 80, which has no character of its own.
  put_text(view, 0, 0, "A\\\x1b\xb1\x80");
  const std::vector<PlacedCell> narrow = place_row(view, 0, {AmbiguousWidth::Narrow});
  EXPECT_EQ(narrow[0], (PlacedCell{"A", 1, false}));
  EXPECT_EQ(narrow[1], (PlacedCell{"¥", 1, false}));
  EXPECT_EQ(narrow[2], (PlacedCell{"\uFFFD", 1, true}));  // ESC never goes out as it is
  EXPECT_EQ(narrow[3], (PlacedCell{"ｱ", 1, false}));
  EXPECT_EQ(narrow[4], (PlacedCell{"\uFFFD", 1, true}));
  const std::vector<PlacedCell> ascii = place_row(view, 0, {AmbiguousWidth::Ascii});
  EXPECT_EQ(ascii[2], (PlacedCell{"?", 1, false}));
}

// A half without its partner has to fill exactly one column. The lone right half becomes a space,
// and the left half at column 79, which has no room for two columns, becomes a question mark.
TEST(CellPlacement, HalvesWithoutTheirPartner) {
  platform::DisplayView view = blank_view();
  view.cells[5] = {0x82A0, platform::CellPart::Right, 7, 0, false};  // a right half alone
  view.cells[79] = {0x82A0, platform::CellPart::Left, 7, 0, false};  // cut off at the edge
  const std::vector<PlacedCell> cells = place_row(view, 0, {AmbiguousWidth::Narrow});
  EXPECT_EQ(cells[5], (PlacedCell{" ", 1, false}));
  EXPECT_EQ(cells[79], (PlacedCell{"?", 1, false}));
  // 78 blanks and the two lone halves, at span 1 each, make 80.
  int columns = 0;
  for (const PlacedCell& cell : cells) columns += cell.span;
  EXPECT_EQ(columns, 80);
}

TEST(CellPlacement, UserDefinedBlockIsAShadePair) {
  platform::DisplayView view = blank_view();
  std::map<uint16_t, std::array<uint8_t, 32>> patterns;
  // i / 2 is the dot row, two bytes to a row, so rows alternate between AA and 55. Half of the
  // dots are lit, which gives the medium shade.
  for (int i = 0; i < 32; ++i) patterns[0xEB9F][i] = (i / 2) % 2 == 0 ? 0xAA : 0x55;
  view.user_characters = &patterns;
  put_double(view, 0, 0, 0xEB9F);
  EXPECT_EQ(place_row(view, 0, {AmbiguousWidth::Narrow})[1], (PlacedCell{"▒", 1, true}));
  EXPECT_EQ(place_row(view, 0, {AmbiguousWidth::Ascii})[0], (PlacedCell{":", 1, false, true}));
  // Drawn wide by a terminal that draws the shade itself in one column: the dark shade, which
  // its font draws over both.
  EXPECT_EQ(place_row(view, 0, {AmbiguousWidth::Wide})[0], (PlacedCell{"▒", 2, true}));
  EXPECT_EQ(place_row(view, 0, {AmbiguousWidth::Wide, true})[0], (PlacedCell{"▓", 2, true}));
}

// The second value of Drawing is the one for a terminal that draws such pieces itself. With it the
// light line turns heavy at span 2 but stays light when placed narrow.
TEST(CellPlacement, SelfDrawnLinePiecesTakeTheirHeavyFormsOnlyWhenDrawnWide) {
  platform::DisplayView view = blank_view();
  put_double(view, 0, 0, 0x86A2);  // ─
  put_double(view, 2, 0, 0x86A3);  // ━ already heavy
  const std::vector<PlacedCell> wide = place_row(view, 0, {AmbiguousWidth::Wide, true});
  EXPECT_EQ(wide[0], (PlacedCell{"━", 2, true}));
  EXPECT_EQ(wide[2], (PlacedCell{"━", 2, true}));
  EXPECT_EQ(place_row(view, 0, {AmbiguousWidth::Narrow, true})[0],
            (PlacedCell{"─", 1, true, true}));
}

// CellPlacer remembers what it placed (by code, or by shade for a user-defined character) and
// writes plain ASCII at once: row for row it must place what place_row() works out afresh, the
// second time from what it remembers, and after a user-defined pattern changed.
TEST(CellPlacement, RememberedPlacementsAreThoseWorkedOutAfresh) {
  // Kanji, kana, line pieces, circled numbers, two user-defined codes and an undefined one. 0x1B5B
  // is no Shift-JIS character: its bytes are ESC and '['.
  const uint16_t doubles[] = {0x93FA, 0x82A0, 0x8250, 0x86A2, 0x86A3, 0x86A5, 0x86B1, 0x86B5,
                              0x8740, 0x874B, 0x84A0, 0x81A0, 0xEB9F, 0xEBA0, 0x1B5B, 0x8540};
  std::map<uint16_t, std::array<uint8_t, 32>> patterns;
  // Half of the dots lit in one pattern and all of them in the other, so the two user-defined
  // codes have different shades.
  patterns[0xEB9F].fill(0x55);
  patterns[0xEBA0].fill(0xFF);
  platform::DisplayView view = blank_view();
  view.user_characters = &patterns;
  // The fixed seed gives the same screen on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const uint16_t code = doubles[random() % std::size(doubles)];
      switch (random() % 4) {
        case 0:  // any single byte, controls and the yen sign among them
          view.cells[row * view.columns + column].code = random() % 256;
          break;
        case 1:  // a half alone
          view.cells[row * view.columns + column] = {
              code, random() % 2 ? platform::CellPart::Left : platform::CellPart::Right};
          break;
        case 2:
          // The extra increment steps over the right half just written, which the next turn would
          // otherwise overwrite. In the last column there is no room for a pair and the cell stays
          // blank.
          if (column + 1 < view.columns) put_double(view, column++, row, code);
          break;
        default:  // plain ASCII
          // Gives 0x20 to 0x7E, the printable ASCII range.
          view.cells[row * view.columns + column].code = 0x20 + random() % 0x5F;
      }
    }
  }
  for (AmbiguousWidth mode :
       {AmbiguousWidth::Narrow, AmbiguousWidth::Wide, AmbiguousWidth::Ascii}) {
    for (int variant = 0; variant < 4; ++variant) {
      // The two bits of variant switch the two flags of Drawing separately: 0 sets neither, 1 the
      // first, 2 the second, 3 both.
      const Drawing drawing{mode, (variant & 1) != 0, (variant & 2) != 0};
      SCOPED_TRACE(::testing::Message() << static_cast<int>(mode) << " variant " << variant);
      // One placer serves all three passes, or there would be nothing for it to remember.
      CellPlacer placer(drawing);
      // Reused from row to row, so place_row() also has to replace what the previous row left in
      // it.
      std::vector<PlacedCell> cells;
      for (int pass = 0; pass < 3; ++pass) {
        // The third pass changes the pattern from half lit to empty under the same code. A placer
        // that remembered the code alone would still give the old shade.
        if (pass == 2) patterns[0xEB9F].fill(0x00);
        for (int row = 0; row < view.rows; ++row) {
          placer.place_row(view, row, cells);
          ASSERT_EQ(cells, place_row(view, row, drawing)) << "pass " << pass << ", row " << row;
        }
        // Puts the pattern back, so that the next drawing starts from the same screen.
        patterns[0xEB9F].fill(0x55);
      }
    }
  }
}

}  // namespace
}  // namespace host::terminal
