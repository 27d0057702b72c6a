#include "batch/expansion.h"

namespace batch {

std::string expand_percent(std::string_view line, const std::vector<std::string>& arguments,
                           const Environment& environment) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    if (i + 1 >= line.size()) break;  // a last lone % is dropped
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      const auto index = static_cast<size_t>(next - '0');
      if (index < arguments.size()) out += arguments[index];
      ++i;
    } else {
      const size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) continue;  // dropped; the rest is plain text
      if (auto value = environment.get(line.substr(i + 1, close - i - 1))) out += *value;
      i = close;
    }
  }
  return out;
}

}  // namespace batch
