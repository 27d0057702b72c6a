// A DOS path is split into a root (a mapped drive, the host's root or the current directory) and
// its components; each component is then found in the host directory reached so far, first in
// its exact spelling and otherwise by a case-insensitive match, as DOS's file names have no case.
#include "text/drive_map.h"

#include "text/ascii.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "text/sjis.h"

namespace text {
namespace fs = std::filesystem;
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// True when a two-byte Shift_JIS character starts at text[i]: its trail byte is never a
// separator nor folded.
bool double_byte_at(std::string_view text, size_t i) {
  return i + 1 < text.size() && sjis_is_lead(static_cast<uint8_t>(text[i])) &&
         sjis_is_trail(static_cast<uint8_t>(text[i + 1]));
}

// The components of a path, "." left out and ".." going up, never above the root; views into
// `path`.
std::vector<std::string_view> components_of(std::string_view path) {
  std::vector<std::string_view> names;
  const auto take = [&](size_t first, size_t end) {
    const std::string_view name = path.substr(first, end - first);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
  };
  size_t first = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (double_byte_at(path, i)) {
      ++i;
    } else if (is_separator(path[i])) {
      take(first, i);
      first = i + 1;
    }
  }
  take(first, path.size());
  return names;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (double_byte_at(a, i)) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
      ++i;
    } else if (ascii_lower(a[i]) != ascii_lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Paths are plain strings, joined and looked at with stat: a std::filesystem::path splits itself
// into components again on every step, which costs more than the look-up it leads to.
std::string joined(const std::string& directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// Whether `path` is there, following symbolic links, and whether it is a directory.
struct Entry {
  bool exists = false;
  bool directory = false;
};

Entry entry_at(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true, S_ISDIR(status.st_mode)};
}

// The entry of `directory` that `name` names, of the wanted kind: the exact spelling when it is
// there, else the first case-insensitive match in byte order.
std::optional<std::string> find_entry(const std::string& directory, std::string_view name,
                                      bool want_directory) {
  const auto fits = [&](std::string_view entry_name) {
    const Entry entry = entry_at(joined(directory, entry_name));
    return entry.exists && entry.directory == want_directory;
  };
  if (fits(name)) return std::string(name);
  std::vector<std::string> matches;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (same_name_ignoring_case(entry, name) && fits(entry)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

// The current directory, or "" when it cannot be had. Most are short: a small buffer first.
std::string current_directory() {
  std::string directory(256, '\0');
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return "";
    directory.resize(2 * directory.size());
  }
  directory.resize(std::strlen(directory.c_str()));
  return directory;
}

struct RootedPath {
  std::string root;
  std::string_view rest;
};

std::optional<RootedPath> split_root(std::string_view dos_path, const DriveMap& drives) {
  if (dos_path.size() >= 2 && dos_path[1] == ':' && is_ascii_letter(dos_path[0])) {
    std::optional<std::string> root = drives.root_of(dos_path[0]);
    if (!root) return std::nullopt;
    return RootedPath{*root, dos_path.substr(2)};
  }
  if (!dos_path.empty() && dos_path[0] == '\\') {
    std::optional<std::string> root = drives.root_of(drives.current_drive);
    if (!root) return std::nullopt;
    return RootedPath{*root, dos_path};
  }
  if (!dos_path.empty() && dos_path[0] == '/') return RootedPath{"/", dos_path};
  return RootedPath{current_directory(), dos_path};
}

}  // namespace

DriveMap DriveMap::from_environment(const std::function<const char*(const char*)>& getenv) {
  DriveMap map;
  std::string name = "KOYOMI_DRIVE_?";
  for (int i = 0; i < 26; ++i) {
    name.back() = static_cast<char>('A' + i);
    const char* value = getenv(name.c_str());
    if (value != nullptr && *value != '\0') map.roots[i] = value;
  }
  return map;
}

std::optional<std::string> DriveMap::root_of(char drive_letter) const {
  if (!is_ascii_letter(drive_letter)) return std::nullopt;
  const int index = ascii_lower(drive_letter) - 'a';
  if (roots[index]) return roots[index];
  if (index == 'c' - 'a') return std::string("/");
  return std::nullopt;
}

namespace {

enum class Target { File, NewFile, Directory };

// Walks the components from the root; every component but the last is a directory, the last is
// what `target` asks for.
std::optional<std::string> walk(std::string_view dos_path, const DriveMap& drives, Target target) {
  std::optional<RootedPath> rooted = split_root(dos_path, drives);
  if (!rooted) return std::nullopt;
  const std::vector<std::string_view> names = components_of(rooted->rest);
  std::string path = std::move(rooted->root);
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    std::optional<std::string> entry =
        find_entry(path, names[i], !last || target == Target::Directory);
    if (!entry && last && target == Target::NewFile && !entry_at(joined(path, names[i])).exists) {
      entry = names[i];
    }
    if (!entry) return std::nullopt;
    path = joined(path, *entry);
  }
  // A component found is already of the kind asked for; the root alone is looked at here.
  if (names.empty() && entry_at(path).directory != (target == Target::Directory)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<std::string> resolve_dos_path(std::string_view dos_path, const DriveMap& drives,
                                            bool for_create) {
  return walk(dos_path, drives, for_create ? Target::NewFile : Target::File);
}

std::optional<std::string> resolve_dos_directory(std::string_view dos_path,
                                                 const DriveMap& drives) {
  std::optional<std::string> path = walk(dos_path, drives, Target::Directory);
  if (!path) return std::nullopt;
  return fs::path(*path).lexically_normal().string();
}

std::optional<std::string> dos_spelling(const std::string& host_directory, const DriveMap& drives,
                                        char drive) {
  std::optional<std::string> root = drives.root_of(drive);
  if (!root) return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(*root, ec);
  const fs::path inside = fs::weakly_canonical(host_directory, ec).lexically_relative(base);
  if (ec || inside.empty() || *inside.begin() == "..") return std::nullopt;
  std::string spelling{static_cast<char>(std::toupper(static_cast<unsigned char>(drive))), ':'};
  for (const fs::path& name : inside) {
    if (name == ".") continue;
    spelling += '\\';
    spelling += name.string();
  }
  if (spelling.size() == 2) spelling += '\\';
  return spelling;
}

}  // namespace text
