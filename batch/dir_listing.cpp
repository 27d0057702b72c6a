// DIR: the DOS listing of a directory's names, in 8.3 columns where a host name fits them (a
// longer name is shown whole in their place), with sizes, dates and the totals; /W wide, /B
// bare names, /P a pause after each screenful. Names come in name order; the host's hidden
// files (a leading ".") are not shown.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <ctime>

#include "batch/command_line.h"
#include "batch/host_files.h"
#include "batch/job.h"
#include "batch/wildcard.h"

namespace batch {
namespace {

constexpr int kLinesPerScreen = 23;
constexpr int kWideColumns = 5;

struct Entry {
  std::string name;
  bool directory = false;
  unsigned long long size = 0;
  std::time_t changed = 0;
};

struct DirSwitches {
  bool wide = false;
  bool bare = false;
  bool pause = false;
};

// 1234567 as "1,234,567".
std::string with_commas(unsigned long long number) {
  std::string digits = std::to_string(number);
  // The index is signed because it runs below zero: 1234567 gets commas at 4 and 1, then -2 ends
  // the loop. Three digits start at 0 and get none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

// `dot` is the position of the last dot, or npos. Comparing it with the first dot refuses names
// with more than one, and INDEX.HTML fails on its four-character extension.
bool fits_eight_three(std::string_view name, size_t dot) {
  if (name.find(' ') != std::string_view::npos) return false;
  if (dot == std::string_view::npos) return name.size() <= 8;
  return dot <= 8 && name.size() - dot - 1 <= 3 && name.find('.') == dot;
}

// "MENU     BAT" for MENU.BAT; "." and ".." and a long name as they are.
std::string name_columns(const std::string& name) {
  const size_t dot = name.rfind('.');
  char columns[16];
  if (name == "." || name == ".." || !fits_eight_three(name, dot)) {
    // 8.3 columns are 8 + 1 + 3 = 12 wide, so a shorter odd name is padded to 12 to keep the sizes
    // aligned. A longer one bypasses the buffer and is returned whole.
    std::snprintf(columns, sizeof columns, "%-12s", name.size() > 12 ? "" : name.c_str());
    return name.size() > 12 ? name : columns;
  }
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  std::snprintf(columns, sizeof columns, "%-8s %-3s", base.c_str(), extension.c_str());
  return columns;
}

std::string long_line(const Entry& entry) {
  std::tm when{};
  localtime_r(&entry.changed, &when);
  // Hours 0 and 12 both show as 12, and the letter after the minutes tells them apart; 13 shows as
  // 1 with "p".
  const int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  char size[24];
  // Both forms fill the same 13 columns, <DIR> to the left and a size to the right. The temporary
  // string from with_commas lives until the call ends, so its c_str() is valid throughout.
  std::snprintf(size, sizeof size, entry.directory ? "%-13s" : "%13s",
                entry.directory ? "<DIR>" : with_commas(entry.size).c_str());
  char line[64];
  std::snprintf(line, sizeof line, " %s %02d-%02d-%02d %2d:%02d%c\n", size, when.tm_mon + 1,
                when.tm_mday, when.tm_year % 100, hour, when.tm_min, when.tm_hour < 12 ? 'a' : 'p');
  return name_columns(entry.name) + line;
}

std::string wide_name(const Entry& entry) {
  return entry.directory ? "[" + entry.name + "]" : entry.name;
}

// A "/" starts a switch here and does not separate directories: "C:\DOC/W/P" sets the path to
// C:\DOC and leaves "/W/P" for the letter scan. Unknown letters are ignored, and a later path word
// replaces an earlier one.
DirSwitches switches_of(std::string_view text, std::string& path) {
  DirSwitches switches;
  for (Split split = first_word(text); !split.word.empty(); split = first_word(split.rest)) {
    std::string_view word = split.word;
    while (!word.empty() && word.front() != '/') {
      const size_t slash = word.find('/');
      path = std::string(word.substr(0, slash));
      word = slash == std::string_view::npos ? std::string_view() : word.substr(slash);
    }
    for (size_t at = 0; at + 1 < word.size(); ++at) {
      if (word[at] != '/') continue;
      const char letter = text::ascii_lower(word[at + 1]);
      if (letter == 'w') switches.wide = true;
      if (letter == 'b') switches.bare = true;
      if (letter == 'p') switches.pause = true;
    }
  }
  return switches;
}

}  // namespace

// Turns the path into a directory and a pattern, collects the entries with their status, then
// prints them bare, wide or long. A path that cannot be resolved takes the same route with no
// entries.
void Job::dir(std::string_view rest) {
  std::string path;
  const DirSwitches switches = switches_of(rest, path);
  if (path.empty()) path = "*.*";
  if (text::resolve_dos_directory(place_.absolute(path), place_.drives())) {
    // "D:" means the current directory of D:, so it becomes "D:*.*"; a backslash there would name
    // the root instead.
    path += path.back() == ':' ? "*.*" : "\\*.*";
  }
  std::optional<DosName> name = split_dos_name(path);
  if (name && name->name.find('.') == std::string::npos) name->name += ".*";  // DIR X is X.*

  std::vector<Entry> entries;
  if (name) {
    const bool at_root = same_file(
        name->directory,
        *place_.drives().root_of(path.size() >= 2 && path[1] == ':' ? path[0] : place_.drive()));
    std::vector<std::string> names;
    // A DOS root has no "." and ".." entries. Elsewhere they are added by hand, and only for a
    // full listing that is not bare.
    if (!at_root && !switches.bare && name->name == "*.*") names = {".", ".."};
    for (std::string& found :
         matching_names(name->directory, name->name, EntryKinds::FilesAndDirectories)) {
      names.push_back(std::move(found));
    }
    for (const std::string& found : names) {
      struct stat status {};
      // stat follows links, so a link shows its target's size and date. A name whose status cannot
      // be read, such as a dangling link, is left out.
      if (::stat((name->directory + "/" + found).c_str(), &status) != 0) continue;
      entries.push_back({found, S_ISDIR(status.st_mode),
                         static_cast<unsigned long long>(status.st_size), status.st_mtime});
    }
  }
  const std::string shown_directory =
      name ? place_.spelling_of(name->directory) : place_.prompt_path();
  if (switches.bare) {
    for (const Entry& entry : entries) write_out(entry.name + "\n");
    if (entries.empty()) say("File not found");
    return;
  }
  int lines = 0;
  const auto line_out = [&](const std::string& text) {
    write_out(text);
    // Lines are counted only under /P, since the test stops at the first condition otherwise.
    if (!switches.pause || ++lines < kLinesPerScreen) return;
    lines = 0;
    // Flushed before waiting, so that the whole screenful is visible while the pause lasts.
    std::fflush(streams_.out);
    if (!terminal_.pause(streams_.out)) interrupted();
    write_out("\n(continuing " + shown_directory + ")\n");
    // The continuing message counts toward the new screen, so 22 more calls bring the next pause.
    ++lines;
  };
  const std::string drive(1, shown_directory.empty() ? place_.drive() : shown_directory[0]);
  line_out("\n");
  line_out(" Volume in drive " + drive + " has no label\n");
  line_out(" Directory of " + shown_directory + "\n");
  line_out("\n");
  // Entries exist only when `name` was resolved, so this return also guards the use of
  // name->directory further down.
  if (entries.empty()) {
    say("File not found");
    return;
  }
  unsigned long long bytes = 0;
  std::string wide_row;
  int in_row = 0;
  for (const Entry& entry : entries) {
    if (!entry.directory) bytes += entry.size;
    if (!switches.wide) {
      line_out(long_line(entry));
      continue;
    }
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-16s", wide_name(entry).c_str());
    wide_row += cell;
    // Five cells padded to 16 make an 80-column row. A last, partly filled row is written after
    // the loop.
    if (++in_row == kWideColumns) {
      line_out(wide_row + "\n");
      wide_row.clear();
      in_row = 0;
    }
  }
  if (!wide_row.empty()) line_out(wide_row + "\n");
  struct statvfs disk {};
  // f_bavail counts blocks of f_frsize bytes available to unprivileged users. It is widened before
  // multiplying so that a large disk does not overflow a narrower type; a failed statvfs shows 0
  // bytes free.
  const unsigned long long free_bytes =
      ::statvfs(name->directory.c_str(), &disk) == 0
          ? static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize
          : 0;
  char totals[160];
  std::snprintf(totals, sizeof totals, "%9zu file(s) %14s bytes\n%32s bytes free\n", entries.size(),
                with_commas(bytes).c_str(), with_commas(free_bytes).c_str());
  line_out(totals);
}

}  // namespace batch
