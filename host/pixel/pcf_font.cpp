// PCF: a table of contents, then tables, each starting with its format word, which says the byte
// order of its numbers and, for the bitmaps, their bit order, row padding and scan unit.
#include <algorithm>
#include <map>

#include "host/pixel/font_file_glyphs.h"

namespace host::pixel {
namespace {

enum Table : uint32_t {
  kProperties = 1,
  kAccelerators = 2,
  kMetrics = 4,
  kBitmaps = 8,
  kEncodings = 32,
  kBdfAccelerators = 256,
};
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kMostSignificantByteFirst = 4;
constexpr uint32_t kMostSignificantBitFirst = 8;

// Reads numbers from the bytes, failing (ok false) rather than reading past their end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // A failure sticks: a later seek to a good place does not clear it, so callers may read a whole
  // table and test ok() once at the end. Seeking to the very end is allowed, but a read from there
  // fails.
  void seek(size_t at) {
    at_ = at;
    ok_ = ok_ && at <= bytes_.size();
  }
  void set_big_endian(bool big) { big_ = big; }
  uint32_t u(int size) {
    if (!ok_ || at_ + size > bytes_.size()) {
      ok_ = false;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      // The most significant byte is taken first in either order: bytes 01 02 give 0x0102 when
      // big-endian and 0x0201 when not.
      const auto byte = static_cast<uint8_t>(bytes_[at_ + (big_ ? i : size - 1 - i)]);
      value = value << 8 | byte;
    }
    at_ += size;
    return value;
  }
  int32_t i32() { return static_cast<int32_t>(u(4)); }
  int16_t i16() { return static_cast<int16_t>(u(2)); }
  uint8_t u8() { return static_cast<uint8_t>(u(1)); }
  // A table's format word, always least significant byte first, which sets the order after it.
  uint32_t format() {
    big_ = false;
    const uint32_t word = u(4);
    big_ = (word & kMostSignificantByteFirst) != 0;
    return word;
  }
  std::string_view bytes(size_t at, size_t size) {
    // `at` is tested first so that the subtraction cannot wrap below zero. The result is a view
    // into the file's bytes, and the reading position stays where it was.
    if (!ok_ || at > bytes_.size() || size > bytes_.size() - at) {
      ok_ = false;
      return {};
    }
    return bytes_.substr(at, size);
  }
  bool ok() const { return ok_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool big_ = false;
  bool ok_ = true;
};

struct Metrics {
  int left = 0, right = 0, advance = 0, ascent = 0, descent = 0;
};

// Gives the font's string properties by name and drops the numeric ones. Names and values are
// stored as offsets into a block of strings that follows the records, so the records are collected
// first and resolved afterwards.
std::map<std::string, std::string> string_properties(Reader& in, size_t at) {
  in.seek(at);
  in.format();
  const int32_t count = std::clamp(in.i32(), 0, 1 << 16);
  struct Property {
    int32_t name;
    bool is_string;
    int32_t value;
  };
  std::vector<Property> properties;
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    const int32_t name = in.i32();
    const bool is_string = in.u8() != 0;
    properties.push_back({name, is_string, in.i32()});
  }
  // A record is 9 bytes (name, flag, value) and the records are padded to a multiple of 4. With 5
  // of them, 45 bytes and 3 of padding put the string block's size at `at` + 56 and the strings at
  // `at` + 60.
  in.seek(at + 8 + static_cast<size_t>(count) * 9 + ((count & 3) == 0 ? 0 : 4 - (count & 3)));
  const int32_t size = std::max(in.i32(), 0);
  const size_t strings =
      at + 12 + static_cast<size_t>(count) * 9 + ((count & 3) == 0 ? 0 : 4 - (count & 3));
  const std::string_view text = in.bytes(strings, static_cast<size_t>(size));
  const auto string_at = [&text](int32_t offset) {
    // An offset outside the block gives an empty string; a string without a closing zero runs to
    // the block's end.
    if (offset < 0 || static_cast<size_t>(offset) >= text.size()) return std::string();
    const std::string_view rest = text.substr(static_cast<size_t>(offset));
    return std::string(rest.substr(0, rest.find('\0')));
  };
  std::map<std::string, std::string> result;
  for (const Property& p : properties) {
    if (p.is_string) result[string_at(p.name)] = string_at(p.value);
  }
  return result;
}

int font_ascent(Reader& in, size_t at) {
  in.seek(at);
  in.format();
  // format() is still needed before this jump, because it sets the byte order for the number read
  // here.
  in.seek(at + 4 + 8);  // eight one-byte flags and pads
  return in.i32();
}

std::vector<Metrics> metrics(Reader& in, size_t at) {
  in.seek(at);
  const uint32_t format = in.format();
  std::vector<Metrics> result;
  if (format & kCompressedMetrics) {
    // The count is 16 bits without a sign; the cast keeps 0x8000 and above from turning negative.
    const int count = static_cast<uint16_t>(in.i16());
    for (int i = 0; i < count && in.ok(); ++i) {
      Metrics m;
      // Compressed values are single bytes stored with 0x80 added: 0x88 is 8 and 0x7E is -2.
      m.left = in.u8() - 0x80;
      m.right = in.u8() - 0x80;
      m.advance = in.u8() - 0x80;
      m.ascent = in.u8() - 0x80;
      m.descent = in.u8() - 0x80;
      result.push_back(m);
    }
  } else {
    const int32_t count = std::clamp(in.i32(), 0, 1 << 20);
    for (int32_t i = 0; i < count && in.ok(); ++i) {
      Metrics m;
      m.left = in.i16();
      m.right = in.i16();
      m.advance = in.i16();
      m.ascent = in.i16();
      m.descent = in.i16();
      // Not used, but it must be read to reach the next 12-byte record.
      in.u(2);  // attributes
      result.push_back(m);
    }
  }
  return result;
}

// Each glyph's bitmap rows, as most significant bit first bytes, padded as the format says.
struct Bitmaps {
  std::vector<uint32_t> offsets;
  std::string data;
  int row_pad = 1;
};

// Reads the glyph offsets and the bitmap data, then rewrites the data so that the leftmost pixel
// is the top bit of a row's first byte, whatever order the file uses. read_pcf() can then test
// pixels in one way.
Bitmaps bitmaps(Reader& in, size_t at) {
  in.seek(at);
  const uint32_t format = in.format();
  Bitmaps result;
  const int32_t count = std::clamp(in.i32(), 0, 1 << 20);
  for (int32_t i = 0; i < count && in.ok(); ++i) result.offsets.push_back(in.u(4));
  uint32_t sizes[4];
  for (uint32_t& size : sizes) size = in.u(4);
  // The low two bits of the format choose a row padding of 1, 2, 4 or 8 bytes, and also which of
  // the four sizes is the data's length.
  result.row_pad = 1 << (format & 3);
  const size_t data_at = at + 8 + static_cast<size_t>(count) * 4 + 16;
  result.data = std::string(in.bytes(data_at, sizes[format & 3]));
  const bool msb_bits = (format & kMostSignificantBitFirst) != 0;
  const bool msb_bytes = (format & kMostSignificantByteFirst) != 0;
  if (!msb_bits) {
    for (char& byte : result.data) {
      auto b = static_cast<uint8_t>(byte);
      // Reverses the bits of the byte. The product holds five copies of it, the mask takes each
      // bit from one of them, and as 1024 leaves 1 modulo 1023, the remainder folds the bits into
      // their new places: 0x01 leaves 2^17 after the mask, which folds to 2^7, or 0x80.
      b = static_cast<uint8_t>((b * 0x0202020202ULL & 0x010884422010ULL) % 1023);
      byte = static_cast<char>(b);
    }
  }
  const size_t unit = static_cast<size_t>(1) << ((format >> 4) & 3);
  // When bit and byte order differ, the bytes within a scan unit run backwards: with a unit of 4,
  // bytes 3 2 1 0 become 0 1 2 3. When they agree, the step above was enough.
  if (msb_bits != msb_bytes && unit > 1) {
    for (size_t i = 0; i + unit <= result.data.size(); i += unit) {
      std::reverse(result.data.begin() + static_cast<ptrdiff_t>(i),
                   result.data.begin() + static_cast<ptrdiff_t>(i + unit));
    }
  }
  return result;
}

// Glyph index by code: byte 1 (the high byte) and byte 2 ranges, 0xFFFF for none.
std::vector<std::pair<uint32_t, int>> encodings(Reader& in, size_t at) {
  in.seek(at);
  in.format();
  // The declarations are evaluated from left to right, which matches the file's order: the low
  // byte's range comes before the high byte's.
  const int first2 = in.i16(), last2 = in.i16(), first1 = in.i16(), last1 = in.i16();
  in.i16();  // the default character
  std::vector<std::pair<uint32_t, int>> result;
  if (last2 < first2 || last1 < first1 || first1 < 0 || first2 < 0) return result;
  for (int b1 = first1; b1 <= last1 && in.ok(); ++b1) {
    for (int b2 = first2; b2 <= last2 && in.ok(); ++b2) {
      const auto index = static_cast<uint16_t>(in.i16());
      // High byte 0x30 and low byte 0x21 make code 0x3021; a font with one-byte codes has a high
      // byte of 0.
      if (index != 0xFFFF) result.emplace_back(static_cast<uint32_t>(b1 << 8 | b2), index);
    }
  }
  return result;
}

}  // namespace

