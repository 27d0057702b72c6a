// Whatever bytes a file puts on the screen, the dump shows each row as exactly 80 terminal
// columns of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/common/glyphs.h"
#include "host/common/screen_dump.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/pc98_video.h"
#include "platform/machine/display.h"
#include "text/east_asian_width.h"

namespace {

// Terminal columns of a UTF-8 row; aborts on a malformed sequence.
int columns_of(const std::string& row) {
  int columns = 0;
  for (size_t at = 0; at < row.size();) {
    const std::optional<char32_t> c = text::utf8_next(row, at);
    if (!c) std::abort();
    columns += text::is_wide(*c) ? 2 : 1;
  }
  return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Pc98Video video(25);
  platform::Pc98Console console(video);
  for (size_t i = 0; i < size; ++i) console.write(data[i]);
  const platform::DisplayView view = platform::view_of(video, platform::MouseCursorView{});
  for (int row = 0; row < view.rows; ++row) {
    if (columns_of(host::screen_dump_row(view, row)) != 80) std::abort();
  }
  return 0;
}
