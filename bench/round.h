// One round: every available contender is started in turn and its first screen timed, then
// all of them idle together for one window, then each gets ESC in turn. The others keep
// running meanwhile, so one round costs one idle window however many contenders there are.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contenders.h"

namespace bench {

struct Sample {
  std::optional<double> first_screen_ms;    // start to the last byte of the first burst
  std::optional<double> esc_exit_ms;        // ESC written to the child's exit
  std::optional<double> idle_cpu_ms_per_s;  // CPU per second of the idle window
  std::optional<double> idle_bytes_per_s;   // output per second of the idle window
  std::optional<double> peak_rss_mib;       // VmHWM just before ESC
  std::optional<int> exit_code;             // after ESC
  std::uint64_t first_burst_bytes = 0;
  std::string note;  // what went wrong this round
};

struct RoundSettings {
  std::chrono::milliseconds quiet{100};  // silence that ends the first burst
  std::chrono::milliseconds idle{10'000};
  std::chrono::milliseconds patience{5'000};  // longest wait for a first screen or an exit
};

// Runs the contenders that are not missing, starting with the one at `first` and going round;
// the result has one sample per contender (empty for a missing one).
std::vector<Sample> run_round(const std::vector<Contender>& contenders, std::size_t first,
                              const RoundSettings& settings);

}  // namespace bench
