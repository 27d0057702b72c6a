/*
 * Exercises GraphicsPlane, a grid of pixels that each hold an ink and a paper colour of four bits.
 * Boxes, single pixels and clears put one colour into both, a box through a raster operation and a
 * bit mask, while a painted cell sets ink and paper apart. The tests draw and read the pixels
 * back, with coverage to measure a box and same_pixels to compare two planes. They also watch the
 * generation number, which must change after each kind of drawing tried.
 */
#include "platform/graphics_plane.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The pixels of colour `colour` in both ink and paper, and the bounding box they span.
struct Coverage {
  int count = 0;
  // The start values lie beyond any pixel, so the first match sets all four sides. With no match
  // `count` is 0 and the sides mean nothing.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Coverage coverage(const GraphicsPlane& plane, uint8_t colour) {
  Coverage c;
  for (int y = 0; y < plane.height(); ++y) {
    for (int x = 0; x < plane.width(); ++x) {
      // Both must match: a pixel with the colour in its ink alone is not counted.
      if (plane.paper(x, y) != colour || plane.ink(x, y) != colour) continue;
      ++c.count;
      c.left = std::min(c.left, x);
      c.top = std::min(c.top, y);
      c.right = std::max(c.right, x);
      c.bottom = std::max(c.bottom, y);
    }
  }
  return c;
}

bool same_pixels(const GraphicsPlane& a, const GraphicsPlane& b) {
  // The bounds come from `a` alone, so the answer holds only for planes of the same size.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.ink(x, y) != b.ink(x, y) || a.paper(x, y) != b.paper(x, y)) return false;
    }
  }
  return true;
}

TEST(GraphicsPlaneTest, BoxIncludesBothCornersInAnyOrder) {
  // The same box named by each of its corners in turn; all four must fill (2,1) to (10,5).
  const int corners[][4] = {{2, 1, 10, 5}, {10, 5, 2, 1}, {10, 1, 2, 5}, {2, 5, 10, 1}};
  for (const auto& k : corners) {
    SCOPED_TRACE(testing::Message() << k[0] << "," << k[1] << " " << k[2] << "," << k[3]);
    // A new plane each round, so that pixels of the round before cannot make up for missing ones.
    GraphicsPlane plane(64, 32);
    plane.fill_box(k[0], k[1], k[2], k[3], 6, RasterOp::Replace, 0x0F);
    const Coverage c = coverage(plane, 6);
    // Both corners count: 10 - 2 + 1 = 9 columns and 5 - 1 + 1 = 5 rows.
    EXPECT_EQ(c.count, 9 * 5);
    EXPECT_EQ(c.left, 2);
    EXPECT_EQ(c.top, 1);
    EXPECT_EQ(c.right, 10);
    EXPECT_EQ(c.bottom, 5);
  }
}

TEST(GraphicsPlaneTest, BoxIsClippedToThePlane) {
  GraphicsPlane plane(640, 480);
  // Columns -5 to 3 leave 0 to 3, which is four, and rows -7 to 700 leave all 480.
  plane.fill_box(-5, -7, 3, 700, 7, RasterOp::Replace, 0x0F);
  Coverage c = coverage(plane, 7);
  EXPECT_EQ(c.count, 4 * 480);
  EXPECT_EQ(c.right, 3);
  // Clipping must drop this box, not pull it onto the last column.
  plane.fill_box(2000, 10, 1000, 20, 5, RasterOp::Replace, 0x0F);  // wholly outside
  EXPECT_EQ(coverage(plane, 5).count, 0);
  plane.fill_box(639, 479, 639, 479, 1, RasterOp::Replace, 0x0F);  // one pixel, both corners
  EXPECT_EQ(coverage(plane, 1).count, 1);
}

TEST(GraphicsPlaneTest, RasterOpsChangeOnlyTheMaskedBitsOfInkAndPaper) {
  struct Case {
    RasterOp op;
    uint8_t colour, mask, ink, paper;  // results from ink 0b1010 and paper 0b0101
  };
  // Bits outside the mask keep their old value. Replace with colour 6 and mask 3 turns ink 1010
  // into 1000 | 0010 and paper 0101 into 0100 | 0010; Xor of 7 under mask 8 changes nothing, as 7
  // has no such bit.
  const Case cases[] = {
      {RasterOp::Replace, 0x6, 0xF, 0x6, 0x6}, {RasterOp::Replace, 0x6, 0x3, 0x8 | 0x2, 0x4 | 0x2},
      {RasterOp::And, 0x6, 0xF, 0x2, 0x4},     {RasterOp::And, 0x0, 0x3, 0x8, 0x4},
      {RasterOp::Or, 0x6, 0xF, 0xE, 0x7},      {RasterOp::Or, 0xF, 0x1, 0xB, 0x5},
      {RasterOp::Xor, 0x7, 0xF, 0xD, 0x2},     {RasterOp::Xor, 0x7, 0x8, 0xA, 0x5},
  };
  for (const Case& c : cases) {
    // The casts matter: a uint8_t would be printed as a character, not as a number.
    SCOPED_TRACE(testing::Message()
                 << int(c.op) << " colour " << int(c.colour) << " mask " << int(c.mask));
    GraphicsPlane plane(16, 16);
    // paint_cell takes a width and a height, fill_box two corners that both belong to the box: the
    // box below is 2 by 2 pixels.
    plane.paint_cell(0, 0, 16, 16, 0xA, 0x5);
    plane.fill_box(4, 4, 5, 5, c.colour, c.op, c.mask);
    EXPECT_EQ(plane.ink(4, 5), c.ink);
    EXPECT_EQ(plane.paper(5, 4), c.paper);
    EXPECT_EQ(plane.ink(6, 4), 0xA);  // outside the box
    EXPECT_EQ(plane.paper(3, 5), 0x5);
  }
}

