/*
 * Expands in one pass from left to right, copying the line's own text in runs between percent
 * signs. Inserted values are not scanned again, so a % inside one stays as it is. The size is
 * checked at each % and at the end, so the text may briefly exceed the limit by the last insertion
 * before it is refused.
 */
#include "batch/expansion.h"

#include <algorithm>

namespace batch {

std::optional<LineText> expand_line(std::string_view line,
                                    const std::vector<std::string>& arguments,
                                    const Environment& environment, size_t max_size) {
  LineText out;
  out.text.reserve(std::min(line.size(), max_size));
  out.inserted.reserve(std::min(line.size(), max_size));
  size_t plain_start = 0;  // the own text not yet copied begins here
  auto copy_plain = [&](size_t end) {
    out.append(line.substr(plain_start, end - plain_start), false);
  };
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') continue;
    copy_plain(i);
    if (out.text.size() > max_size) return std::nullopt;
    if (i + 1 >= line.size()) {  // a last lone % is dropped
      plain_start = line.size();
      break;
    }
    const char next = line[i + 1];
    if (next == '%') {
      out.append("%", false);
      ++i;
    } else if (next >= '0' && next <= '9') {
      const auto index = static_cast<size_t>(next - '0');
      if (index < arguments.size()) out.append(arguments[index], true);
      ++i;
    } else {
      const size_t close = line.find('%', i + 1);
      // Without a closing %, only the sign itself is lost: "50% off" becomes "50 off".
      if (close != std::string_view::npos) {
        if (auto value = environment.get(line.substr(i + 1, close - i - 1))) {
          out.append(*value, true);
        }
        i = close;
      }  // else dropped; the rest is plain text
    }
    // `i` now stands on the last character consumed.
    plain_start = i + 1;
  }
  if (plain_start < line.size()) copy_plain(line.size());
  if (out.text.size() > max_size) return std::nullopt;
  return out;
}

}  // namespace batch
