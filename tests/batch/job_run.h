// A batch job run in the test's own process, as koyomi-batch runs one: drives C: and D: mapped
// to c/ and d/ of a scratch disk, started in C:\MENU, its output and errors caught in files of
// its own and its standard input read from a given text.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "batch/environment.h"
#include "batch/job.h"
#include "batch/job_terminal.h"
#include "support/test_support.h"

namespace batch_testing {

// DOS text: each line ends in CR LF.
inline std::string dos(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct JobResult {
  std::string out;
  std::string err;
  int errorlevel = -1;
};

inline std::string read_all(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  std::fclose(file);
  return text;
}

// Runs `args` (the batch file, then its arguments) on `disk`. The host PATH is c/BIN, then the
// system's.
inline JobResult run_job(const testing_support::ScratchDir& disk,
                         const std::vector<std::string>& args, const std::string& input = "",
                         const std::map<std::string, std::string>& more_environment = {}) {
  static batch::JobTerminal terminal;
  std::map<std::string, std::string> variables = {
      {"KOYOMI_DRIVE_C", disk.file("c")},
      {"KOYOMI_DRIVE_D", disk.file("d")},
      {"PATH", disk.file("c/BIN") + ":/usr/bin:/bin"},
  };
  for (const auto& [name, value] : more_environment) variables[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  std::vector<char*> pointers;
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  char here[4096];
  const bool saved = ::getcwd(here, sizeof here) != nullptr;
  JobResult result;
  if (::chdir(disk.file("c/MENU").c_str()) == 0) {
    batch::Job job(batch::Environment::from(pointers.data()),
                   {.launcher = "", .out = out, .err = err, .in = fileno(in), .version = "9.9"},
                   terminal);
    result.errorlevel =
        job.run(args.front(), std::vector<std::string>(args.begin() + 1, args.end()));
  }
  if (saved && ::chdir(here) != 0) result.errorlevel = -2;
  std::fclose(in);
  result.out = read_all(out);
  result.err = read_all(err);
  return result;
}

}  // namespace batch_testing
