// The table of medians, each with its ratio to the best peer for that measure.
#pragma once
#include <ostream>

#include "summary.h"

namespace bench {

void print_table(std::ostream& out, const Summary& summary);

}  // namespace bench
