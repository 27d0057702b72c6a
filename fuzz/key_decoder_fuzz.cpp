// Bytes as a terminal sends them, in reads of any length at any pace: the decoder gives keys and
// mouse reports and never holds more than one unfinished sequence; a mouse report always puts
// the pointer inside the bus mouse's range.
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "host/terminal/key_decoder.h"
#include "host/terminal/mouse_decoder.h"

using namespace std::chrono_literals;
using host::terminal::Clock;
using host::terminal::DecodedInput;

namespace {

void check(const std::vector<DecodedInput>& decoded, host::terminal::MouseTracker& mouse) {
  const host::terminal::MouseArea area;
  for (const DecodedInput& input : decoded) {
    if (input.kind != DecodedInput::Kind::Mouse) continue;
    const auto event = mouse.apply(input.mouse, area);
    if (event && (event->x < 0 || event->x >= area.width || event->y < 0 ||
                  event->y >= area.height || (event->buttons & ~3) != 0)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte sets the length of the reads and whether the escape delay passes between them.
  const size_t read_length = 1 + data[0] % 16;
  const bool slow = data[0] & 0x80;
  host::terminal::KeyDecoder decoder(25ms, {{"\x1b[99~", {}}});
  host::terminal::MouseTracker mouse;
  Clock::time_point now{};
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t at = 0; at < bytes.size(); at += read_length) {
    check(decoder.feed(bytes.substr(at, read_length), now), mouse);
    now += slow ? 30ms : 1ms;
    if (auto deadline = decoder.deadline(); deadline && *deadline <= now) {
      check(decoder.expire(now), mouse);
    }
  }
  now += 1s;
  check(decoder.expire(now), mouse);
  if (decoder.pending()) std::abort();
  return 0;
}
