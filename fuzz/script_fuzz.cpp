// The input script parser takes any text: it gives steps or a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::parse_script(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
