/*
 * These tests check a plane of pixels that hold two colours each, ink and paper, of four bits.
 * Small cases pin down box corners, clipping, raster operations, masks and the generation count.
 * The larger tests are comparisons: random drawing on the plane against a plain array of pixels,
 * and runs of tiles against the same tiles painted as cells. Tiles are 8 pixels wide and 16 high,
 * and drawing may cover them whole or in part, so the planes include sizes that cut the last tile.
 */
#include "platform/devices/graphics_plane.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

// The pixels of colour `colour` in both ink and paper, and the bounding box they span.
struct Coverage {
  int count = 0;
  // The box starts inside out, so the first matching pixel sets all four sides. With a count of 0
  // they keep these values and mean nothing.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Coverage coverage(const GraphicsPlane& plane, uint8_t colour) {
  Coverage c;
  for (int y = 0; y < plane.height(); ++y) {
    for (int x = 0; x < plane.width(); ++x) {
      // Both colours must match, so a cell painted with different ink and paper is not counted.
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

// Walks the first plane's size, so both planes should have the same one.
bool same_pixels(const GraphicsPlane& a, const GraphicsPlane& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.ink(x, y) != b.ink(x, y) || a.paper(x, y) != b.paper(x, y)) return false;
    }
  }
  return true;
}

TEST(GraphicsPlaneTest, BoxIncludesBothCornersInAnyOrder) {
  // The same box given from each of its four corners.
  const int corners[][4] = {{2, 1, 10, 5}, {10, 5, 2, 1}, {10, 1, 2, 5}, {2, 5, 10, 1}};
  for (const auto& k : corners) {
    SCOPED_TRACE(testing::Message() << k[0] << "," << k[1] << " " << k[2] << "," << k[3]);
    GraphicsPlane plane(64, 32);
    plane.fill_box(k[0], k[1], k[2], k[3], 6, RasterOp::Replace, 0x0F);
    const Coverage c = coverage(plane, 6);
    // Both corners belong to the box: 10 - 2 + 1 columns by 5 - 1 + 1 rows.
    EXPECT_EQ(c.count, 9 * 5);
    EXPECT_EQ(c.left, 2);
    EXPECT_EQ(c.top, 1);
    EXPECT_EQ(c.right, 10);
    EXPECT_EQ(c.bottom, 5);
  }
}

TEST(GraphicsPlaneTest, BoxIsClippedToThePlane) {
  GraphicsPlane plane(640, 480);
  // Of the columns -5 to 3 only 0 to 3 are on the plane, and the rows cover all 480.
  plane.fill_box(-5, -7, 3, 700, 7, RasterOp::Replace, 0x0F);
  Coverage c = coverage(plane, 7);
  EXPECT_EQ(c.count, 4 * 480);
  EXPECT_EQ(c.right, 3);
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
  // Bits outside the mask keep their value. Replacing with 0110 under mask 0011 turns ink 1010
  // into 10 followed by 10, and paper 0101 into 01 followed by 10. An And with colour 0 under the
  // same mask clears the low two bits only: 1010 becomes 1000. In the last case colour 7 has no
  // bit inside mask 8, so the Xor changes nothing.
  const Case cases[] = {
      {RasterOp::Replace, 0x6, 0xF, 0x6, 0x6}, {RasterOp::Replace, 0x6, 0x3, 0x8 | 0x2, 0x4 | 0x2},
      {RasterOp::And, 0x6, 0xF, 0x2, 0x4},     {RasterOp::And, 0x0, 0x3, 0x8, 0x4},
      {RasterOp::Or, 0x6, 0xF, 0xE, 0x7},      {RasterOp::Or, 0xF, 0x1, 0xB, 0x5},
      {RasterOp::Xor, 0x7, 0xF, 0xD, 0x2},     {RasterOp::Xor, 0x7, 0x8, 0xA, 0x5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.op) << " colour " << int(c.colour) << " mask " << int(c.mask));
    GraphicsPlane plane(16, 16);
    plane.paint_cell(0, 0, 16, 16, 0xA, 0x5);
    // Four pixels in the middle of one tile, so the rest of that tile must keep its colours.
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
  // Both planes get the same background, of which the box below covers painted cells, a filled box
  // and blank plane.
  for (GraphicsPlane* p : {&plane, &original}) {
    p->paint_cell(40, 120, 200, 40, 7, 0);
    p->fill_box(100, 130, 300, 150, 3, RasterOp::Replace, 0x0F);
  }
  plane.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  EXPECT_FALSE(same_pixels(plane, original));
  // Xor works on paper and ink separately: 0 ^ 7 is 7 and 7 ^ 7 is 0.
  EXPECT_EQ(plane.paper(48, 128), 7);
  EXPECT_EQ(plane.ink(48, 128), 0);
  // The corners are swapped this time, which must select the same pixels.
  plane.fill_box(424, 144, 48, 128, 7, RasterOp::Xor, 0x0F);
  EXPECT_TRUE(same_pixels(plane, original));
}

