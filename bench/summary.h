// The measures, and the medians over all rounds that the report prints.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "contenders.h"
#include "round.h"

namespace bench {

std::optional<double> median(std::vector<double> values);  // nothing for no values

struct Measure {
  const char* title;
  const char* unit;
  std::optional<double> Sample::*field;
  int decimals;
};

enum MeasureIndex : std::size_t { first_screen, esc_exit, idle_cpu, idle_bytes, peak_rss };

inline constexpr std::array<Measure, 5> measures = {{
    {"first screen", "ms", &Sample::first_screen_ms, 2},
    {"ESC to exit", "ms", &Sample::esc_exit_ms, 2},
    {"idle CPU", "ms/s", &Sample::idle_cpu_ms_per_s, 3},
    {"idle output", "B/s", &Sample::idle_bytes_per_s, 1},
    {"peak RSS", "MiB", &Sample::peak_rss_mib, 2},
}};

struct Figure {
  std::optional<double> median;
  int rounds = 0;  // rounds that gave this figure
};

struct ContenderSummary {
  std::string name;
  bool is_peer = true;
  std::string missing;
  std::array<Figure, measures.size()> figures;
  std::vector<std::string> notes;  // distinct things that went wrong, in order of appearance
};

struct Summary {
  int rounds = 0;
  std::vector<ContenderSummary> contenders;
  std::array<std::optional<std::size_t>, measures.size()> best_peer;  // lowest median among peers
};

// `rounds[r][c]` is contender c's sample in round r.
Summary summarise(const std::vector<Contender>& contenders,
                  const std::vector<std::vector<Sample>>& rounds);

const ContenderSummary* find_contender(const Summary& summary, const std::string& name);

}  // namespace bench
