// ASCII letters and their case, the same in every locale: DOS names, script words and key
// sequences are ASCII whatever the host's language.
#pragma once
#include <string_view>

namespace text {

constexpr bool is_ascii_upper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_letter(unsigned char c) {
  return is_ascii_upper(c) || (c >= 'a' && c <= 'z');
}
constexpr char ascii_lower(char c) {
  return is_ascii_upper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace text
