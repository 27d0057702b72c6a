#include "host/pixel/bitmap_font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/pixel/font_file_glyphs.h"
#include "host/pixel/gzip_data.h"
#include "text/whole_file.h"

namespace host::pixel {
namespace {

constexpr int kGlyphRows = 16;
// Larger than any 16-dot font inflates to (Unifont's hex is some 3 MB).
constexpr size_t kMostFontBytes = 64u << 20;

std::vector<std::string> font_paths(const std::string& list) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

// An X font's glyphs by character: codes its charset gives no character are left out.
std::optional<BitmapFont> x_font(std::string_view bytes) {
  auto file = read_bdf(bytes);
  if (!file) file = read_pcf(bytes);
  if (!file) return std::nullopt;
  std::vector<std::pair<char32_t, FontGlyph>> glyphs;
  for (const auto& [code, glyph] : file->glyphs) {
    if (auto c = unicode_of(*file, code)) glyphs.emplace_back(*c, glyph);
  }
  return BitmapFont::of_glyphs(glyphs);
}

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

BitmapFont BitmapFont::of_glyphs(const std::vector<std::pair<char32_t, FontGlyph>>& glyphs) {
  BitmapFont font;
  for (const auto& [c, glyph] : glyphs) font.glyphs_[c] = glyph;  // a later glyph for a code wins
  font.given_ = font.glyphs_.size();
  return font;
}

std::variant<BitmapFont, std::string> BitmapFont::load_file(const std::string& path) {
  std::string bytes;
  if (auto why = text::read_whole_file(path, bytes, kMostFontBytes)) {
    return "cannot read the font " + path + ": " + *why + " (install the Debian package " +
           kFontPackage + " or set KOYOMI_FONT)";
  }
  if (is_gzip(bytes)) {
    std::string inflated;
    if (auto why = gunzip(bytes, inflated, kMostFontBytes)) {
      return "cannot read the font " + path + ": " + *why;
    }
    bytes = std::move(inflated);
  }
  std::optional<BitmapFont> font = x_font(bytes);
  if (!font) font = parse(std::move(bytes));
  if (font->size() == 0) {
    return "the font " + path + " holds no 16-dot glyphs (hex, BDF or PCF) of a known charset";
  }
  return std::move(*font);
}

std::variant<BitmapFont, std::string> BitmapFont::load(const std::string& path) {
  const std::vector<std::string> paths = font_paths(path);
  if (paths.empty()) return "KOYOMI_FONT names no font file: " + path;
  auto first = load_file(paths[0]);
  if (std::holds_alternative<std::string>(first)) return first;
  BitmapFont& font = std::get<BitmapFont>(first);
  for (size_t i = 1; i < paths.size(); ++i) {
    auto next = load_file(paths[i]);
    if (auto* why = std::get_if<std::string>(&next)) return *why;
    font.add_fallback(std::make_shared<const BitmapFont>(std::move(std::get<BitmapFont>(next))));
  }
  // The default font fills in what the named ones lack, when it is there.
  if (std::find(paths.begin(), paths.end(), kDefaultFontPath) == paths.end()) {
    auto fallback = load_file(kDefaultFontPath);
    if (auto* unifont = std::get_if<BitmapFont>(&fallback)) {
      font.add_fallback(std::make_shared<const BitmapFont>(std::move(*unifont)));
    }
  }
  return first;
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
  if (cached->second) return &*cached->second;
  for (const auto& font : after_) {
    if (const FontGlyph* glyph = font->find(c)) return glyph;
  }
  return nullptr;
}

}  // namespace host::pixel
