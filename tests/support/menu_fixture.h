// The menu the end-to-end tests run: slots 1 to 12 named after the spelling alphabet, slot 6
// without a title, and slot N's command "run N".
#pragma once
#include <cstdio>
#include <map>
#include <string>

namespace testing_support {

inline const std::map<int, std::string>& fixture_titles() {
  static const std::map<int, std::string> titles = {
      {1, "Alpha"}, {2, "Bravo"}, {3, "Charlie"}, {4, "Delta"}, {5, "Echo"},  {7, "Golf"},
      {8, "Hotel"}, {9, "India"}, {10, "Juliet"}, {11, "Kilo"}, {12, "Lima"},
  };
  return titles;
}

// The definition file of that menu, CR LF; with blank_lines an empty line follows each entry.
inline std::string fixture_definition(bool blank_lines) {
  std::string definition = "; test menu\r\n";
  for (int slot = 1; slot <= 12; ++slot) {
    char header[8];
    std::snprintf(header, sizeof header, "#%02d", slot);
    auto title = fixture_titles().find(slot);
    definition += std::string(header) + "\r\n " +
                  (title == fixture_titles().end() ? "" : title->second) + "\r\nrun " +
                  std::to_string(slot) + "\r\n" + (blank_lines ? "\r\n" : "");
  }
  return definition;
}

}  // namespace testing_support
