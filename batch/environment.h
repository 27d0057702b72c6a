// The batch job's own environment: a copy of the host's at start, changed by SET, handed whole
// to every child. Names are found without regard to case, as on DOS, and keep the spelling they
// were first given (PATH stays PATH when a batch file sets "path").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batch {

class Environment {
 public:
  // From a NULL-terminated NAME=value array such as environ.
  static Environment from(char* const* entries);

  std::optional<std::string> get(std::string_view name) const;
  // An empty value removes the variable; a new name is kept in upper case, as DOS stores it.
  void set(std::string_view name, std::string_view value);
  // NAME=value, in the order the variables were first set.
  std::vector<std::string> entries() const;

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
};

}  // namespace batch
