// Waiting on the window system and on other file descriptors at once, without spinning: the
// window desk waits on the window and on its program's terminal together.
#pragma once
#include <poll.h>

#include <chrono>
#include <span>

namespace host::window {

// Returns once the window system has an event for SDL to take (SDL_PollEvent), one of `others`
// is ready (its revents set), or after `timeout`. SDL's queue is expected drained before.
void wait_for_window(std::chrono::milliseconds timeout, std::span<pollfd> others = {});

}  // namespace host::window
