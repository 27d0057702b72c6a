#include "host/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host::terminal {
namespace {

platform::InputEvent key_event(platform::KeyName name) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Key;
  event.key.name = name;
  return event;
}

// Milliseconds to wait for `deadline`, rounded up so that a wait never ends just before it.
int poll_timeout(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

TerminalInput::TerminalInput(int in_fd, int resize_fd, KeyDecoder decoder, Hooks hooks)
    : InteractiveInput(hooks.present, hooks.until_next_second),
      in_fd_(in_fd),
      resize_fd_(resize_fd),
      decoder_(std::move(decoder)),
      hooks_(std::move(hooks)) {}

void TerminalInput::wait_until(Clock::time_point next_second) {
  if (gone_ || (hooks_.hung_up && hooks_.hung_up())) return cancel();
  Clock::time_point deadline = next_second;
  if (auto escape = decoder_.deadline()) deadline = std::min(deadline, *escape);
  switch (poll_until(deadline)) {
    case Wake::Input:
      if (!read_input()) cancel();
      break;
    case Wake::Resize:
      hooks_.resized();
      hooks_.present();
      break;
    case Wake::Timeout:
      take(decoder_.expire(Clock::now()));
      break;
  }
}

// A closed terminal is a cancel, and so is every key asked for after it: a key wait after a
// message ends too, and the run goes on to its end.
void TerminalInput::cancel() {
  gone_ = true;
  queue(key_event(platform::KeyName::Esc));
}

TerminalInput::Wake TerminalInput::poll_until(Clock::time_point deadline) {
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {resize_fd_, POLLIN, 0}};
  const nfds_t count = resize_fd_ >= 0 ? 2 : 1;
  const int ready = poll(fds, count, poll_timeout(deadline));
  if (ready <= 0) return Wake::Timeout;  // the time is up, or a signal came first
  if (count == 2 && (fds[1].revents & POLLIN)) return Wake::Resize;
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) return Wake::Input;
  return Wake::Timeout;
}

void TerminalInput::take_waiting() {
  if (gone_) return;
  pollfd fd{in_fd_, POLLIN, 0};
  if (poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) && !read_input()) cancel();
}

bool TerminalInput::read_input() {
  char bytes[4096];
  const ssize_t n = ::read(in_fd_, bytes, sizeof bytes);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  take(decoder_.feed(std::string_view(bytes, static_cast<size_t>(n)), Clock::now()));
  return true;
}

void TerminalInput::take(const std::vector<DecodedInput>& decoded) {
  for (const DecodedInput& input : decoded) {
    if (auto event = hooks_.translate(input)) queue(*event);
  }
}

}  // namespace host::terminal
