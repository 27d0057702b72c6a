/*
 * Runs the launcher in a scratch directory and turns what it leaves behind into strings a test can
 * compare. A run takes its settings through environment variables and returns the process result
 * with its trace; the screen dump is a separate file, named by the input script, that read_dump
 * splits into text and colour rows. Console output around a traced call is picked out of the trace
 * afterwards.
 */
#include "calendar_run.h"

#include <map>
#include <sstream>

#include "host/common/glyphs.h"
#include "text/east_asian_width.h"

namespace calendar_e2e {

// A wide character counts as two columns and belongs to the one it starts in. With 月 in columns 1
// and 2, asking for column 1 alone returns all of it, and column 2 alone returns nothing.
std::string Dump::columns(int column, int row, int width) const {
  const std::string& line = text.at(row - 1);
  std::string out;
  int at_column = 1;
  for (size_t i = 0; i < line.size() && at_column < column + width;) {
    const size_t start = i;
    const char32_t code = text::utf8_next(line, i).value_or(U'\uFFFD');
    if (i == start) ++i;  // a malformed byte counts as one column
    if (at_column >= column) out += line.substr(start, i - start);
    at_column += text::is_wide(code) ? 2 : 1;
  }
  return out;
}

std::string Dump::fg_of(int column, int row, int width) const {
  return fg.at(row - 1).substr(column - 1, width);
}

std::string Dump::bg_of(int column, int row, int width) const {
  return bg.at(row - 1).substr(column - 1, width);
}

Dump read_dump(const std::string& path) {
  std::istringstream lines(testing_support::read_file(path));
  Dump dump;
  std::vector<std::string>* part = &dump.text;
  std::string line;
  while (std::getline(lines, line)) {
    // The markers count only in the order fg, then bg, so a screen row reading "bg" before the fg
    // marker stays text.
    if (line == "fg" && part == &dump.text) {
      part = &dump.fg;
    } else if (line == "bg" && part == &dump.fg) {
      part = &dump.bg;
    } else {
      part->push_back(line);
    }
  }
  return dump;
}

CalendarScratch::CalendarScratch() {
  dir_.write("menu_at.cfg", "Koyomi\r\nC:\r\n" + dir_.path() + "\r\necho done\r\n" +
                                dir_.file("menu.def") + "\r\n");
  dir_.write("menu.def", "#01\r\n Editor\r\nedit\r\n");
}

CalendarRun CalendarScratch::run(const std::string& machine, const std::string& clock,
                                 const std::string& script, const std::string& holidays) const {
  dir_.write("trace.txt", "");  // the machine appends to it
  std::map<std::string, std::string> environment = {{"KOYOMI_MACHINE", machine},
                                                    {"KOYOMI_CLOCK", clock},
                                                    {"KOYOMI_INPUT", script},
                                                    {"KOYOMI_TRACE", dir_.file("trace.txt")}};
  if (!holidays.empty()) environment["KOYOMI_HOLIDAYS"] = holidays;
  CalendarRun run;
  run.result = testing_support::run_koyomi({}, environment, dir_.path());
  run.trace = dir_.read("trace.txt");
  return run;
}

std::vector<AroundCall> console_around(const std::string& trace, const std::string& call_prefix) {
  std::istringstream lines(trace);
  std::vector<AroundCall> calls;
  std::string line, last_run;
  bool collecting = false;
  const std::string console = "int29 \"";
  while (std::getline(lines, line)) {
    bool is_console = line.rfind(console, 0) == 0;
    // Drops the opening prefix and the closing quote: int29 "AB" has 10 characters, less 7 and 1
    // leaves AB.
    std::string bytes = is_console ? testing_support::unescape_trace(line.substr(
                                         console.size(), line.size() - console.size() - 1))
                                   : "";
    if (line.rfind(call_prefix, 0) == 0) {
      calls.push_back({last_run, ""});
      collecting = true;
    } else if (collecting && is_console) {
      calls.back().after += bytes;
    } else {
      collecting = false;
    }
    // Empty after a line of another kind, so a call directly below such a line gets an empty
    // `before`.
    last_run = bytes;
  }
  return calls;
}

}  // namespace calendar_e2e
