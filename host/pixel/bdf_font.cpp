// BDF: lines of a keyword and its values; a glyph from STARTCHAR to ENDCHAR, its bitmap one line
// of hex digits a row after BITMAP.
#include <charconv>

#include "host/pixel/font_file_glyphs.h"

namespace host::pixel {
namespace {

// Runs of blanks count as one separator, and a blank line gives no words. The words are views into
// the line, so they last only as long as the file's text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    result.push_back(line.substr(start, end - start));
    at = end;
  }
  return result;
}

// Text that does not start with a number gives 0, since from_chars then leaves value alone. A
// minus sign is accepted, as the offsets of BBX and an ENCODING of -1 need.
int number(std::string_view text, int base = 10) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, base);
  return value;
}

std::string unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return std::string(text);
}

// One glyph as it is read: its metrics, then its bitmap rows.
struct Glyph {
  // Negative means no usable code; read_bdf drops such a glyph at ENDCHAR.
  int code = -1;
  int advance = 0;
  int width = 0, rows = 0, x_offset = 0, y_offset = 0;
  std::vector<std::string_view> bitmap;
};

// Each digit holds four pixels, the leftmost in its highest bit. Column 5 of "A4" is in digit 1,
// '4', under the mask 8 >> 1 = 4, so it is set. Columns past the end of a short row are blank.
bool hex_bit(std::string_view row, int column) {
  const size_t digit = static_cast<size_t>(column / 4);
  if (digit >= row.size()) return false;
  int value = 0;
  std::from_chars(row.data() + digit, row.data() + digit + 1, value, 16);
  return (value & (8 >> (column % 4))) != 0;
}

}  // namespace

std::optional<FontFileGlyphs> read_bdf(std::string_view text) {
  if (text.substr(0, 9) != "STARTFONT") return std::nullopt;
  FontFileGlyphs font;
  // Used until a FONT_ASCENT line replaces it. Each glyph is placed at its ENDCHAR with the value
  // known by then.
  int ascent = 14;
  Glyph glyph;
  bool in_bitmap = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto w = words(line);
    if (w.empty()) continue;
    // Must come before the keyword tests: between BITMAP and ENDCHAR each line that is not blank
    // is a row of pixels, whatever it spells.
    if (in_bitmap && w[0] != "ENDCHAR") {
      glyph.bitmap.push_back(w[0]);
      continue;
    }
    if (w[0] == "FONT_ASCENT" && w.size() > 1) ascent = number(w[1]);
    if (w[0] == "CHARSET_REGISTRY" && w.size() > 1) font.registry = unquoted(w[1]);
    if (w[0] == "CHARSET_ENCODING" && w.size() > 1) font.encoding = unquoted(w[1]);
    // Starts afresh so that a glyph lacking a line, such as ENCODING, does not inherit the
    // previous glyph's value.
    if (w[0] == "STARTCHAR") glyph = Glyph{};
    if (w[0] == "ENCODING" && w.size() > 1) glyph.code = number(w[1]);
    if (w[0] == "DWIDTH" && w.size() > 1) glyph.advance = number(w[1]);
    if (w[0] == "BBX" && w.size() > 4) {
      glyph.width = number(w[1]);
      glyph.rows = number(w[2]);
      glyph.x_offset = number(w[3]);
      glyph.y_offset = number(w[4]);
    }
    if (w[0] == "BITMAP") in_bitmap = true;
    if (w[0] == "ENDCHAR") {
      in_bitmap = false;
      if (glyph.code < 0) continue;
      // BBX may promise more rows than BITMAP gave; with 16 promised and 12 read, rows is 12,
      // which keeps row numbers below it inside bitmap.
      const int rows = std::min<int>(glyph.rows, static_cast<int>(glyph.bitmap.size()));
      font.glyphs.emplace_back(
          static_cast<uint32_t>(glyph.code),
          placed_glyph(glyph.advance, glyph.width, rows, glyph.x_offset, glyph.y_offset, ascent,
                       [&](int r, int c) { return hex_bit(glyph.bitmap[r], c); }));
    }
  }
  return font;
}

}  // namespace host::pixel