TEST(GraphicsPlaneTest, PaintCellSetsInkAndPaperApartAndClips) {
  GraphicsPlane plane(640, 480);
  // Only the top left quarter of this 16 by 16 cell is on the plane. The pixels just left of it
  // and above it must stay untouched.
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
  // Each call takes the current generation as the new baseline, so a check covers only the drawing
  // since the one before.
  auto moved = [&] {
    const bool changed = plane.generation() != generation;
    generation = plane.generation();
    return changed;
  };
  // Bits above the low four are dropped: 0x1F is stored as 0x0F, and further down 0x12 as 2 and
  // 0x10 as 0.
  plane.set_pixel(1, 1, 0x1F);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(1, 1), 0x0F);
  EXPECT_EQ(plane.ink(1, 1), 0x0F);
  plane.fill_box(0, 0, 7, 7, 0x12, RasterOp::Replace, 0xFF);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(3, 3), 0x2);
  plane.paint_cell(0, 0, 8, 8, 0x17, 0x23);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.ink(0, 0), 0x7);
  EXPECT_EQ(plane.paper(0, 0), 0x3);
  plane.clear(0x10);
  EXPECT_TRUE(moved());
  EXPECT_EQ(plane.paper(7, 7), 0);
  EXPECT_EQ(plane.ink(7, 7), 0);
}

// Clearing sets the plane's tiles alone; each way of drawing must still be undone by it.
TEST(GraphicsPlane, ClearToZeroAfterEachWayOfDrawing) {
  const struct {
    const char* name;
    // A plain function pointer is enough, since the drawing lambdas capture nothing.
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
    // Each drawing starts on a plane that has just been cleared, so it has to bring a cleared tile
    // back into use.
    plane.clear(0);
    each.draw(plane);
    // Shows that the drawing reached pixel 2, 2; without this check the clear below could pass
    // with nothing to undo.
    EXPECT_NE(plane.ink(2, 2) | plane.paper(2, 2), 0);
    plane.clear(0);
    EXPECT_EQ(plane.ink(2, 2), 0);
    EXPECT_EQ(plane.paper(2, 2), 0);
    // A clear to another colour must hold as well, right after a clear to zero.
    plane.clear(0x03);
    EXPECT_EQ(plane.paper(2, 2), 0x03);
  }
}

