// Percent expansion of a batch line, done before the line is echoed or run, as DOS does it:
// %0 to %9 are the batch file's name and arguments (empty when not given), %NAME% a variable of
// the job's environment (empty when unset), %% one percent sign. A % that opens no variable
// (no closing %) is dropped.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/environment.h"
#include "batch/line_text.h"

namespace batch {

// The expanded line, each value's bytes marked as inserted; nothing once it grows past
// `max_size` bytes (what is left is not expanded, so no line grows without end).
std::optional<LineText> expand_line(std::string_view line,
                                    const std::vector<std::string>& arguments,
                                    const Environment& environment, size_t max_size);

inline std::optional<std::string> expand_percent(std::string_view line,
                                                 const std::vector<std::string>& arguments,
                                                 const Environment& environment, size_t max_size) {
  std::optional<LineText> expanded = expand_line(line, arguments, environment, max_size);
  if (!expanded) return std::nullopt;
  return std::move(expanded->text);
}

}  // namespace batch