TEST(GraphicsPlaneTest, XorBoxTwiceRestoresEveryPixel) {
  GraphicsPlane plane(640, 480);
  GraphicsPlane original(640, 480);
  for (GraphicsPlane* p : {&plane, &original}) {
    p->paint_cell(40, 120, 200, 40, 7, 0);
    p->fill_box(100, 130, 300, 150, 3, RasterOp::Replace, 0x0F);
  }
  plane.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  // Without this check a fill that did nothing would pass the comparison at the end.
  EXPECT_FALSE(same_pixels(plane, original));
  // The painted cell had ink 7 and paper 0 here, and Xor with 7 swaps the two.
  EXPECT_EQ(plane.paper(48, 128), 7);
  EXPECT_EQ(plane.ink(48, 128), 0);
  // The corners are given the other way round, which must reach the same pixels: v ^ 7 ^ 7 is v.
  plane.fill_box(424, 144, 48, 128, 7, RasterOp::Xor, 0x0F);
  EXPECT_TRUE(same_pixels(plane, original));
}

TEST(GraphicsPlaneTest, PaintCellSetsInkAndPaperApartAndClips) {
  GraphicsPlane plane(640, 480);
  // The cell would span 632 to 647 and 472 to 487; only its upper left 8 by 8 pixels are on the
  // plane.
  plane.paint_cell(632, 472, 16, 16, 14, 1);
  EXPECT_EQ(plane.ink(639, 479), 14);
  EXPECT_EQ(plane.paper(639, 479), 1);
  EXPECT_EQ(plane.ink(632, 472), 14);
  EXPECT_EQ(plane.paper(631, 472), 0);
  EXPECT_EQ(plane.paper(632, 471), 0);
  EXPECT_EQ(plane.ink(640, 479), 0);  // outside reads 0
  EXPECT_EQ(plane.paper(-1, 0), 0);
}

TEST(GraphicsPlaneTest, ColoursKeepFourBitsAndMutatorsMoveTheGeneration) {
  GraphicsPlane plane(8, 8);
  uint64_t generation = plane.generation();
  // Tells whether the number changed since the last call and then takes the new one as the mark,
  // so each call answers for the drawing just before it.
  auto moved = [&] {
    const bool changed = plane.generation() != generation;
    generation = plane.generation();
    return changed;
  };
  plane.set_pixel(1, 1, 0x1F);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(1, 1), 0x0F);
  EXPECT_EQ(plane.ink(1, 1), 0x0F);
  // The colour and the mask are both wider than four bits: 0x12 must be stored as 2.
  plane.fill_box(0, 0, 7, 7, 0x12, RasterOp::Replace, 0xFF);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(3, 3), 0x2);
  plane.paint_cell(0, 0, 8, 8, 0x17, 0x23);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.ink(0, 0), 0x7);
  EXPECT_EQ(plane.paper(0, 0), 0x3);
  // 0x10 cut to four bits is 0, so this is a clear to zero over a drawn plane.
  plane.clear(0x10);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(7, 7), 0);
  EXPECT_EQ(plane.ink(7, 7), 0);
}

// A clear to colour 0 skips the write while the plane is all zero: each way of drawing must end
// that.
TEST(GraphicsPlane, ClearToZeroAfterEachWayOfDrawing) {
  // Each of these must reach pixel (2, 2), the one that is looked at below.
  const struct {
    const char* name;
    void (*draw)(GraphicsPlane&);
  } cases[] = {
      {"set_pixel", [](GraphicsPlane& p) { p.set_pixel(2, 2, 0x0C); }},
      {"fill_box", [](GraphicsPlane& p) { p.fill_box(0, 0, 3, 3, 0x0C, RasterOp::Or, 0x0F); }},
      {"paint_cell", [](GraphicsPlane& p) { p.paint_cell(0, 0, 8, 8, 0x07, 0x01); }},
      {"clear", [](GraphicsPlane& p) { p.clear(0x05); }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    GraphicsPlane plane(16, 16);
    // Starts from the all-zero state, in which a clear to 0 may be skipped.
    plane.clear(0);
    each.draw(plane);
    // Shows that the drawing left something for the next clear to remove.
    EXPECT_NE(plane.ink(2, 2) | plane.paper(2, 2), 0);
    plane.clear(0);
    EXPECT_EQ(plane.ink(2, 2), 0);
    EXPECT_EQ(plane.paper(2, 2), 0);
    // The plane is all zero again, but a clear to another colour must still be written.
    plane.clear(0x03);
    EXPECT_EQ(plane.paper(2, 2), 0x03);
  }
}

}  // namespace
}  // namespace platform
