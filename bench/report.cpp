/*
 * Prints the summary as fixed-width text: two heading lines, one row per contender, the best peer
 * for each column, then the notes. Each line is assembled from cells padded with blanks and loses
 * its trailing blanks just before it is written. Columns follow the order of the measures array,
 * which also indexes the figures and best peers.
 */
#include "report.h"

#include <cstdio>
#include <string>

namespace bench {
namespace {

constexpr int name_width = 17;
constexpr int cell_width = 18;

// The pattern must take its precision through ".*", since decimals is passed ahead of value.
std::string format(const char* pattern, double value, int decimals = 0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, decimals, value);
  return text;
}

// Text that already fills the width is returned whole, without a separating blank.
std::string padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
  return text;
}

std::string trimmed(std::string text) {
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A ratio to a base of 0 is 1 for another 0 and unbounded for anything more.
std::string ratio(double value, double base) {
  if (base == 0) return value == 0 ? "1.00x" : "inf";
  return format("%.*fx", value / base, 2);
}

// A median of 30 against a best peer's 20, with two decimals, gives "30.00 1.50x"; the best peer
// itself shows "1.00x". A star before the ratio marks a median that lacks some rounds.
std::string cell(const Summary& summary, const ContenderSummary& contender, std::size_t m) {
  const auto& figure = contender.figures[m];
  if (!figure.median) return "-";
  std::string text = format("%.*f", *figure.median, measures[m].decimals);
  if (figure.rounds < summary.rounds) text += "*";
  if (auto best = summary.best_peer[m]) {
    // A best peer is chosen only among contenders with a median for this measure, so both
    // dereferences hold a value.
    text += " " + ratio(*figure.median, *summary.contenders[*best].figures[m].median);
  }
  return text;
}

void print_heading(std::ostream& out) {
  std::string titles = padded("", name_width);
  std::string units = padded("", name_width);
  for (const auto& measure : measures) {
    titles += padded(measure.title, cell_width);
    units += padded(std::string(measure.unit) + "  ratio", cell_width);
  }
  out << trimmed(titles) << "\n" << trimmed(units) << "\n";
}

void print_row(std::ostream& out, const Summary& summary, const ContenderSummary& contender) {
  std::string row = padded(contender.name, name_width);
  // A missing contender has no figures, so the reason takes the place of the cells.
  if (!contender.missing.empty()) {
    out << row << "missing: " << contender.missing << "\n";
    return;
  }
  for (std::size_t m = 0; m < measures.size(); ++m) {
    row += padded(cell(summary, contender, m), cell_width);
  }
  out << trimmed(row) << "\n";
}

void print_best_peers(std::ostream& out, const Summary& summary) {
  std::string row = padded("ratio base", name_width);
  for (const auto& best : summary.best_peer) {
    row += padded(best ? summary.contenders[*best].name : "-", cell_width);
  }
  out << trimmed(row) << "\n";
}

void print_notes(std::ostream& out, const Summary& summary) {
  bool partial = false;
  for (const auto& contender : summary.contenders) {
    for (const auto& note : contender.notes) {
      out << "note: " << contender.name << ": " << note << "\n";
    }
    for (const auto& figure : contender.figures) {
      partial |= figure.median && figure.rounds < summary.rounds;
    }
  }
  if (partial) out << "* median of fewer rounds than were run (see the notes)\n";
}

}  // namespace

void print_table(std::ostream& out, const Summary& summary) {
  print_heading(out);
  for (const auto& contender : summary.contenders) print_row(out, summary, contender);
  print_best_peers(out, summary);
  print_notes(out, summary);
}

}  // namespace bench
