// Small questions about host files that the file commands and DIR ask.
#pragma once
#include <sys/stat.h>

#include <string>

namespace batch {

inline bool is_directory(const std::string& host_path) {
  struct stat status {};
  return ::stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

inline std::string last_component(const std::string& host_path) {
  return host_path.substr(host_path.find_last_of('/') + 1);
}

// Both name the same file (links followed).
inline bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace batch
