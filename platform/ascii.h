// ASCII letters and their case, the same in every locale: DOS names, script words and key
// sequences are ASCII whatever the host's language.
#pragma once

namespace platform {

constexpr bool is_ascii_upper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_letter(unsigned char c) {
  return is_ascii_upper(c) || (c >= 'a' && c <= 'z');
}
constexpr char ascii_lower(char c) {
  return is_ascii_upper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace platform
