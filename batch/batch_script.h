// A batch file as the job runs it: its lines in the host's UTF-8, read whole when the file
// starts. Lines end in CR LF (or a bare LF, as Linux editors write them); a 0x1A byte ends the
// file, as DOS's end-of-file mark, and NUL bytes are dropped, as the launcher drops them (a C
// string would end at one, cutting a command short). Each line is Shift_JIS, as the launcher
// writes it, or UTF-8 by the launcher's own rule for files written on Linux (KOYOMI_TEXT): with
// `Auto`, a line that is valid UTF-8 and holds a non-ASCII character.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "text/text_encoding.h"

namespace batch {

struct BatchScript {
  std::string name;   // for messages: the host path
  bool utf8 = false;  // every line read as UTF-8 (KOYOMI_TEXT=utf-8)
  // The UTF-8 text of each line; nothing for a line whose bytes do not convert.
  std::vector<std::optional<std::string>> lines;
  // For each line, whether it was read as Shift_JIS (text the line writes into a file is
  // written back in the same encoding).
  std::vector<bool> shift_jis;
  size_t held_bytes = 0;  // about what the lines take in memory
};

// A batch file larger than this is refused: a job holds its files whole.
inline constexpr size_t kMaxBatchFileBytes = size_t{4} << 20;

// The script, or why the file cannot be read.
std::variant<BatchScript, std::string> load_batch_script(const std::string& host_path,
                                                         text::TextEncoding encoding);

}  // namespace batch
