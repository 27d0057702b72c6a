// A 16-dot bitmap font in the hex format, read at run time: one glyph a line, "CODE:BITS", where
// CODE is a Unicode code point in hex and BITS 32 hex digits (a glyph 8 pixels wide) or 64 (16
// wide), 16 rows from the top, each row's leftmost pixel in its highest bit.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace host::pixel {

// The Debian package that ships the default font, for the message when it is missing.
inline constexpr const char* kFontPackage = "unifont";
inline constexpr const char* kDefaultFontPath = "/usr/share/unifont/unifont_jp.hex";

struct FontGlyph {
  int width = 8;                    // 8 or 16
  std::array<uint16_t, 16> rows{};  // bit 15 is the leftmost pixel
};

// Only the codes are read at load time; a glyph's bits when it is first asked for, so a picture
// costs the few hundred glyphs it shows, not the font's tens of thousands.
class BitmapFont {
 public:
  // The font of a file's text; lines that are not glyphs of 8 or 16 x 16 are skipped.
  static BitmapFont parse(std::string text);
  // The font at `path`, or the one-line message that says why there is none.
  static std::variant<BitmapFont, std::string> load(const std::string& path);

  const FontGlyph* find(char32_t c) const;
  size_t size() const { return lines_.size(); }

 private:
  struct Line {
    char32_t code;
    uint32_t bits;   // offset of the glyph's hex digits in text_
    uint8_t digits;  // 32 or 64
  };
  std::string text_;
  std::vector<Line> lines_;  // sorted by code, one per code
  mutable std::unordered_map<char32_t, std::optional<FontGlyph>> glyphs_;
};

}  // namespace host::pixel
