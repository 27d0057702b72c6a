/*
 * Keeps variables as an ordered list of name and value pairs, filled from NAME=value strings and
 * given back in that form. Reading and setting both try the exact spelling before a match that
 * ignores case, so they reach the same variable.
 */
#include "host/batch/environment.h"

#include <algorithm>
#include <cctype>

namespace batch {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts keep bytes above 0x7F valid arguments for tolower.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

Environment Environment::from(char* const* entries) {
  Environment environment;
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    const std::string_view entry = *entries;
    const size_t equals = entry.find('=');
    // The first equals sign splits, so "A=b=c" gives A the value "b=c"; an entry that starts with
    // one has no name.
    if (equals == std::string_view::npos || equals == 0) continue;
    environment.variables_.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }
  return environment;
}

std::optional<std::string> Environment::get(std::string_view name) const {
  // The exact spelling first: a host may hold both "Path" and "PATH".
  for (const auto& [key, value] : variables_) {
    if (key == name) return value;
  }
  for (const auto& [key, value] : variables_) {
    if (same_ignoring_case(key, name)) return value;
  }
  return std::nullopt;
}

void Environment::set(std::string_view name, std::string_view value) {
  auto found = std::find_if(variables_.begin(), variables_.end(),
                            [&](const auto& variable) { return variable.first == name; });
  if (found == variables_.end()) {
    found = std::find_if(variables_.begin(), variables_.end(), [&](const auto& variable) {
      return same_ignoring_case(variable.first, name);
    });
  }
  // An empty value deletes the variable, though from() can store one, as for "A=".
  if (value.empty()) {
    if (found != variables_.end()) variables_.erase(found);
    return;
  }
  // The held spelling stays: setting PATH where only Path exists changes Path's value.
  if (found != variables_.end()) {
    found->second = value;
    return;
  }
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  variables_.emplace_back(std::move(upper), value);
}

std::vector<std::string> Environment::entries() const {
  std::vector<std::string> lines;
  lines.reserve(variables_.size());
  for (const auto& [key, value] : variables_) lines.push_back(key + "=" + value);
  return lines;
}

}  // namespace batch
