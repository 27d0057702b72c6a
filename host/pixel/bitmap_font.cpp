#include "host/pixel/bitmap_font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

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

// One line "CODE:BITS" as a glyph; nothing for any other line.
std::optional<std::pair<char32_t, FontGlyph>> parse_line(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 6) return std::nullopt;
  const auto code = hex_value(line.substr(0, colon));
  std::string_view bits = line.substr(colon + 1);
  if (!bits.empty() && bits.back() == '\r') bits.remove_suffix(1);
  if (!code || (bits.size() != 32 && bits.size() != 64)) return std::nullopt;
  FontGlyph glyph;
  glyph.width = bits.size() == 32 ? 8 : 16;
  const size_t digits_per_row = bits.size() / kGlyphRows;
  for (int row = 0; row < kGlyphRows; ++row) {
    const auto value = hex_value(bits.substr(row * digits_per_row, digits_per_row));
    if (!value) return std::nullopt;
    glyph.rows[row] = static_cast<uint16_t>(glyph.width == 8 ? *value << 8 : *value);
  }
  return std::pair{static_cast<char32_t>(*code), glyph};
}

std::optional<std::string> read_file(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) return std::strerror(error);
  return std::nullopt;
}

}  // namespace

BitmapFont BitmapFont::parse(std::string_view text) {
  BitmapFont font;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (auto glyph = parse_line(text.substr(start, end - start))) {
      font.glyphs_.push_back({glyph->first, glyph->second});
    }
    start = end + 1;
  }
  // Files are kept in code order, but nothing relies on it; a later line for a code wins.
  std::stable_sort(font.glyphs_.begin(), font.glyphs_.end(),
                   [](const Entry& a, const Entry& b) { return a.code < b.code; });
  auto last_of_each = [](const Entry& a, const Entry& b) { return a.code == b.code; };
  std::reverse(font.glyphs_.begin(), font.glyphs_.end());
  font.glyphs_.erase(std::unique(font.glyphs_.begin(), font.glyphs_.end(), last_of_each),
                     font.glyphs_.end());
  std::reverse(font.glyphs_.begin(), font.glyphs_.end());
  return font;
}

std::variant<BitmapFont, std::string> BitmapFont::load(const std::string& path) {
  std::string text;
  if (auto why = read_file(path, text)) {
    return "cannot read the font " + path + ": " + *why + " (install the Debian package " +
           kFontPackage + " or set KOYOMI_FONT)";
  }
  BitmapFont font = parse(text);
  if (font.size() == 0) return "the font " + path + " holds no 16-dot glyphs in the hex format";
  return font;
}

const FontGlyph* BitmapFont::find(char32_t c) const {
  auto found = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                                [](const Entry& e, char32_t code) { return e.code < code; });
  if (found == glyphs_.end() || found->code != c) return nullptr;
  return &found->glyph;
}

}  // namespace host::pixel
