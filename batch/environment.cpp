#include "batch/environment.h"

#include <algorithm>
#include <cctype>

#include "text/ascii.h"

namespace batch {
namespace {

// The exact spelling first: a host may hold both "Path" and "PATH".
template <typename Variables>
auto find_variable(Variables& variables, std::string_view name) {
  auto found = std::find_if(variables.begin(), variables.end(),
                            [&](const auto& variable) { return variable.first == name; });
  if (found != variables.end()) return found;
  return std::find_if(variables.begin(), variables.end(), [&](const auto& variable) {
    return platform::equal_ignoring_case(variable.first, name);
  });
}

}  // namespace

Environment Environment::from(char* const* entries) {
  Environment environment;
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    const std::string_view entry = *entries;
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    environment.variables_.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }
  return environment;
}

std::optional<std::string> Environment::get(std::string_view name) const {
  const auto found = find_variable(variables_, name);
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

void Environment::set(std::string_view name, std::string_view value) {
  const auto found = find_variable(variables_, name);
  if (value.empty()) {
    if (found != variables_.end()) variables_.erase(found);
    return;
  }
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
