// The benchmark's command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Options {
  int rounds = 5;
  int idle_seconds = 10;
  int quiet_ms = 100;
  std::string koyomi;
  std::string reference;
  std::string examples;
  std::string batch;       // koyomi-batch, for the desk's return
  bool verbose = false;    // also print every round's figures
  bool desk_only = false;  // only the desk's return
};

// nullopt after printing the usage (for --help, or with `error` set for a bad argument).
std::optional<Options> parse_options(const std::vector<std::string>& args, Options defaults,
                                     std::string& error);

void print_usage(const char* program);

}  // namespace bench
