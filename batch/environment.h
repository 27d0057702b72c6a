// The batch job's own environment: a copy of the host's at start, changed by SET, handed whole
// to every child. Names are found without regard to case, as on DOS, and keep the spelling they
// were first given (PATH stays PATH when a batch file sets "path").
//
// Its room is fixed, as DOS's environment segment is: NAME=value and a terminating byte for each
// variable, 32,768 bytes in all (DOS's largest). A SET that would grow it past that is refused
// and changes nothing; a host environment that is larger at start is taken whole, and only
// shrinks. So no batch file can grow the runner's memory or its children's environment without
// end, and every child can be started (the kernel refuses a variable over 128 KiB).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace batch {

class Environment {
 public:
  static constexpr size_t kRoom = 32768;

  // From a NULL-terminated NAME=value array such as environ.
  static Environment from(char* const* entries);

  std::optional<std::string> get(std::string_view name) const;
  // An empty value removes the variable; a new name is kept in upper case, as DOS stores it.
  // False, changing nothing, when there is no room for it.
  [[nodiscard]] bool set(std::string_view name, std::string_view value);
  // NAME=value, in the order the variables were first set.
  std::vector<std::string> entries() const;
  // The bytes the variables take, counted as DOS counts them.
  size_t size() const { return size_; }

 private:
  struct Variable {
    std::string name;
    std::string value;
  };
  // The order of the variable of that name: the exact spelling first (a host may hold both
  // "Path" and "PATH"), else the first set of any case; nothing when none.
  std::optional<uint64_t> find(std::string_view name) const;
  void add(std::string name, std::string value);
  void remove(uint64_t order);

  uint64_t next_order_ = 0;
  std::map<uint64_t, Variable> variables_;  // by the order they were first set
  // Each name in upper case, to the variables of that name (rarely more than one).
  std::unordered_map<std::string, std::vector<uint64_t>> by_name_;
  size_t size_ = 0;
};

}  // namespace batch
