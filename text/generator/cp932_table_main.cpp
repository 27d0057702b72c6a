// Writes the C++ source of text::cp932::kToUnicode to standard output, each two-byte code through
// the C library's CP932 converter, and of text::cp932::kFromUnicode, made from kToUnicode.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/cp932_table.h"
#include "text/generator/cp932_convert.h"

namespace {

// Where a code stands among the codes of one character: the NEC-selected IBM extensions after
// every other code.
int preference(uint16_t code) {
  const int lead = code >> 8;
  return lead == 0xED || lead == 0xEE ? 1 : 0;
}

// Each character of the table once, in character order, with the code it is written as.
std::vector<text::cp932::Encoding> encodings_of(const char16_t* table) {
  std::vector<text::cp932::Encoding> all;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      const char16_t c = table[text::cp932::slot_of(code)];
      if (c != text::cp932::kNoCharacter) all.push_back({c, code});
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    if (a.character != b.character) return a.character < b.character;
    return preference(a.code) < preference(b.code);
  });
  all.erase(std::unique(all.begin(), all.end(),
                        [](const auto& a, const auto& b) { return a.character == b.character; }),
            all.end());
  return all;
}

}  // namespace

int main() {
  const iconv_t converter = iconv_open("UCS-4BE", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::perror("cp932_table: no CP932 converter");
    return 1;
  }
  static char16_t table[text::cp932::kLeads * text::cp932::kTrails];
  int found = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      const char32_t c = trail == 0x7F ? text::cp932::kNoCharacter
                                       : text::cp932::through_converter(converter, code);
      table[text::cp932::slot_of(code)] = static_cast<char16_t>(c);
      found += c != text::cp932::kNoCharacter;
    }
  }
  iconv_close(converter);
  // A converter that knows next to nothing would make a table that shows no kanji at all.
  if (found < 7000) {
    std::fprintf(stderr, "cp932_table: the CP932 converter gave only %d characters\n", found);
    return 1;
  }
  std::printf("// Made by text/generator/cp932_table_main.cpp; not to be edited.\n");
  std::printf("#include \"text/cp932_table.h\"\n\n");
  std::printf("namespace text::cp932 {\n\nconst char16_t kToUnicode[kLeads * kTrails] = {\n");
  for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
    std::printf("%s0x%04X,%s", i % 12 == 0 ? "    " : "", static_cast<unsigned>(table[i]),
                i % 12 == 11 ? "\n" : " ");
  }
  std::printf("\n};\n\n");
  const std::vector<text::cp932::Encoding> encodings = encodings_of(table);
  std::printf("const Encoding kFromUnicode[] = {\n");
  for (size_t i = 0; i < encodings.size(); ++i) {
    std::printf("%s{0x%04X, 0x%04X},%s", i % 4 == 0 ? "    " : "",
                static_cast<unsigned>(encodings[i].character),
                static_cast<unsigned>(encodings[i].code), i % 4 == 3 ? "\n" : " ");
  }
  std::printf("\n};\nconst int kFromUnicodeCount = %zu;\n\n}  // namespace text::cp932\n",
              encodings.size());
  return std::ferror(stdout) ? 1 : 0;
}
