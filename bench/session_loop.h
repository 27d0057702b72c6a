// The one event loop: every live session's output is drained and every exit collected while
// the benchmark waits for one of them, so that no contender ever blocks on a full pty.
#pragma once
#include <functional>
#include <vector>

#include "pty_session.h"

namespace bench {

// Serves all `sessions` until `done()` holds or `deadline` passes; returns whether `done()`
// held. `done` is checked after every batch of events and receives the current time.
bool pump(const std::vector<PtySession*>& sessions, Clock::time_point deadline,
          const std::function<bool(Clock::time_point)>& done);

// Serves all sessions for a fixed time.
void pump_for(const std::vector<PtySession*>& sessions, Clock::duration length);

// Serves all sessions until 50 ms after the wall clock's second turns. A clock on screen
// changes just after that turn, so its next change is almost a second away and cannot join a
// burst of output timed from here.
void wait_for_second_phase(const std::vector<PtySession*>& sessions);

}  // namespace bench
