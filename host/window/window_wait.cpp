#include "host/window/window_wait.h"

#include <algorithm>
#include <vector>

#include "host/window/sdl_library.h"
#include "host/window/x11_faults.h"

namespace host::window {
namespace {

using std::chrono::milliseconds;

// Without an X connection to poll (Wayland), SDL's own wait, in slices when other descriptors
// are watched beside it.
constexpr milliseconds kSlice{10};

void wait_in_sdl(milliseconds timeout, std::span<pollfd> others) {
  if (others.empty()) {
    sdl().WaitEventTimeout(nullptr, static_cast<int>(timeout.count()));
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (poll(others.data(), others.size(), 0) > 0) return;
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    if (sdl().WaitEventTimeout(nullptr, static_cast<int>(std::min(left, kSlice).count())) != 0) {
      return;
    }
  }
}

}  // namespace

// On X11 the connection itself is polled: SDL's wait would go on waiting, and wake through a
// second connection of its own, when the server is gone, where this wait returns at once and
// the next SDL_PollEvent finds the loss.
void wait_for_window(milliseconds timeout, std::span<pollfd> others) {
  const int connection = watched_connection();
  if (connection < 0) {
    wait_in_sdl(std::max(timeout, milliseconds{0}), others);
    return;
  }
  std::vector<pollfd> fds(others.begin(), others.end());
  fds.push_back({connection, POLLIN, 0});
  poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(timeout.count(), 0)));
  std::copy_n(fds.begin(), others.size(), others.begin());
}

}  // namespace host::window
