// The heading and the slot titles of a launcher configuration, in UTF-8, so that the peers
// can be given the same menu the launcher shows.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct MenuTitles {
  std::string heading;
  std::vector<std::string> titles;  // slots 1 to slot_limit that have a title, in slot order
};

// Reads the configuration at `config_path` and the definition file it names (relative to the
// configuration's directory); nullopt and `error` when either cannot be read.
std::optional<MenuTitles> read_menu_titles(const std::string& config_path, int slot_limit,
                                           std::string& error);

}  // namespace bench
