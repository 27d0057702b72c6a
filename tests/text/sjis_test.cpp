#include "text/sjis.h"

#include <gtest/gtest.h>

#include <set>

namespace text {
namespace {

TEST(SjisTest, KnownCodes) {
  struct Case {
    uint16_t sjis, jis;
  };
  const Case cases[] = {
      {0x8140, 0x2121},  // ideographic space: first code
      {0x889F, 0x3021},  // first level-1 kanji
      {0xEB9F, 0x7621},  // first user-defined character
      {0x817E, 0x215F},  // last trail byte before the 0x7F gap
      {0x8180, 0x2160},  // first trail byte after it
      {0x819E, 0x217E},  // last cell of an odd row
      {0x9FFC, 0x5E7E},  // last code of the first lead range
      {0xE040, 0x5F21},  // first code of the second lead range
      {0xEFFC, 0x7E7E},  // last JIS X 0208 code
      {0x86B1, 0x2C33},  // a line-drawing piece
      {0x8740, 0x2D21},  // circled digit one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.sjis);
    EXPECT_EQ(jis_to_sjis(c.jis), c.sjis);
  }
}

// Each of the 94 x 94 codes has a two-byte code of its own.
TEST(SjisTest, EveryJisCodeHasAValidPairOfItsOwn) {
  std::set<uint16_t> pairs;
  for (int row = 0x21; row <= 0x7E; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const uint16_t jis = static_cast<uint16_t>(row << 8 | cell);
      const uint16_t sjis = jis_to_sjis(jis);
      ASSERT_TRUE(sjis_is_lead(sjis >> 8)) << std::hex << jis;
      ASSERT_TRUE(sjis_is_trail(sjis & 0xFF)) << std::hex << jis;
      pairs.insert(sjis);
    }
  }
  EXPECT_EQ(pairs.size(), 94u * 94u);
}

// The byte classes at each edge of their ranges.
TEST(SjisTest, LeadAndTrailBytesEndWhereTheLayoutDoes) {
  for (uint8_t lead : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(sjis_is_lead(lead)) << +lead;
  for (uint8_t other : {0x00, 0x41, 0x80, 0xA0, 0xDF, 0xFD, 0xFF}) {
    EXPECT_FALSE(sjis_is_lead(other)) << +other;
  }
  for (uint8_t trail : {0x40, 0x7E, 0x80, 0xFC}) EXPECT_TRUE(sjis_is_trail(trail)) << +trail;
  for (uint8_t other : {0x00, 0x3F, 0x7F, 0xFD, 0xFF}) EXPECT_FALSE(sjis_is_trail(other)) << +other;
}

TEST(SjisTest, CodesOutsideTheLayoutGiveZero) {
  for (uint16_t jis : {0x0000, 0x2020, 0x217F, 0x7F21, 0x2100, 0xA1A1}) {
    EXPECT_EQ(jis_to_sjis(jis), 0) << std::hex << jis;
  }
}

}  // namespace
}  // namespace text
