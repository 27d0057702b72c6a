/*
 * Waits with poll() on the output and exit descriptors of many sessions and hands each event to
 * its session. The poll set is rebuilt on every pass, because sessions withdraw descriptors as
 * their output closes or they exit. The other waits are built on pump().
 */
#include "session_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace bench {
namespace {

// Entry i tells whose descriptor fds[i] is and which kind, so the two vectors must grow together.
struct Watch {
  PtySession* session;
  bool is_exit;
};

void collect(const std::vector<PtySession*>& sessions, std::vector<pollfd>& fds,
             std::vector<Watch>& watches) {
  fds.clear();
  watches.clear();
  for (auto* session : sessions) {
    // A closed terminal or an ended child would stay ready and make poll() return at once on every
    // pass.
    if (session->master_fd() >= 0) {
      fds.push_back({session->master_fd(), POLLIN, 0});
      watches.push_back({session, false});
    }
    if (session->exit_fd() >= 0) {
      fds.push_back({session->exit_fd(), POLLIN, 0});
      watches.push_back({session, true});
    }
  }
}

// Wakes at least every 5 ms so that a quiet-time condition is seen promptly.
int poll_timeout_ms(Clock::time_point now, Clock::time_point deadline) {
  // Rounds up so that a remainder of 0.4 ms sleeps 1 ms instead of spinning at 0.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 5));
}

void serve(const std::vector<pollfd>& fds, const std::vector<Watch>& watches,
           Clock::time_point now) {
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    if (watches[i].is_exit) {
      watches[i].session->read_output(now);  // what it wrote just before it ended
      watches[i].session->reap(now);
    } else {
      watches[i].session->read_output(now);
    }
  }
}

}  // namespace

bool pump(const std::vector<PtySession*>& sessions, Clock::time_point deadline,
          const std::function<bool(Clock::time_point)>& done) {
  std::vector<pollfd> fds;
  std::vector<Watch> watches;
  for (;;) {
    auto now = Clock::now();
    // Tested before the deadline, so a condition met during the last wait still counts.
    if (done(now)) return true;
    if (now >= deadline) return false;
    collect(sessions, fds, watches);
    int ready = poll(fds.data(), fds.size(), poll_timeout_ms(now, deadline));
    if (ready < 0 && errno != EINTR) return done(Clock::now());
    if (ready > 0) serve(fds, watches, Clock::now());
  }
}

void pump_for(const std::vector<PtySession*>& sessions, Clock::duration length) {
  pump(sessions, Clock::now() + length, [](Clock::time_point) { return false; });
}

void wait_for_second_phase(const std::vector<PtySession*>& sessions) {
  using namespace std::chrono;
  constexpr auto phase = milliseconds(50);
  auto into_second = system_clock::now().time_since_epoch() % seconds(1);
  // The added second keeps the difference positive: 200 ms into a second the wait is 850 ms, at 20
  // ms it is 30.
  pump_for(sessions, (seconds(1) + phase - into_second) % seconds(1));
}

}  // namespace bench
