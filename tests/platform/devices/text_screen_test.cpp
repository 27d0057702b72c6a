/*
 * Exercises a grid of text cells in which a wide character takes two neighbouring cells, a left
 * and a right half. The tests write single and double characters, then compare whole cells: code,
 * part and attribute. They pin down what happens when a pair is cut, clipped at the edge or moved
 * by a scroll, and that the generation counter rises with changes and stays put for ignored
 * writes. A final random run holds the put_unbroken shortcut to the same results as the general
 * writes.
 */
#include "platform/devices/text_screen.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

// Two attributes that differ from each other, so a cell shows which write it got its attribute
// from.
const TextAttr kYellow{6, 0, false, false, false, false};
const TextAttr kCyanReverse{5, 0, true, false, false, false};

// A blank is a space marked Single, never half of a pair, so these comparisons also catch a stale
// Left or Right.
TextCell blank(const TextAttr& attr) {
  return TextCell{0x20, CellPart::Single, attr};
}

// GoogleTest builds the fixture anew for each test, so each starts from an untouched 80 by 25
// screen.
class TextScreenTest : public testing::Test {
 protected:
  TextScreen screen{80, 25};
};

TEST_F(TextScreenTest, StartsBlankWhite) {
  EXPECT_EQ(screen.at(0, 0), blank(TextAttr{}));
  EXPECT_EQ(screen.at(79, 24), blank(TextAttr{}));
  EXPECT_FALSE(screen.contains(80, 0));
  EXPECT_FALSE(screen.contains(0, 25));
  EXPECT_FALSE(screen.contains(-1, 0));
}

// Each half stores the full code and only the part tells them apart, so either cell alone is
// enough to know the character.
TEST_F(TextScreenTest, DoubleFillsBothHalvesWithTheSameCode) {
  screen.put_double(10, 3, 0x86B1, kYellow);
  EXPECT_EQ(screen.at(10, 3), (TextCell{0x86B1, CellPart::Left, kYellow}));
  EXPECT_EQ(screen.at(11, 3), (TextCell{0x86B1, CellPart::Right, kYellow}));
  EXPECT_EQ(screen.at(12, 3), blank(TextAttr{}));
}

// The other half becomes a blank that keeps its own attribute: each cell has its own.
TEST_F(TextScreenTest, WritingOverEitherHalfBlanksTheOther) {
  screen.put_double(10, 3, 0x86B1, kYellow);
  screen.put_single(10, 3, 'A', kCyanReverse);
  EXPECT_EQ(screen.at(10, 3), (TextCell{'A', CellPart::Single, kCyanReverse}));
  EXPECT_EQ(screen.at(11, 3), blank(kYellow));

  screen.put_double(20, 3, 0x8740, kYellow);
  screen.put_single(21, 3, 'B', kCyanReverse);
  EXPECT_EQ(screen.at(20, 3), blank(kYellow));
  EXPECT_EQ(screen.at(21, 3), (TextCell{'B', CellPart::Single, kCyanReverse}));
}

TEST_F(TextScreenTest, DoubleAcrossTwoPairsBlanksBothOuterHalves) {
  screen.put_double(10, 3, 0x86A3, kYellow);
  screen.put_double(12, 3, 0x86A3, kYellow);
  // Covers columns 11 and 12, the right half of the first pair and the left half of the second.
  // Columns 10 and 13 lose their partners and turn blank in their old yellow.
  screen.put_double(11, 3, 0x8740, kCyanReverse);
  EXPECT_EQ(screen.at(10, 3), blank(kYellow));
  EXPECT_EQ(screen.at(11, 3), (TextCell{0x8740, CellPart::Left, kCyanReverse}));
  EXPECT_EQ(screen.at(12, 3), (TextCell{0x8740, CellPart::Right, kCyanReverse}));
  EXPECT_EQ(screen.at(13, 3), blank(kYellow));
}

TEST_F(TextScreenTest, DoubleAtTheLastColumnWritesOnlyItsLeftHalf) {
  // The right half would fall on column 80. It is dropped and does not wrap to the start of row 1.
  screen.put_double(79, 0, 0x86A3, kYellow);
  EXPECT_EQ(screen.at(79, 0), (TextCell{0x86A3, CellPart::Left, kYellow}));
  EXPECT_EQ(screen.at(0, 1), blank(TextAttr{}));
  screen.put_single(79, 0, 'x', kYellow);  // a clipped half has no partner to break
  EXPECT_EQ(screen.at(78, 0), blank(TextAttr{}));
}

TEST_F(TextScreenTest, WritesOutsideAreIgnoredAndLeaveTheGenerationAlone) {
  const uint64_t before = screen.generation();
  screen.put_single(80, 0, 'A', kYellow);
  screen.put_single(0, -1, 'A', kYellow);
  // Ignored whole, although its right half would land on column 0: a pair is clipped only at the
  // right edge, not at the left.
  screen.put_double(-1, 0, 0x86A3, kYellow);
  screen.put_double(0, 25, 0x86A3, kYellow);
  screen.clear_row(25, kYellow);
  EXPECT_EQ(screen.generation(), before);
  EXPECT_EQ(screen.at(0, 0), blank(TextAttr{}));
}

