// Percent expansion of a batch line, done before the line is echoed or run, as DOS does it:
// %0 to %9 are the batch file's name and arguments (empty when not given), %NAME% a variable of
// the job's environment (empty when unset), %% one percent sign. A % that opens no variable
// (no closing %) is dropped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "batch/environment.h"

namespace batch {

std::string expand_percent(std::string_view line, const std::vector<std::string>& arguments,
                           const Environment& environment);

}  // namespace batch
