// One contender running in its own pseudo-terminal. The session owns the master side and a
// pidfd for the child; an event loop (session_loop.h) calls read_output() and reap() when they
// are ready, and the session keeps the byte count and timestamps that the measures need.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Launch {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH
  std::vector<std::string> env;   // the child's whole environment, NAME=value
  std::string cwd;                // empty: the benchmark's own
  unsigned short rows = 25;
  unsigned short columns = 80;
  // The pseudo-terminal answers as a terminal with the progressive keyboard enhancement does:
  // its flags ("CSI ? u" gets "CSI ? 0 u"), a cursor position ("CSI 6 n" gets row 2, column 2,
  // where a one-column probe on row 2 leaves it), and the ESC key as "CSI 27 u" once flag 1 is
  // pushed ("CSI > 1 u").
  bool keyboard_enhancement = false;
};

class PtySession {
 public:
  // Forks the child on a new pseudo-terminal; nullptr (and `error`) when that fails.
  static std::unique_ptr<PtySession> start(const Launch& launch, std::string& error);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  int master_fd() const { return output_open_ ? master_ : -1; }
  int exit_fd() const { return exited_ ? -1 : pidfd_; }
  pid_t pid() const { return pid_; }

  void read_output(Clock::time_point now);  // drains what the child wrote
  // From now on, notes when `marker` first appears in the output.
  void watch_for(std::string marker);
  bool marker_seen() const { return marker_seen_; }
  Clock::time_point marker_at() const { return marker_at_; }
  void reap(Clock::time_point now);  // collects the exit status once the child ended
  bool send(std::string_view bytes);
  // The bytes the ESC key sends on this terminal now.
  std::string_view escape_key() const { return enhanced_ ? "\x1b[27u" : "\x1b"; }
  void kill_now();  // SIGKILL and reap, for a child that would not end

  Clock::time_point started() const { return started_; }
  bool has_output() const { return bytes_ > 0; }
  Clock::time_point last_byte() const { return last_byte_; }
  std::uint64_t bytes() const { return bytes_; }
  bool exited() const { return exited_; }
  Clock::time_point exited_at() const { return exited_at_; }
  int exit_status() const { return status_; }  // as waitpid() reports it

 private:
  PtySession() = default;
  void answer_queries(std::string_view output);

  int master_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  bool output_open_ = true;
  bool answers_ = false;  // Launch::keyboard_enhancement
  bool enhanced_ = false;
  std::string tail_;  // the end of the output, for a query cut across reads
  bool exited_ = false;
  int status_ = 0;
  std::uint64_t bytes_ = 0;
  Clock::time_point started_{};
  Clock::time_point last_byte_{};
  Clock::time_point exited_at_{};
  std::string marker_;
  std::string marker_tail_;  // the last output bytes, enough to find a marker cut by a read
  bool marker_seen_ = false;
  Clock::time_point marker_at_{};
};

}  // namespace bench
