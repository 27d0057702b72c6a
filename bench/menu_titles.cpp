/*
 * Reads a launcher configuration in two steps: its first line is the heading and its fifth names
 * the definition file, whose "#nn" lines each announce a title on the next line. Lines stay in
 * their original bytes while they are split and matched; the heading and the chosen titles are
 * converted to UTF-8 last.
 */
#include "menu_titles.h"

#include <iconv.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace bench {
namespace {

std::string without_line_end(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

// Shift_JIS (the Windows code page, which holds the NEC rows too) to UTF-8; a byte that does
// not convert becomes '?'.
std::string to_utf8(const std::string& sjis) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return sjis;
  // A UTF-8 character takes at most four bytes, so four for each input byte leave room for the
  // whole result.
  std::string out(sjis.size() * 4 + 4, '\0');
  char* in_ptr = const_cast<char*>(sjis.data());
  std::size_t in_left = sjis.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  // On a bad byte iconv returns (size_t)-1, with the pointers and counts already moved past what
  // it converted. The body writes '?', steps over that one byte and goes on from there.
  while (in_left > 0 && iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == ~0UL) {
    if (out_left == 0) break;
    *out_ptr++ = '?';
    --out_left;
    ++in_ptr;
    --in_left;
  }
  iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

std::optional<std::vector<std::string>> read_lines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(without_line_end(line));
  return lines;
}

// A header is "#" and two digits; 0 for any other line.
int header_slot(const std::string& line) {
  auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(line[i])); };
  // The length test comes first because digit() indexes the line unchecked. "#07" gives 7 and "#12
  // x" gives 12; "#00" gives 0 and so counts as no header.
  if (line.size() < 3 || line[0] != '#' || !digit(1) || !digit(2)) return 0;
  return (line[1] - '0') * 10 + (line[2] - '0');
}

// The line after a header is the title, its first byte skipped.
std::map<int, std::string> slot_titles(const std::vector<std::string>& lines, int slot_limit) {
  std::map<int, std::string> titles;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    int slot = header_slot(lines[i]);
    if (slot == 0) continue;
    // Moving `i` on consumes the title, so a title that itself looks like "#05" is not taken for a
    // header. The loop's bound guarantees that this line exists.
    const auto& title = lines[++i];
    // A slot that appears twice keeps its later title, and the map hands the slots back in
    // ascending order.
    if (slot <= slot_limit && title.size() > 1) titles[slot] = title.substr(1);
  }
  return titles;
}

}  // namespace

std::optional<MenuTitles> read_menu_titles(const std::string& config_path, int slot_limit,
                                           std::string& error) {
  auto config = read_lines(config_path);
  if (!config || config->size() < 5) {
    error = "cannot read the configuration " + config_path;
    return std::nullopt;
  }
  // If the fifth line is an absolute path, the / operator drops the configuration's directory and
  // uses that path alone.
  auto def_path = std::filesystem::path(config_path).parent_path() / (*config)[4];
  auto definition = read_lines(def_path);
  if (!definition) {
    error = "cannot read the menu definition " + def_path.string();
    return std::nullopt;
  }
  MenuTitles menu{to_utf8((*config)[0]), {}};
  for (const auto& [slot, title] : slot_titles(*definition, slot_limit)) {
    menu.titles.push_back(to_utf8(title));
  }
  return menu;
}

}  // namespace bench
