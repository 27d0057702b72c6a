// Runs the side-by-side benchmark: reads the example menu, builds the contenders, runs the
// rounds and prints the table and the target checks.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "contenders.h"
#include "desk_round.h"
#include "menu_titles.h"
#include "options.h"
#include "report.h"
#include "round.h"
#include "summary.h"
#include "targets.h"

namespace {

constexpr int shown_slots = 10;  // what an 80x25 screen shows

// The starting values handed to parse_options. Fields not set here keep the defaults of Options
// itself.
bench::Options default_options() {
  bench::Options options;
  options.koyomi = KOYOMI_BENCH_KOYOMI;
  options.reference = KOYOMI_BENCH_REFERENCE;
  options.examples = KOYOMI_BENCH_EXAMPLES;
  options.batch = KOYOMI_BENCH_BATCH;
  return options;
}

// The launcher runs in a scratch directory, so the paths it is given must not be relative.
void make_absolute(bench::Options& options) {
  // The list holds pointers so that the assignment changes options itself. Relative paths are
  // taken from the current directory, and the normalising is done on the text alone:
  // "bin/../koyomi" under /work becomes "/work/koyomi" without resolving links.
  for (auto* path : {&options.koyomi, &options.reference, &options.examples, &options.batch}) {
    *path = std::filesystem::absolute(*path).lexically_normal().string();
  }
}

// mkdtemp overwrites the six X's in place, so pattern ends up holding the name of the directory it
// made. An empty result means failure, with errno left for main's perror.
std::string make_scratch_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "koyomi-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

// Progress for one round, sent to stderr so that stdout carries just the report. samples must run
// parallel to contenders, since one index serves both.
void print_round(const std::vector<bench::Contender>& contenders,
                 const std::vector<bench::Sample>& samples, int round) {
  for (std::size_t c = 0; c < contenders.size(); ++c) {
    if (!contenders[c].missing.empty()) continue;
    std::fprintf(stderr, "  round %d %-12s", round, contenders[c].name.c_str());
    for (const auto& measure : bench::measures) {
      // field is a pointer to member, so this one loop prints whatever measures lists. A figure
      // that was not obtained is left out rather than shown as zero.
      auto value = samples[c].*measure.field;
      if (value)
        std::fprintf(stderr, " %s %.*f %s,", measure.title, measure.decimals, *value, measure.unit);
    }
    std::fprintf(stderr, " first burst %llu bytes,",
                 static_cast<unsigned long long>(samples[c].first_burst_bytes));
    if (samples[c].exit_code) std::fprintf(stderr, " exit code %d", *samples[c].exit_code);
    if (!samples[c].note.empty()) std::fprintf(stderr, " (%s)", samples[c].note.c_str());
    std::fprintf(stderr, "\n");
  }
}

// Rounds, titles, silence and idle time are filled in from the run's own values. The 50 ms, the
// screen size and the environment are plain text here, so a change to how contenders are run has
// to be carried over by hand.
void print_header(const bench::Options& options, const bench::MenuTitles& menu) {
  std::printf(
      "Side-by-side benchmark, medians of %d round(s). Each contender runs in an 80x25\n"
      "pseudo-terminal with TERM=xterm-256color, COLORTERM=truecolor, C.UTF-8, ESCDELAY unset;\n"
      "the peers show the launcher's %zu titles.\n"
      "first screen: process start to the last byte of its first burst of output (a burst ends\n"
      "  after %d ms of silence); each start comes 50 ms after the wall clock's second turns,\n"
      "  so that an on-screen clock's first tick is not counted.\n"
      "ESC to exit: ESC written to the process's exit. idle: one untouched window of %d s.\n"
      "peak RSS: VmHWM just before ESC. ratio: to the lowest peer for that measure.\n\n",
      options.rounds, menu.titles.size(), options.quiet_ms, options.idle_seconds);
}

// The result is indexed by round first, then by contender in the order of contenders.
std::vector<std::vector<bench::Sample>> run_rounds(
    const bench::Options& options, const std::vector<bench::Contender>& contenders) {
  bench::RoundSettings settings{std::chrono::milliseconds(options.quiet_ms),
                                std::chrono::seconds(options.idle_seconds)};
  std::vector<std::vector<bench::Sample>> rounds;
  for (int r = 0; r < options.rounds; ++r) {
    std::fprintf(stderr, "round %d of %d\n", r + 1, options.rounds);
    // The index passed moves on by one each round and wraps: with 4 contenders, six rounds pass 0,
    // 1, 2, 3, 0, 1. contenders must not be empty, as the remainder would divide by zero.
    rounds.push_back(bench::run_round(contenders, r % contenders.size(), settings));
    if (options.verbose) print_round(contenders, rounds.back(), r + 1);
  }
  return rounds;
}

void print_report(const bench::Options& options, const bench::MenuTitles& menu,
                  const bench::Summary& summary) {
  print_header(options, menu);
  // The header goes out through printf and the table through std::cout; flushing between them
  // keeps the header first even if the two streams are not synchronised.
  std::fflush(stdout);
  bench::print_table(std::cout, summary);
  std::cout << "\n";
  bench::print_targets(std::cout, summary);
}

// The desk's figures: the launcher's first screen under the runner, and a child's exit to the
// menu's full screen again.
void run_and_print_desk(const bench::Options& options, const std::string& scratch) {
  bench::RoundSettings settings{std::chrono::milliseconds(options.quiet_ms),
                                std::chrono::seconds(options.idle_seconds)};
  // The two figures are gathered apart, because a round may yield one without the other. A missing
  // figure is not added, so it cannot pull the median down.
  std::vector<double> first, back;
  for (int r = 0; r < options.rounds; ++r) {
    const bench::DeskSample sample = bench::run_desk_round(options.batch, scratch, settings);
    if (sample.first_screen_ms) first.push_back(*sample.first_screen_ms);
    if (sample.return_ms) back.push_back(*sample.return_ms);
    // A round with a note is reported even without verbose. In that line -1 stands for a figure
    // that is missing.
    if (options.verbose || !sample.note.empty()) {
      std::fprintf(stderr, "  desk round %d: first screen %.2f ms, return %.2f ms %s\n", r + 1,
                   sample.first_screen_ms.value_or(-1), sample.return_ms.value_or(-1),
                   sample.note.c_str());
    }
  }
  std::printf("\nThe desk: koyomi-batch running menu.bat, PC-98 mode, 80x25 (medians)\n");
  // The count printed is of rounds that gave this figure, which can be fewer than were run: 5
  // rounds with one failure show "(4 rounds)".
  const auto show = [](const char* what, const std::vector<double>& values) {
    if (const std::optional<double> ms = bench::median(values)) {
      std::printf("  %-52s %8.2f ms (%zu rounds)\n", what, *ms, values.size());
    } else {
      std::printf("  %-52s no figure\n", what);
    }
  };
  show("the runner's start to the launcher's first screen", first);
  show("a child's exit to the menu's full screen again", back);
}

}  // namespace

