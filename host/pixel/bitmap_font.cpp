#include "host/pixel/bitmap_font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "text/whole_file.h"

namespace host::pixel {
namespace {

constexpr int kGlyphRows = 16;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a run of hex digits, or nothing if one is not a digit.
std::optional<uint32_t> hex_value(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// The glyph of BITS, 32 or 64 hex digits; nothing when one is not a digit.
std::optional<FontGlyph> parse_bits(std::string_view bits) {
  FontGlyph glyph;
  glyph.width = bits.size() == 32 ? 8 : 16;
  const size_t digits_per_row = bits.size() / kGlyphRows;
  for (int row = 0; row < kGlyphRows; ++row) {
    const auto value = hex_value(bits.substr(row * digits_per_row, digits_per_row));
    if (!value) return std::nullopt;
    glyph.rows[row] = static_cast<uint16_t>(glyph.width == 8 ? *value << 8 : *value);
  }
  return glyph;
}

}  // namespace

BitmapFont BitmapFont::parse(std::string text) {
  BitmapFont font;
  font.text_ = std::move(text);
  const std::string_view all = font.text_;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    const size_t digits = line.size() - colon - 1;
    if (colon != std::string_view::npos && colon > 0 && colon <= 6 &&
        (digits == 32 || digits == 64)) {
      if (auto code = hex_value(line.substr(0, colon))) {
        font.lines_.push_back({static_cast<char32_t>(*code),
                               static_cast<uint32_t>(start + colon + 1),
                               static_cast<uint8_t>(digits)});
      }
    }
    start = end + 1;
  }
  // Files are kept in code order, but nothing relies on it; a later line for a code wins.
  std::stable_sort(font.lines_.begin(), font.lines_.end(),
                   [](const Line& a, const Line& b) { return a.code < b.code; });
  std::vector<Line> last_of_each;
  for (const Line& line : font.lines_) {
    if (!last_of_each.empty() && last_of_each.back().code == line.code) {
      last_of_each.back() = line;
    } else {
      last_of_each.push_back(line);
    }
  }
  font.lines_ = std::move(last_of_each);
  return font;
}

std::variant<BitmapFont, std::string> BitmapFont::load(const std::string& path) {
  std::string text;
  if (auto why = read_whole_file(path, text)) {
    return "cannot read the font " + path + ": " + *why + " (install the Debian package " +
           kFontPackage + " or set KOYOMI_FONT)";
  }
  BitmapFont font = parse(std::move(text));
  if (font.size() == 0) return "the font " + path + " holds no 16-dot glyphs in the hex format";
  return font;
}

// A line whose digits are not all hex is no glyph, as if it were not there.
const FontGlyph* BitmapFont::find(char32_t c) const {
  auto cached = glyphs_.find(c);
  if (cached == glyphs_.end()) {
    std::optional<FontGlyph> glyph;
    auto line = std::lower_bound(lines_.begin(), lines_.end(), c,
                                 [](const Line& l, char32_t code) { return l.code < code; });
    if (line != lines_.end() && line->code == c) {
      glyph = parse_bits(std::string_view(text_).substr(line->bits, line->digits));
    }
    cached = glyphs_.emplace(c, glyph).first;
  }
  return cached->second ? &*cached->second : nullptr;
}

}  // namespace host::pixel
