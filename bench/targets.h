// The launcher's targets, checked against the medians: one line per target and launcher
// contender, marked met or not met with the figure measured.
#pragma once
#include <ostream>

#include "summary.h"

namespace bench {

// Returns whether every target was met.
bool print_targets(std::ostream& out, const Summary& summary);

}  // namespace bench
