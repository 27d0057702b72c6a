/*
 * Loads a batch file whole as raw bytes, cuts it at the end mark, then splits it into lines and
 * converts each one by itself.
 */
#include "host/batch/batch_script.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "host/common/sjis_text.h"

namespace batch {
namespace {

constexpr char end_of_file_mark = 0x1A;

}  // namespace

std::optional<BatchScript> load_batch_script(const std::string& host_path,
                                             const std::string& name) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  // With no mark, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find(end_of_file_mark));

  BatchScript script{name, {}};
  std::string_view rest = bytes;
  // A final line end adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b".
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    script.lines.push_back(host::sjis_text_to_utf8(line));
  }
  return script;
}

}  // namespace batch