std::optional<FontFileGlyphs> read_pcf(std::string_view bytes) {
  if (bytes.substr(0, 4) != std::string_view("\1fcp", 4)) return std::nullopt;
  Reader in(bytes);
  in.seek(4);
  const int32_t tables = std::clamp(in.i32(), 0, 64);
  std::map<uint32_t, size_t> offsets;
  for (int32_t i = 0; i < tables && in.ok(); ++i) {
    const uint32_t type = in.u(4);
    in.u(4);  // format, again at the table's start
    in.u(4);  // size
    offsets[type] = in.u(4);
  }
  for (uint32_t needed : {kProperties, kMetrics, kBitmaps, kEncodings}) {
    // These four tables are required. The accelerators are not: without them the ascent is taken
    // as 14.
    if (!offsets.count(needed)) return std::nullopt;
  }
  FontFileGlyphs font;
  const auto properties = string_properties(in, offsets[kProperties]);
  if (auto r = properties.find("CHARSET_REGISTRY"); r != properties.end())
    font.registry = r->second;
  if (auto e = properties.find("CHARSET_ENCODING"); e != properties.end())
    font.encoding = e->second;
  const uint32_t accelerators = offsets.count(kBdfAccelerators) ? kBdfAccelerators : kAccelerators;
  const int ascent = offsets.count(accelerators) ? font_ascent(in, offsets[accelerators]) : 14;
  const std::vector<Metrics> all_metrics = metrics(in, offsets[kMetrics]);
  const Bitmaps all_bitmaps = bitmaps(in, offsets[kBitmaps]);
  const auto codes = encodings(in, offsets[kEncodings]);
  // One test covers every read above, since a failure in any table sticks in the reader.
  if (!in.ok()) return std::nullopt;
  for (const auto& [code, index] : codes) {
    if (static_cast<size_t>(index) >= all_metrics.size() ||
        static_cast<size_t>(index) >= all_bitmaps.offsets.size()) {
      // A code with a bad index, or below with an empty or overlong bitmap, is left out and the
      // rest of the font is kept.
      continue;
    }
    const Metrics& m = all_metrics[index];
    const int width = m.right - m.left;
    const int rows = m.ascent + m.descent;
    const int pad = all_bitmaps.row_pad;
    // Bytes for the pixels, rounded up to the padding: width 9 needs 2 bytes, and with a padding
    // of 4 a row takes 4.
    const size_t row_bytes =
        static_cast<size_t>((std::max(width, 0) + 7) / 8 + pad - 1) / pad * pad;
    const size_t start = all_bitmaps.offsets[index];
    if (width <= 0 || rows <= 0 || start + row_bytes * rows > all_bitmaps.data.size()) continue;
    // The descent counts downwards from the baseline, hence the minus sign. With a font ascent of
    // 14, a glyph of ascent 12 and descent 2 has 14 rows and starts at row 14 - (-2 + 14) = 2.
    font.glyphs.emplace_back(
        code, placed_glyph(m.advance, width, rows, m.left, -m.descent, ascent, [&](int r, int c) {
          const auto byte = static_cast<uint8_t>(all_bitmaps.data[start + row_bytes * r + c / 8]);
          return (byte & (0x80 >> (c % 8))) != 0;
        }));
  }
  return font;
}

}  // namespace host::pixel
