// How many terminal columns a Unicode character takes, by its East Asian Width property
// (Unicode Standard Annex #11): Wide and Fullwidth take two; Ambiguous takes one or two,
// depending on the terminal's setting; everything else one.
#pragma once

namespace text {

enum class EastAsianWidth { Narrow, Ambiguous, Wide };

EastAsianWidth east_asian_width(char32_t c);
inline bool is_wide(char32_t c) {
  return east_asian_width(c) == EastAsianWidth::Wide;
}

}  // namespace text
