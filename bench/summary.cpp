/*
 * Condenses the samples of all rounds into one median per contender and measure, together with the
 * number of rounds behind it. Contenders keep their input order, so an index means the same in the
 * input, in each round's samples and in the summary. The best peers are chosen last, from the
 * finished medians.
 */
#include "summary.h"

#include <algorithm>

namespace bench {

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
std::optional<double> median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

namespace {

Figure figure(const std::vector<std::vector<Sample>>& rounds, std::size_t contender,
              const Measure& measure) {
  std::vector<double> values;
  for (const auto& round : rounds) {
    // Rounds without a value are left out rather than counted as 0, which would pull the median
    // down.
    if (auto value = round[contender].*measure.field) values.push_back(*value);
  }
  return {median(values), static_cast<int>(values.size())};
}

std::vector<std::string> distinct_notes(const std::vector<std::vector<Sample>>& rounds,
                                        std::size_t contender) {
  std::vector<std::string> notes;
  for (const auto& round : rounds) {
    const auto& note = round[contender].note;
    if (!note.empty() && std::find(notes.begin(), notes.end(), note) == notes.end()) {
      notes.push_back(note);
    }
  }
  return notes;
}

std::optional<std::size_t> best_peer(const Summary& summary, std::size_t measure) {
  std::optional<std::size_t> best;
  for (std::size_t c = 0; c < summary.contenders.size(); ++c) {
    const auto& candidate = summary.contenders[c];
    const auto& value = candidate.figures[measure].median;
    if (!candidate.is_peer || !value) continue;
    // The strict comparison lets the earlier contender win a tie.
    if (!best || *value < *summary.contenders[*best].figures[measure].median) best = c;
  }
  return best;
}

}  // namespace

Summary summarise(const std::vector<Contender>& contenders,
                  const std::vector<std::vector<Sample>>& rounds) {
  Summary summary;
  summary.rounds = static_cast<int>(rounds.size());
  for (std::size_t c = 0; c < contenders.size(); ++c) {
    ContenderSummary entry{contenders[c].name,
                           contenders[c].is_peer,
                           contenders[c].missing,
                           {},
                           distinct_notes(rounds, c)};
    for (std::size_t m = 0; m < measures.size(); ++m) {
      entry.figures[m] = figure(rounds, c, measures[m]);
    }
    summary.contenders.push_back(std::move(entry));
  }
  // Needs the complete contender list, since it compares medians across it.
  for (std::size_t m = 0; m < measures.size(); ++m) summary.best_peer[m] = best_peer(summary, m);
  return summary;
}

// Returns the first match. The pointer refers into summary and is valid only as long as its
// contender list is unchanged.
const ContenderSummary* find_contender(const Summary& summary, const std::string& name) {
  for (const auto& contender : summary.contenders) {
    if (contender.name == name) return &contender;
  }
  return nullptr;
}

}  // namespace bench
