/*
 * Turns mouse report parameters into a MouseReport, and that into a pointer event placed by the
 * MouseArea. The parsers keep no state; MouseTracker carries the button bits from one report to
 * the next, so reports must be applied in order of arrival.
 */
#include "host/terminal/mouse_decoder.h"

#include <algorithm>
#include <charconv>

namespace host::terminal {
namespace {

constexpr int kButtonMask = 3;
constexpr int kNoButton = 3;
constexpr int kMiddleButton = 1;
constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;

// Takes the field up to the next semicolon off the front of text; an empty field, a stray
// character or an overflow gives nothing.
std::optional<int> number_at(std::string_view& text) {
  const size_t end = std::min(text.find(';'), text.size());
  int value = 0;
  auto [rest, error] = std::from_chars(text.data(), text.data() + end, value);
  if (error != std::errc() || rest != text.data() + end || end == 0) return std::nullopt;
  text.remove_prefix(end < text.size() ? end + 1 : end);
  return value;
}

// Bit 0 for the left button, bit 1 for the right one; the middle button is not on the bus mouse.
int button_bit(int button) {
  return button == 0 ? 1 : button == 2 ? 2 : 0;
}

}  // namespace

std::optional<MouseReport> parse_sgr_mouse(std::string_view parameters, char final_byte) {
  if (final_byte != 'M' && final_byte != 'm') return std::nullopt;
  std::optional<int> code = number_at(parameters);
  std::optional<int> column = code ? number_at(parameters) : std::nullopt;
  std::optional<int> row = column ? number_at(parameters) : std::nullopt;
  if (!row || !parameters.empty() || *column < 1 || *row < 1 || *code < 0) return std::nullopt;
  return MouseReport{*code, *column, *row, final_byte == 'm'};
}

MouseReport parse_x10_mouse(std::string_view three_bytes) {
  // Unsigned, as cells past column or row 95 arrive as bytes above 127.
  auto value = [&](size_t i) { return static_cast<unsigned char>(three_bytes[i]) - 32; };
  const int code = value(0);
  // An X10 release names no button: code 3 is one, while 35 is motion with none held.
  const bool release = (code & kButtonMask) == kNoButton && !(code & (kMotionBit | kWheelBit));
  return MouseReport{code, std::max(value(1), 1), std::max(value(2), 1), release};
}

std::optional<platform::InputEvent> MouseTracker::apply(const MouseReport& report,
                                                        const MouseArea& area) {
  // Tested first, since wheel code 64 has button bits 0 and would pass for a left press.
  if (report.code & kWheelBit) return std::nullopt;
  const int button = report.code & kButtonMask;
  if (button == kMiddleButton) return std::nullopt;
  if (report.release) {
    // With both held (3), releasing code 2 leaves 1; a release naming no button clears both.
    buttons_ &= button == kNoButton ? 0 : ~button_bit(button);
  } else if (report.code & kMotionBit) {
    if (button == kNoButton) buttons_ = 0;
  } else {
    buttons_ |= button_bit(button);
  }
  const int column = std::clamp(report.column - 1, 0, area.columns - 1);
  const int row = std::clamp(area.first_row + report.row - 1, 0, area.rows - 1);
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Mouse;
  // Terminal column 10 is cell 9, so 8-pixel cells give 9 * 8 + 4 = 76.
  event.x = std::min(column * area.cell_width + area.cell_width / 2, area.width - 1);
  event.y = std::min(row * area.cell_height + area.cell_height / 2, area.height - 1);
  event.buttons = buttons_;
  return event;
}

}  // namespace host::terminal