// The same operations on a plain array of pixels: what the tiled plane must be equal to.
struct NaivePlane {
  int width, height;
  std::vector<uint8_t> ink, paper;
  // The vectors start out as zeros, and a new plane must read the same, since the first comparison
  // comes after a single step.
  NaivePlane(int w, int h) : width(w), height(h), ink(w * h), paper(w * h) {}
  void set(int x, int y, uint8_t new_ink, uint8_t new_paper) {
    // Points outside are dropped, which is the clipping the plane has to match.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    ink[y * width + x] = new_ink & 15;
    paper[y * width + x] = new_paper & 15;
  }
  static uint8_t op(RasterOp op, uint8_t pixel, uint8_t colour, uint8_t mask) {
    switch (op) {
      case RasterOp::Replace:
        // Keeps the pixel's bits outside the mask and takes the colour's bits inside it: pixel
        // 0xA, colour 6 and mask 3 give 8 | 2.
        return (pixel & ~mask) | (colour & mask);
      case RasterOp::And:
        // Bits outside the mask are set to 1 in the operand, so the And leaves them as they are.
        return pixel & (colour | ~mask);
      case RasterOp::Or:
        return pixel | (colour & mask);
      case RasterOp::Xor:
        return pixel ^ (colour & mask);
    }
    return pixel;
  }
  void box(int x1, int y1, int x2, int y2, uint8_t colour, RasterOp raster, uint8_t mask) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        // The old ink and paper are both read as arguments before set() stores the new pair.
        const int i = y * width + x;
        set(x, y, op(raster, ink[i], colour, mask & 15), op(raster, paper[i], colour, mask & 15));
      }
    }
  }
};

// Random boxes, cells, pixels and clears, tile-aligned or not, on planes whose sides are and are
// not whole tiles (cut tiles whose centre is on the plane, and just off it); every pixel compared
// after each step.
TEST(GraphicsPlaneTest, TiledPlaneMatchesAPlainPixelArray) {
  // 37 by 45 cuts the last tile at x 32 and y 32 with its centre, 36, 40, still on the plane. 36
  // by 40 is one pixel narrower than that centre needs, and its bottom edge also falls just short
  // of it.
  for (auto [width, height] : {std::pair{640, 480}, std::pair{37, 45}, std::pair{36, 40}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    GraphicsPlane plane(width, height);
    NaivePlane naive(width, height);
    std::mt19937 random(width * 1000 + height);
    auto coordinate = [&](int size) {
      // About a third of the values are snapped to multiples of 8, so that edges often fall on
      // tile borders. Values run from -20 to 19 past the size, which takes in clipping on every
      // side.
      const int aligned = static_cast<int>(random() % 3) == 0;
      const int value = static_cast<int>(random() % (size + 40)) - 20;
      return aligned ? value / 8 * 8 : value;
    };
    const RasterOp ops[] = {RasterOp::Replace, RasterOp::And, RasterOp::Or, RasterOp::Xor};
    for (int step = 0; step < 300; ++step) {
      const uint8_t colour = random() % 16, other = random() % 16;
      switch (random() % 8) {
        case 0: {
          const int x = coordinate(width), y = coordinate(height);
          plane.set_pixel(x, y, colour);
          naive.set(x, y, colour, colour);
          break;
        }
        case 1:
        case 2: {  // a text cell, mostly on its own tile
          // The position is snapped to a whole tile, and three times in four each side has the
          // tile's own length, 8 or 16. The other sizes, 1 to 20, leave tiles partly covered or
          // reach into the next one.
          const int x = coordinate(width) / 8 * 8, y = coordinate(height) / 16 * 16;
          const int w = random() % 4 ? 8 : static_cast<int>(random() % 20) + 1;
          const int h = random() % 4 ? 16 : static_cast<int>(random() % 20) + 1;
          plane.paint_cell(x, y, w, h, colour, other);
          for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) naive.set(px, py, colour, other);
          break;
        }
        case 3:
          // Clears come up only once in 32 steps, so that drawing has time to build up between
          // them; the other draws of this case fall through to a box.
          if (random() % 4 == 0) {
            plane.clear(colour);
            naive.box(0, 0, width - 1, height - 1, colour, RasterOp::Replace, 15);
            break;
          }
          [[fallthrough]];
        default: {
          const int x1 = coordinate(width), y1 = coordinate(height);
          const int x2 = coordinate(width), y2 = coordinate(height);
          const RasterOp op = ops[random() % 4];
          // Half of the boxes use the full mask. The others take any mask from 0, which changes
          // nothing, to 15.
          const uint8_t mask = random() % 2 ? 15 : random() % 16;
          plane.fill_box(x1, y1, x2, y2, colour, op, mask);
          naive.box(x1, y1, x2, y2, colour, op, mask);
        }
      }
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(plane.ink(x, y), naive.ink[y * width + x])
              << "step " << step << " " << x << "," << y;
          ASSERT_EQ(plane.paper(x, y), naive.paper[y * width + x])
              << "step " << step << " " << x << "," << y;
        }
      }
      // A text view reads each cell at its tile's centre, a row at a time, one tile past the
      // edges included.
      for (int row = -1; row <= height / 16 + 1; ++row) {
        // The filler shows up an entry the call leaves unwritten where 0 is expected. The width is
        // divided by 8 and two entries are added, so the view reaches past the right edge.
        std::vector<uint8_t> centres(width / 8 + 2, 0xEE);
        plane.tile_centres(row, centres);
        for (int column = 0; column < static_cast<int>(centres.size()); ++column) {
          const int x = column * 8 + 4, y = row * 16 + 8;
          // A tile's byte holds the ink in the high four bits and the paper in the low four: ink 7
          // on paper 1 is 0x71. A tile whose centre is off the plane reads as 0, even if part of
          // the tile is on it: column 4 of the plane 36 wide has its centre at x 36.
          const int centre = plane.contains(x, y) ? plane.ink(x, y) << 4 | plane.paper(x, y) : 0;
          ASSERT_EQ(centres[column], centre) << "step " << step << " tile " << column << "," << row;
        }
      }
    }
  }
}

