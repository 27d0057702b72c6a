// Whatever bytes a file puts on the screen, the dump shows each row as exactly 80 terminal
// columns of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/common/east_asian_width.h"
#include "host/common/screen_dump.h"
#include "platform/display.h"
#include "platform/pc98_video.h"

namespace {

// Terminal columns of a UTF-8 row; aborts on a malformed sequence.
int columns_of(const std::string& row) {
  int columns = 0;
  for (size_t i = 0; i < row.size();) {
    const auto lead = static_cast<unsigned char>(row[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > row.size()) std::abort();
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(row[i + k]);
      if ((next & 0xC0) != 0x80) std::abort();
      code = (code << 6) | (next & 0x3F);
    }
    columns += host::is_wide(code) ? 2 : 1;
    i += length;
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