// A host redraws only when the generation moved: every kind of change moves it, a second write of
// the same place too.
TEST_F(TextScreenTest, EveryChangeMovesTheGeneration) {
  struct Change {
    const char* name;
    void (*apply)(TextScreen& screen);
  };
  // All entries act on the same screen in this order. A declined put_unbroken would leave the
  // generation alone, so its entry also requires that the write is accepted, here over the whole
  // pair that put_double left in the same cells. The second set_rows asks for the row count
  // already set and must still count as a change.
  const Change changes[] = {
      {"put_single", [](TextScreen& s) { s.put_single(5, 3, 'A', kYellow); }},
      {"put_double", [](TextScreen& s) { s.put_double(5, 3, 0x8740, kYellow); }},
      {"put_unbroken", [](TextScreen& s) { s.put_unbroken(5, 3, 2, 0x8740, kYellow); }},
      {"clear_row", [](TextScreen& s) { s.clear_row(3, kYellow); }},
      {"clear", [](TextScreen& s) { s.clear(kYellow); }},
      {"scroll_up", [](TextScreen& s) { s.scroll_up(kYellow); }},
      {"set_rows", [](TextScreen& s) { s.set_rows(20, kYellow); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    for (int time = 0; time < 2; ++time) {
      const uint64_t before = screen.generation();
      change.apply(screen);
      EXPECT_GT(screen.generation(), before);
    }
  }
}

TEST_F(TextScreenTest, ScrollMovesRowsUpAndFillsTheBottom) {
  screen.put_single(0, 0, 'T', kYellow);
  screen.put_single(1, 1, 'S', kYellow);
  screen.put_double(2, 24, 0x86A3, kYellow);
  const uint64_t before = screen.generation();
  // Row 0 with its T is lost, S goes from row 1 to row 0, and the pair on row 24 arrives on row 23
  // with both halves in step. Only the new bottom row takes the attribute passed in.
  screen.scroll_up(kCyanReverse);
  EXPECT_EQ(screen.at(1, 0), (TextCell{'S', CellPart::Single, kYellow}));
  EXPECT_EQ(screen.at(0, 0), blank(TextAttr{}));
  EXPECT_EQ(screen.at(3, 23), (TextCell{0x86A3, CellPart::Right, kYellow}));
  for (int column = 0; column < 80; ++column) EXPECT_EQ(screen.at(column, 24), blank(kCyanReverse));
  EXPECT_GT(screen.generation(), before);
}

TEST_F(TextScreenTest, ClearAndClearRowFillWithTheAttribute) {
  screen.put_double(4, 7, 0x8740, kYellow);
  screen.clear_row(7, kCyanReverse);
  EXPECT_EQ(screen.at(4, 7), blank(kCyanReverse));
  EXPECT_EQ(screen.at(5, 7), blank(kCyanReverse));
  EXPECT_EQ(screen.at(4, 6), blank(TextAttr{}));
  screen.put_double(78, 24, 0x8740, kCyanReverse);
  // Taken after the put_double, so the count below measures clear() alone.
  const uint64_t before = screen.generation();
  screen.clear(kYellow);
  // Every cell blank, and the generation moved on once for each row.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(screen.at(column, row), blank(kYellow)) << column << "," << row;
    }
  }
  EXPECT_EQ(screen.generation(), before + 25);
}

// The consoles write through put_unbroken first and fall back to put_single / put_double: where
// it writes, it must leave what they leave, generations included, and where it declines, nothing.
// A small screen full of pairs cut and overlapping at random meets every case many times.
TEST(TextScreenUnbroken, WritesAsTheGeneralWritesOrNotAtAll) {
  // The fixed seed gives the same sequence of random numbers on each run, so a failing step can be
  // reproduced.
  std::mt19937 random(98);
  // Columns and rows reach one past each edge of the 8 by 3 screen, so clipped pairs and writes
  // outside are drawn too.
  std::uniform_int_distribution<int> column_of(-1, 8), row_of(-1, 3), width_of(1, 2), colour(0, 7);
  TextScreen fast(8, 3), general(8, 3);
  int written = 0, declined = 0;
  for (int step = 0; step < 4000; ++step) {
    const int column = column_of(random), row = row_of(random), width = width_of(random);
    // The code changes with the step, so a missed write seldom goes unnoticed: step 27 gives b for
    // a single and 0x8747 for a double.
    const uint16_t code = width == 1 ? 'a' + step % 26 : 0x8740 + step % 20;
    const TextAttr attr{static_cast<uint8_t>(colour(random))};
    // A full copy taken before the attempt, the reference for showing that a declined write
    // touched nothing.
    const TextScreen before = fast;
    if (fast.put_unbroken(column, row, width, code, attr)) {
      ++written;
    } else {
      ++declined;
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c) ASSERT_EQ(fast.at(c, r), before.at(c, r)) << "step " << step;
      }
      ASSERT_EQ(fast.generation(), before.generation());
      // After a decline the general write is made on fast as well, as a console would do. Without
      // it the two screens would drift apart and later comparisons would mean nothing.
      if (width == 1) fast.put_single(column, row, static_cast<uint8_t>(code), attr);
      if (width == 2) fast.put_double(column, row, code, attr);
    }
    if (width == 1) general.put_single(column, row, static_cast<uint8_t>(code), attr);
    if (width == 2) general.put_double(column, row, code, attr);
    // Equal generations mean the shortcut must advance the counter by exactly as much as the
    // general write, not merely move it.
    ASSERT_EQ(fast.generation(), general.generation()) << "step " << step;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 8; ++c) ASSERT_EQ(fast.at(c, r), general.at(c, r)) << "step " << step;
    }
  }
  // Guards the test itself: if put_unbroken nearly always declined, or nearly always wrote, one of
  // the two paths would go almost unchecked. Each must take more than 1000 of the 4000 steps.
  EXPECT_GT(written, 1000);
  EXPECT_GT(declined, 1000);
}

}  // namespace
}  // namespace platform
