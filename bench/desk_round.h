// The desk's return: koyomi-batch runs a menu.bat on a scratch drive C: in an 80x25
// pseudo-terminal, as scripts/run-examples runs the example desk. The launcher's first screen
// is timed from the runner's start; then slot 1 is chosen, whose one command prints a marker and
// ends, and the time from that marker (the child's last act) to the end of the burst that draws
// the menu again is the desk's return: the runner's work, the next launcher's start and its
// whole screen.
#pragma once
#include <optional>
#include <string>

#include "round.h"

namespace bench {

struct DeskSample {
  std::optional<double> first_screen_ms;  // the runner's start to the menu's first screen
  std::optional<double> return_ms;        // the child's exit to the menu's full screen again
  std::string note;                       // what went wrong this round
};

// `runner` is koyomi-batch, with the launcher beside it; the desk is laid out in `scratch`.
DeskSample run_desk_round(const std::string& runner, const std::string& scratch,
                          const RoundSettings& settings);

}  // namespace bench
