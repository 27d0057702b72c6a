/*
 * Checks each contender that is not a peer against a fixed table of limits and prints a verdict
 * per target. A limit is either absolute or scaled from a named peer's median, found by name in
 * the same summary. One flag travels through all the verdicts and can only go from true to false,
 * so a single unmet or uncheckable target decides the result.
 */
#include "targets.h"

#include <array>
#include <cstdio>
#include <string>

namespace bench {
namespace {

// The unit of an absolute limit is that of its measure.
struct Target {
  const char* text;
  std::size_t measure;
  double limit;      // absolute, or a factor of the peer's median when `peer` is set
  const char* peer;  // nullptr for an absolute limit
  bool strict;       // the figure must stay below the limit, not merely reach it
};

constexpr std::array<Target, 6> targets = {{
    {"ESC to exit under 30 ms", esc_exit, 30, nullptr, true},
    {"first screen within 1.5x the reference's", first_screen, 1.5, "reference", false},
    {"first screen ahead of dialog's", first_screen, 1, "dialog", true},
    {"idle CPU under 0.5 ms per second", idle_cpu, 0.5, nullptr, true},
    {"idle output under 60 bytes per second", idle_bytes, 60, nullptr, true},
    {"peak RSS no more than dialog's", peak_rss, 1, "dialog", false},
}};

std::string amount(double value, std::size_t measure) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f %s", measures[measure].decimals, value,
                measures[measure].unit);
  return text;
}

// Fills why only when it returns nothing.
std::optional<double> limit_of(const Target& target, const Summary& summary, std::string& why) {
  if (!target.peer) return target.limit;
  const auto* peer = find_contender(summary, target.peer);
  if (!peer || !peer->figures[target.measure].median) {
    why =
        std::string(target.peer) + (peer && !peer->missing.empty() ? " missing" : " not measured");
    return std::nullopt;
  }
  // A reference median of 20 ms and a factor of 1.5 give a limit of 30 ms.
  return *peer->figures[target.measure].median * target.limit;
}

std::string verdict(const Target& target, const Summary& summary, const ContenderSummary& who,
                    bool& all_met) {
  std::string why;
  auto limit = limit_of(target, summary, why);
  const auto& value = who.figures[target.measure].median;
  // Tested before the limit, so a contender without a figure reads as not met even when the peer
  // has none either.
  if (!value) all_met = false;
  if (!value) return "not met: no figure";
  if (!limit) all_met = false;
  if (!limit) return "not checked (" + why + "): " + amount(*value, target.measure);
  // Compares unrounded values, so 30.001 misses a limit of 30 although both print as 30.00.
  bool met = target.strict ? *value < *limit : *value <= *limit;
  all_met &= met;
  return std::string(met ? "met" : "not met") + ": " + amount(*value, target.measure) + " (limit " +
         amount(*limit, target.measure) + ")";
}

}  // namespace

bool print_targets(std::ostream& out, const Summary& summary) {
  bool all_met = true;
  for (const auto& who : summary.contenders) {
    if (who.is_peer) continue;
    if (!who.missing.empty()) {
      out << who.name << ": missing (" << who.missing << "), no target checked\n";
      all_met = false;
      continue;
    }
    for (const auto& target : targets) {
      std::string line = who.name + ": " + target.text;
      // Pads to 58 characters to align the verdicts, with at least one blank after a longer text.
      line.resize(std::max<std::size_t>(line.size() + 1, 58), ' ');
      out << line << verdict(target, summary, who, all_met) << "\n";
    }
  }
  return all_met;
}

}  // namespace bench
