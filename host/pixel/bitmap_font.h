// A 16-dot bitmap font, read at run time: in the hex format, one glyph a line, "CODE:BITS", where
// CODE is a Unicode code point in hex and BITS 32 hex digits (a glyph 8 pixels wide) or 64 (16
// wide), 16 rows from the top, each row's leftmost pixel in its highest bit; or an X bitmap font
// (BDF or PCF, gzip'd or not) whose charset says what its codes are (font_file_glyphs.h).
//
// KOYOMI_FONT names one file or several joined by ':', such as a 16 x 16 JIS font and an 8 x 16
// half-width one; a character takes the glyph of the first that has it, and the default font
// (Unifont) comes last, for the characters none of them has.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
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
  // The font of glyphs by character, as a BDF or PCF file gives them.
  static BitmapFont of_glyphs(const std::vector<std::pair<char32_t, FontGlyph>>& glyphs);
  // The font at `path` (or the fonts of a ':' list, and the default after them), or the
  // one-line message that says why there is none.
  static std::variant<BitmapFont, std::string> load(const std::string& path);
  // The font of one file of any of the formats, or why there is none.
  static std::variant<BitmapFont, std::string> load_file(const std::string& path);

  // The glyph of `c` in this font, or else in the first font after it that has one.
  const FontGlyph* find(char32_t c) const;
  // The glyphs of this font itself.
  size_t size() const { return lines_.size() + given_; }
  // Characters this font lacks are looked for in `font`, after any added before.
  void add_fallback(std::shared_ptr<const BitmapFont> font) { after_.push_back(std::move(font)); }

 private:
  struct Line {
    char32_t code;
    uint32_t bits;   // offset of the glyph's hex digits in text_
    uint8_t digits;  // 32 or 64
  };
  std::string text_;
  std::vector<Line> lines_;  // sorted by code, one per code
  mutable std::unordered_map<char32_t, std::optional<FontGlyph>> glyphs_;
  size_t given_ = 0;  // glyphs given whole (of_glyphs), already in glyphs_
  std::vector<std::shared_ptr<const BitmapFont>> after_;
};

}  // namespace host::pixel