// A run of whole-tile cells is what painting each of its tiles as a cell does: the same pixels
// and the same generation, for runs on the plane, reaching off it, and into tiles cut at its
// edges, over plain and drawn tiles alike.
TEST(GraphicsPlaneTest, PaintedTileRunsMatchTilesPaintedAsCells) {
  for (auto [width, height] : {std::pair{640, 480}, std::pair{37, 45}, std::pair{36, 40}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    GraphicsPlane runs(width, height), cells(width, height);
    std::mt19937 random(width + height);
    // The extra one counts a tile cut by the edge; on 640 by 480 it lies wholly outside.
    const int columns = width / 8 + 1, rows = height / 16 + 1;
    for (int step = 0; step < 120; ++step) {
      const uint8_t ink = random() % 16, paper = random() % 16;
      // The box is 6 by 21 pixels, too narrow to cover a whole tile. Both planes get it, so they
      // stay comparable.
      if (random() % 4 == 0) {  // a box leaves some tiles drawn pixel by pixel
        const int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
        for (GraphicsPlane* p : {&runs, &cells})
          p->fill_box(x, y, x + 5, y + 20, ink, RasterOp::Xor, 15);
      }
      // A run may start up to three columns before the plane or end well past it, and its row may
      // be up to two above the top.
      const int column = static_cast<int>(random() % (columns + 6)) - 3;
      const int row = static_cast<int>(random() % (rows + 4)) - 2;
      const int count = static_cast<int>(random() % 12) + 1;
      // One call for the whole run here, against one paint_cell() for each tile on the other
      // plane.
      runs.paint_tiles(column, row, count, ink, paper);
      for (int i = 0; i < count; ++i)
        cells.paint_cell((column + i) * 8, row * 16, 8, 16, ink, paper);
      // The run must move the generation as far as its separate cells do together, also when some
      // of them lie off the plane.
      ASSERT_EQ(runs.generation(), cells.generation()) << "step " << step;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(runs.ink(x, y), cells.ink(x, y)) << "step " << step << " " << x << "," << y;
          ASSERT_EQ(runs.paper(x, y), cells.paper(x, y)) << "step " << step << " " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform
