/*
 * Lists the names in a host directory that fit a DOS pattern. wildcard_matches splits pattern and
 * name alike and has part_matches compare base with base and extension with extension.
 * matching_names applies it to each directory entry before the costlier stat, then sorts what is
 * left.
 */
#include "batch/wildcard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "text/ascii.h"

namespace batch {
namespace {

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

// "a.b.txt" gives "a.b" and "txt"; "README" and "README." both give an empty extension.
NameParts split_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part: "?" takes any one character (or none at the part's end), "*" the rest of it.
bool part_matches(std::string_view pattern, std::string_view part) {
  size_t at = 0;
  for (const char p : pattern) {
    // Whatever follows the star is ignored, so "A*B" matches like "A*".
    if (p == '*') return true;
    if (at >= part.size()) {
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && text::ascii_lower(p) != text::ascii_lower(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

bool less_by_name(const std::string& a, const std::string& b) {
  const auto lower_less = [](char x, char y) {
    return text::ascii_lower(x) < text::ascii_lower(y);
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower_less)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lower_less)) {
    return false;
  }
  // Names equal but for case fall back to byte order, so the result does not depend on readdir's
  // order.
  return a < b;
}

}  // namespace

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_matches(std::string_view pattern, std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  const NameParts wanted = split_name(pattern);
  const NameParts parts = split_name(name);
  return part_matches(wanted.base, parts.base) && part_matches(wanted.extension, parts.extension);
}

std::vector<std::string> matching_names(const std::string& host_directory, std::string_view pattern,
                                        EntryKinds kinds) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(host_directory.c_str());
  // A directory that cannot be opened looks the same to the caller as one with no match.
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (!wildcard_matches(pattern, name)) continue;
    struct stat status {};
    // stat follows symbolic links, so a link counts as what it points to and a dangling one is
    // skipped.
    if (::stat((host_directory + "/" + name).c_str(), &status) != 0) continue;
    // Directories pass unless only files are wanted; devices, sockets and FIFOs are left out
    // either way.
    if (S_ISDIR(status.st_mode) ? kinds == EntryKinds::Files : !S_ISREG(status.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end(), less_by_name);
  return names;
}

}  // namespace batch
