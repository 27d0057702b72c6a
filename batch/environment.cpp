/*
 * Keeps variables in a map ordered by a running number, with an index from each upper-case name to
 * its numbers. find turns a name into a number for get and set; add and remove update both tables
 * and the byte count together. The room limit is checked in set, not in add, which is how from can
 * take a larger host environment whole.
 */
#include "batch/environment.h"

#include <algorithm>
#include <cctype>

namespace batch {
namespace {

std::string upper_case(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// NAME=value and the byte that ends it.
size_t room_for(std::string_view name, std::string_view value) {
  // "A=1" takes 4 bytes: 1 + 1 + 2.
  return name.size() + value.size() + 2;
}

}  // namespace

Environment Environment::from(char* const* entries) {
  Environment environment;
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    const std::string_view entry = *entries;
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    // Split at the first "=", so "A=b=c" gives A the value "b=c".
    environment.add(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
  }
  return environment;
}

std::optional<uint64_t> Environment::find(std::string_view name) const {
  const auto found = by_name_.find(upper_case(name));
  if (found == by_name_.end()) return std::nullopt;
  for (const uint64_t order : found->second) {
    if (variables_.at(order).name == name) return order;
  }
  // The list is not empty, because remove erases a name's list along with its last number.
  return found->second.front();
}

void Environment::add(std::string name, std::string value) {
  size_ += room_for(name, value);
  const uint64_t order = next_order_++;
  by_name_[upper_case(name)].push_back(order);
  // Moved from last, since the size and the index above still read the name.
  variables_.emplace(order, Variable{std::move(name), std::move(value)});
}

void Environment::remove(uint64_t order) {
  const Variable& variable = variables_.at(order);
  size_ -= room_for(variable.name, variable.value);
  const auto named = by_name_.find(upper_case(variable.name));
  std::erase(named->second, order);
  if (named->second.empty()) by_name_.erase(named);
  // Erased last: `variable` refers into this node.
  variables_.erase(order);
}

std::optional<std::string> Environment::get(std::string_view name) const {
  const std::optional<uint64_t> found = find(name);
  if (!found) return std::nullopt;
  return variables_.at(*found).value;
}

bool Environment::set(std::string_view name, std::string_view value) {
  const std::optional<uint64_t> found = find(name);
  if (value.empty()) {
    if (found) remove(*found);
    return true;
  }
  if (!found) {
    if (size_ + room_for(name, value) > kRoom) return false;
    add(upper_case(name), std::string(value));
    return true;
  }
  Variable& variable = variables_.at(*found);
  const size_t before = room_for(variable.name, variable.value);
  const size_t after = room_for(variable.name, value);
  // Only growth is refused, so an environment that started over the limit can still have its
  // values shortened.
  if (after > before && size_ - before + after > kRoom) return false;
  size_ = size_ - before + after;
  variable.value = value;
  return true;
}

std::vector<std::string> Environment::entries() const {
  std::vector<std::string> lines;
  lines.reserve(variables_.size());
  for (const auto& [order, variable] : variables_)
    lines.push_back(variable.name + "=" + variable.value);
  return lines;
}

}  // namespace batch
