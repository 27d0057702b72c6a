#include "host/common/glyphs.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <string_view>

#include "text/east_asian_width.h"
#include "text/sjis_decode.h"

namespace host {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kGeta = U'〓';  // the usual stand-in for a character that cannot be shown

// The continuation to the right of each box-drawing piece U+2500-U+254B: 'l' light, 'h' heavy,
// 's' the piece itself (a dashed line), '.' a blank (the piece has no right arm).
constexpr std::string_view kRightArms =
    "lh..ss..ss..lhlh....lhlh....lhlllhhh........llhhllhhllhhllhhllhhllllhlhhhlhh";
constexpr char32_t kFirstBoxPiece = 0x2500;
static_assert(kRightArms.size() == 0x254C - kFirstBoxPiece);

// Shades that fill the whole cell, so that two of them join into one two-column block.
constexpr char32_t kShades[] = {U' ', U'░', U'▒', U'▓', U'█'};

char32_t continuation_of(char32_t piece) {
  switch (kRightArms[piece - kFirstBoxPiece]) {
    case 'l':
      return U'─';
    case 'h':
      return U'━';
    case 's':
      return piece;
    default:
      return U' ';
  }
}

bool is_box_piece(char32_t c) {
  return c >= kFirstBoxPiece && c < kFirstBoxPiece + kRightArms.size();
}

bool is_shade(char32_t c) {
  return c != U' ' && std::ranges::find(kShades, c) != std::end(kShades);
}

Glyph pair(char32_t left, char32_t right) {
  return {utf8(left), Glyph::Width::NarrowPair, utf8(right)};
}

}  // namespace

// By how much of the pattern is set: none, up to 3/8, up to 5/8 (the one-pixel checkerboard is
// exactly half), up to 7/8, more.
char32_t user_character_shade(const std::array<uint8_t, 32>& pattern) {
  // Counted a word at a time: where the processor's own count is not assumed, each count is a
  // library call.
  int set = 0;
  for (size_t at = 0; at < pattern.size(); at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, pattern.data() + at, sizeof word);
    set += std::popcount(word);
  }
  constexpr int kEighth = 256 / 8;
  if (set == 0) return kShades[0];
  if (set <= 3 * kEighth) return kShades[1];
  if (set <= 5 * kEighth) return kShades[2];
  if (set <= 7 * kEighth) return kShades[3];
  return kShades[4];
}

Glyph two_column_glyph(uint16_t code,
                       const std::map<uint16_t, std::array<uint8_t, 32>>* user_characters) {
  if (user_characters != nullptr) {
    if (auto found = user_characters->find(code); found != user_characters->end()) {
      const char32_t shade = user_character_shade(found->second);
      return pair(shade, shade);
    }
  }
  const std::optional<char32_t> c = text::sjis_to_unicode(code);
  if (!c) return {utf8(kGeta), Glyph::Width::WideOnce, ""};
  if (is_box_piece(*c)) return pair(*c, continuation_of(*c));
  if (is_shade(*c)) return pair(*c, *c);
  if (text::is_wide(*c)) return {utf8(*c), Glyph::Width::WideOnce, ""};
  return pair(*c, U' ');
}

Glyph glyph_of(const platform::DisplayCell& cell, const platform::DisplayView& view) {
  switch (cell.part) {
    case platform::CellPart::Left:
      return two_column_glyph(cell.code, view.user_characters);
    case platform::CellPart::Right:
      return {"", Glyph::Width::RightHalf, ""};
    case platform::CellPart::Single:
      break;
  }
  const char32_t c =
      cell.code <= 0xFF ? single_byte_character(static_cast<uint8_t>(cell.code)) : kReplacement;
  return {utf8(c), Glyph::Width::Narrow, ""};
}

}  // namespace host
