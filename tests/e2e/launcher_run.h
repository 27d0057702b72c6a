// Whole runs of the launcher for its end-to-end tests: a menu of twelve entries in a scratch
// directory, a machine mode and screen height, a standing clock and an input script; the exit
// code, the files the run leaves, its screen dump and its trace.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/koyomi_main.h"
#include "host/common/host_settings.h"
#include "host/headless/headless_host.h"
#include "support/menu_fixture.h"
#include "support/test_support.h"

namespace launcher_e2e {

using Environment = std::map<std::string, std::string>;

// A screen dump read back: the UTF-8 text of each row, then one hex digit per cell for the
// colour of its character and of its background.
struct Dump {
  std::vector<std::string> text;
  std::vector<std::string> fg;
  std::vector<std::string> bg;

  const std::string& row(int number) const { return text.at(number - 1); }
  bool blank() const {
    for (const std::string& line : text) {
      if (line.find_first_not_of(' ') != std::string::npos) return false;
    }
    return true;
  }
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline Dump read_dump(const std::string& path) {
  Dump dump;
  std::vector<std::string>* part = &dump.text;
  for (const std::string& line : lines_of(testing_support::read_file(path))) {
    if (line == "fg") {
      part = &dump.fg;
    } else if (line == "bg") {
      part = &dump.bg;
    } else {
      part->push_back(line);
    }
  }
  return dump;
}

struct LauncherRun {
  int exit_code = -1;
  std::string stderr_text;
  Dump screen;
  std::vector<std::string> trace;
  std::string batch;  // menuwork.bat, "" when the run left none
  std::string ini;    // menu_lt.ini
  bool batch_exists = false;
  bool ini_exists = false;

  // Index of the first trace line from `from` on that begins with `prefix`; -1 when none does.
  int find(const std::string& prefix, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i) {
      if (trace[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }
  // Likewise for a line that holds `text` anywhere.
  int find_containing(const std::string& text, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i) {
      if (trace[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

using testing_support::fixture_titles;

class LauncherScratch {
 public:
  LauncherScratch() {
    write_config(dir_.path());
    dir_.write("menu.def", testing_support::fixture_definition(true));
  }

  const testing_support::ScratchDir& dir() const { return dir_; }

  // The five lines with this work directory; the definition file is the fixture's.
  void write_config(const std::string& work_dir, const std::string& name = "menu.cfg") const {
    dir_.write(name, "Test menu\r\nC:\\MENU\r\n" + work_dir + "\r\nmenu\r\n" +
                         dir_.file("menu.def") + "\r\n");
  }

  // A run on menu.cfg.
  LauncherRun run(const std::string& machine, int rows, const std::string& script,
                  const Environment& env = {}) const {
    return run_with_args(machine, rows, script, {dir_.file("menu.cfg")}, env);
  }

  // A run with exactly these arguments, in the scratch directory.
  LauncherRun run_with_args(const std::string& machine, int rows, const std::string& script,
                            const std::vector<std::string>& args, Environment env = {}) const {
    add_settings(machine, rows, script, env);
    testing_support::RunResult result = testing_support::run_koyomi(args, env, dir_.path());
    return collect(result.exit_code, result.stderr_text);
  }

  // Back to the directory before any run: no menuwork.bat, no menu_lt.ini.
  void remove_work_files() const {
    std::remove(dir_.file("menuwork.bat").c_str());
    std::remove(dir_.file("menu_lt.ini").c_str());
  }

  // A run on menu.cfg inside this process, through the headless host as the binary runs it.
  LauncherRun run_in_process(const std::string& machine, int rows,
                             const std::string& script) const {
    Environment env;
    add_settings(machine, rows, script, env);
    const std::string_view hosts[] = {"headless"};
    const auto settings = host::read_host_settings(
        [&env](const char* name) -> const char* {
          auto found = env.find(name);
          return found == env.end() ? nullptr : found->second.c_str();
        },
        hosts);
    EXPECT_TRUE(std::holds_alternative<host::HostSettings>(settings));
    std::string name = "koyomi";
    std::string config = dir_.file("menu.cfg");
    char* argv[] = {name.data(), config.data(), nullptr};
    std::FILE* messages = std::tmpfile();
    const int code = host::run_headless_host(
        std::get<host::HostSettings>(settings), [&argv] { koyomi_main(2, argv); }, messages);
    std::string text(static_cast<size_t>(std::ftell(messages)), '\0');
    std::rewind(messages);
    text.resize(std::fread(text.data(), 1, text.size(), messages));
    std::fclose(messages);
    return collect(code, text);
  }

 private:
  // The settings of a run with a standing clock, and no screen or trace of an earlier one left.
  void add_settings(const std::string& machine, int rows, const std::string& script,
                    Environment& env) const {
    env.emplace("KOYOMI_MACHINE", machine);
    env.emplace("KOYOMI_ROWS", std::to_string(rows));
    env.emplace("KOYOMI_CLOCK", "1991-05-06T10:00:00");
    env.emplace("KOYOMI_INPUT", script);
    env.emplace("KOYOMI_SCREEN", dir_.file("screen.txt"));
    env.emplace("KOYOMI_TRACE", dir_.file("trace.txt"));
    std::remove(dir_.file("trace.txt").c_str());
    std::remove(dir_.file("screen.txt").c_str());
  }

  LauncherRun collect(int exit_code, const std::string& stderr_text) const {
    LauncherRun run;
    run.exit_code = exit_code;
    run.stderr_text = stderr_text;
    run.screen = read_dump(dir_.file("screen.txt"));
    run.trace = lines_of(dir_.read("trace.txt"));
    run.batch_exists = dir_.exists("menuwork.bat");
    run.ini_exists = dir_.exists("menu_lt.ini");
    run.batch = dir_.read("menuwork.bat");
    run.ini = dir_.read("menu_lt.ini");
    return run;
  }

  testing_support::ScratchDir dir_;
};

// What menuwork.bat holds after slot k of the fixture was chosen.
inline std::string batch_for(int slot) {
  return "run " + std::to_string(slot) + "\r\nC:\r\ncd C:\\MENU\r\nmenu\r\n";
}

}  // namespace launcher_e2e
