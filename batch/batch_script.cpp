#include "batch/batch_script.h"

#include <algorithm>
#include <string_view>

#include "text/sjis_text.h"
#include "text/text_encoding.h"
#include "text/whole_file.h"

namespace batch {
namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool valid_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (!text::utf8_next(text, at)) return false;
  }
  return true;
}

bool has_non_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Each line by itself: with `Auto`, one that is valid UTF-8 and holds a non-ASCII character is
// UTF-8, any other Shift_JIS, so a Shift_JIS file with lines added in a UTF-8 editor runs.
std::optional<std::string> line_text(std::string_view line, text::TextEncoding encoding,
                                     bool& shift_jis) {
  const bool utf8 = encoding == text::TextEncoding::Utf8 ||
                    (encoding == text::TextEncoding::Auto && has_non_ascii(line));
  shift_jis = false;
  if (utf8 && valid_utf8(line)) return std::string(line);
  if (encoding == text::TextEncoding::Utf8) return std::nullopt;
  shift_jis = true;
  return text::sjis_text_to_utf8(line);
}

}  // namespace

std::variant<BatchScript, std::string> load_batch_script(const std::string& host_path,
                                                         text::TextEncoding encoding) {
  std::string bytes;
  if (auto why = text::read_whole_file(host_path, bytes, kMaxBatchFileBytes)) return *why;
  bytes.resize(std::min(bytes.size(), bytes.find(kEndOfFileMark)));
  std::erase(bytes, '\0');

  BatchScript script{host_path, encoding == text::TextEncoding::Utf8, {}, {}, bytes.size()};
  std::string_view rest = bytes;
  // A byte-order mark, as some editors write, is no part of the first line (the launcher's own
  // reader drops it too).
  if (encoding != text::TextEncoding::ShiftJis && rest.starts_with(kByteOrderMark)) {
    rest.remove_prefix(kByteOrderMark.size());
  }
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool shift_jis = false;
    script.lines.push_back(line_text(line, encoding, shift_jis));
    script.shift_jis.push_back(shift_jis);
  }
  script.held_bytes += script.lines.size() * sizeof(script.lines[0]);
  return script;
}

}  // namespace batch
