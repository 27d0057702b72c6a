/*
 * Builds the start recipe of the programs the benchmark compares: a command line, an environment
 * and, for the launcher, a step that lays out its files again. A program that cannot be found or
 * run still gets its entry, with the reason in `missing`, so the list keeps its length and order.
 * The recipes start from the same contender_environment(), to which the launcher's add the host
 * and machine mode.
 */
#include "contenders.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> fixed_settings = {
    "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "COLORTERM=truecolor"};
// These are matched against the start of a whole NAME=value entry. The "=" in "TERM=" leaves an
// entry such as TERMINFO=... in place, while "LC_" and "KOYOMI_" have none and so drop whole
// families of names.
constexpr std::array<std::string_view, 9> dropped_prefixes = {"TERM=",      "LANG=",     "LC_",
                                                              "COLORTERM=", "ESCDELAY=", "COLUMNS=",
                                                              "LINES=",     "NO_COLOR=", "KOYOMI_"};

bool dropped(std::string_view entry) {
  for (auto prefix : dropped_prefixes) {
    if (entry.starts_with(prefix)) return true;
  }
  return false;
}

std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    // With "/a:/b" the first pass tries /a and leaves "/b"; the last directory has no colon, so
    // substr takes all the rest and `dirs` becomes empty, which ends the loop.
    auto colon = dirs.find(':');
    auto candidate = fs::path(dirs.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
  }
  return "";
}

std::string missing_executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0 ? "" : "not built (" + path + ")";
}

// The launcher writes its last-selection file where it runs; every start gets fresh copies.
std::function<void()> fresh_copy(const fs::path& examples, const fs::path& dir) {
  // Both paths are captured by value because the step runs after launcher() has returned. The old
  // directory goes first, since copy_file fails on a file that already exists.
  return [examples, dir] {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(examples)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
  };
}

// The launcher in one machine mode; `keyboard` gives it a terminal that offers the keyboard
// enhancement.
Contender launcher(const ContenderPaths& paths, const std::string& mode, bool keyboard) {
  const std::string name = "koyomi-" + mode + (keyboard ? "-kbd" : "");
  // The name doubles as the directory, so koyomi-pc98 and koyomi-pc98-kbd do not share a
  // last-selection file.
  fs::path dir = fs::path(paths.scratch) / name;
  Contender contender{name, false, missing_executable(paths.koyomi), {}, {}};
  contender.launch.keyboard_enhancement = keyboard;
  contender.launch.argv = {paths.koyomi, "menu_at.cfg"};
  contender.launch.env = contender_environment();
  contender.launch.env.push_back("KOYOMI_HOST=terminal");
  contender.launch.env.push_back("KOYOMI_MACHINE=" + mode);
  contender.launch.cwd = dir.string();
  contender.prepare = fresh_copy(paths.examples, dir);
  return contender;
}

// dialog and whiptail take the same arguments: text, height, width, list height, tag/item pairs.
Contender menu_peer(const std::string& program, const MenuTitles& menu) {
  Contender contender{program, true, "", {}, {}};
  std::string path = find_in_path(program);
  if (path.empty()) contender.missing = "not installed";
  contender.launch.argv = {path, "--menu", menu.heading, "17", "76", "10"};
  for (std::size_t i = 0; i < menu.titles.size(); ++i) {
    // Tags count the titles from 1 without gaps: if slots 1 and 3 have titles, slot 3 gets tag 2.
    contender.launch.argv.push_back(std::to_string(i + 1));
    contender.launch.argv.push_back(menu.titles[i]);
  }
  contender.launch.env = contender_environment();
  return contender;
}

Contender reference(const ContenderPaths& paths) {
  Contender contender{"reference", true, missing_executable(paths.reference), {}, {}};
  contender.launch.argv = {paths.reference};
  contender.launch.env = contender_environment();
  return contender;
}

}  // namespace

std::vector<std::string> contender_environment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (!dropped(*entry)) env.emplace_back(*entry);
  }
  // Added after the inherited entries of the same names are gone, so no name appears with two
  // values.
  for (auto setting : fixed_settings) env.emplace_back(setting);
  return env;
}

std::vector<Contender> make_contenders(const ContenderPaths& paths, const MenuTitles& menu) {
  return {reference(paths),
          menu_peer("dialog", menu),
          menu_peer("whiptail", menu),
          launcher(paths, "pc98", false),
          launcher(paths, "at", false),
          launcher(paths, "pc98", true),
          launcher(paths, "at", true)};
}

}  // namespace bench