// Exit status is 0 after a finished run or a plain usage request, and 2 when the options, the menu
// or the scratch directory fail. Figures that miss their targets do not change it.
int main(int argc, char** argv) {
  std::string error;
  auto options = bench::parse_options({argv + 1, argv + argc}, default_options(), error);
  if (!options) {
    // An empty error with no options means that usage alone is to be shown, which is why it counts
    // as success.
    if (!error.empty()) std::fprintf(stderr, "koyomi_bench: %s\n", error.c_str());
    bench::print_usage(argv[0]);
    return error.empty() ? 0 : 2;
  }
  // Has to come before the menu path and the contenders are built, since both are made from these
  // paths.
  make_absolute(*options);
  auto config = (std::filesystem::path(options->examples) / "menu_at.cfg").string();
  auto menu = bench::read_menu_titles(config, shown_slots, error);
  if (!menu) {
    std::fprintf(stderr, "koyomi_bench: %s\n", error.c_str());
    return 2;
  }
  // Made after the options and menu are known to be good, so those early returns leave no
  // directory behind.
  std::string scratch = make_scratch_dir();
  if (scratch.empty()) {
    std::perror("koyomi_bench: scratch directory");
    return 2;
  }
  // The desk alone needs no contenders, so they are neither built nor run.
  if (options->desk_only) {
    run_and_print_desk(*options, scratch);
    std::filesystem::remove_all(scratch);
    return 0;
  }
  // The contenders are given scratch too, so it has to stay until both the rounds and the desk are
  // done.
  auto contenders = bench::make_contenders(
      {options->koyomi, options->reference, options->examples, scratch}, *menu);
  auto rounds = run_rounds(*options, contenders);
  print_report(*options, *menu, bench::summarise(contenders, rounds));
  run_and_print_desk(*options, scratch);
  std::filesystem::remove_all(scratch);
  return 0;
}
