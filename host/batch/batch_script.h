// A batch file as the job runs it: its lines in the host's UTF-8, read whole when the file
// starts. Lines end in CR LF (or a bare LF, as Linux editors write them); a 0x1A byte ends the
// file, as DOS's end-of-file mark.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace batch {

struct BatchScript {
  std::string name;  // for messages: the host path
  // The UTF-8 text of each line; nothing for a line whose bytes are not Shift_JIS text.
  std::vector<std::optional<std::string>> lines;
};

// Nothing when the file cannot be read.
std::optional<BatchScript> load_batch_script(const std::string& host_path, const std::string& name);

}  // namespace batch
