// Batch files on PATH: the names ending in ".BAT" (any case) of each PATH directory, read once
// and read again when the directory changes, so that looking a command up does not list every
// directory of PATH for every line a job runs.
#pragma once
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

class PathSearch {
 public:
  // The host path of `file` ("MENU.BAT", its case ignored) in the first directory of `path`
  // (host directories separated by ":", as the host's PATH) that holds it.
  std::optional<std::string> find(std::string_view file, std::string_view path);

 private:
  struct Listing {
    std::timespec changed{};
    std::vector<std::string> batch_files;
  };
  const Listing& listing_of(const std::string& directory);

  std::map<std::string, Listing> listings_;
};

}  // namespace batch
