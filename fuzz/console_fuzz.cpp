// Any byte stream into either console driver must leave a consistent screen: no crash, every
// cell's halves paired, the cursor on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/console/dosv_display.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/at_video.h"
#include "platform/devices/pc98_video.h"
#include "platform/machine/display.h"

namespace {

void check_pairs(const platform::DisplayView& view) {
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const platform::DisplayCell& cell = view.at(column, row);
      if (cell.part == platform::CellPart::Left && column + 1 < view.columns &&
          view.at(column + 1, row).part != platform::CellPart::Right) {
        std::abort();
      }
      if (cell.part == platform::CellPart::Right &&
          (column == 0 || view.at(column - 1, row).part != platform::CellPart::Left)) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int rows = 20 + (size > 0 ? data[0] % 12 : 0);
  platform::Pc98Video pc98(rows);
  platform::Pc98Console pc98_console(pc98);
  platform::AtVideo at(rows);
  platform::DosvDisplay at_display(at);
  for (size_t i = 0; i < size; ++i) {
    pc98_console.write(data[i]);
    at_display.write(data[i]);
  }
  // The 25-line command may have given a screen of fewer rows its 25.
  const int pc98_rows = pc98.text.rows();
  if (pc98_rows != rows && !(rows < 25 && pc98_rows == 25)) std::abort();
  if (pc98_console.cursor_column() < 0 || pc98_console.cursor_column() >= 80 ||
      pc98_console.cursor_row() < 0 || pc98_console.cursor_row() >= pc98_rows) {
    std::abort();
  }
  check_pairs(platform::view_of(pc98, platform::MouseCursorView{}));
  check_pairs(platform::view_of(at));
  return 0;
}
