/*
 * Starts a child on its own pseudo-terminal and turns its output and exit into byte counts and
 * timestamps. After a successful start, a caller polls the two descriptors and passes one clock
 * reading to read_output() and reap(). While draining, the session also plays the terminal's part
 * by answering queries, and it searches for a marker. The exited_ flag guards every signal and
 * wait, since a reaped pid may belong to another process.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bench {
namespace {

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers borrow the strings' storage, so the vector passed in must outlive the result and
  // stay unmodified.
  for (const auto& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the child: only calls that are safe between fork and exec.
[[noreturn]] void exec_child(const Launch& launch, char* const* argv, char* const* envp) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // no contender outlives an interrupted benchmark
  if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
  // Returns only on failure. The PATH searched is the benchmark's own, not the one in envp.
  execvpe(argv[0], argv, envp);
  _exit(127);
}

// A descriptor that becomes readable when the child ends (the C header lacks C++ linkage).
int open_pidfd(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

std::unique_ptr<PtySession> PtySession::start(const Launch& launch, std::string& error) {
  // Both arrays are built before the fork because allocating memory in the child is not safe
  // there.
  auto argv = c_strings(launch.argv);
  auto envp = c_strings(launch.env);
  winsize size{};
  size.ws_row = launch.rows;
  size.ws_col = launch.columns;
  std::unique_ptr<PtySession> session(new PtySession());
  session->answers_ = launch.keyboard_enhancement;
  session->started_ = Clock::now();
  session->pid_ = forkpty(&session->master_, nullptr, nullptr, &size);
  if (session->pid_ == 0) exec_child(launch, argv.data(), envp.data());
  if (session->pid_ < 0) {
    error = std::string("forkpty: ") + std::strerror(errno);
    return nullptr;
  }
  // read_output() reads until EAGAIN; on a blocking descriptor it would hang once the child fell
  // silent.
  fcntl(session->master_, F_SETFL, fcntl(session->master_, F_GETFL) | O_NONBLOCK);
  session->pidfd_ = open_pidfd(session->pid_);
  if (session->pidfd_ < 0) {
    error = std::string("pidfd_open: ") + std::strerror(errno);
    return nullptr;  // the destructor kills and reaps the child
  }
  return session;
}

PtySession::~PtySession() {
  // After a failed fork pid_ is -1, and kill(-1) would signal every process it may reach, hence
  // the check for a positive pid.
  if (pid_ > 0 && !exited_) kill_now();
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
}

void PtySession::read_output(Clock::time_point now) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      last_byte_ = now;
      bytes_ += static_cast<std::uint64_t>(got);
      if (answers_) answer_queries(std::string_view(buffer, static_cast<size_t>(got)));
      if (!marker_.empty() && !marker_seen_) {
        marker_tail_.append(buffer, static_cast<std::size_t>(got));
        if (marker_tail_.find(marker_) != std::string::npos) {
          marker_seen_ = true;
          marker_at_ = now;
        }
        // Keeps one marker length, so a marker split as "REA" and "DY" over two reads is still
        // found.
        if (marker_tail_.size() > marker_.size())
          marker_tail_.erase(0, marker_tail_.size() - marker_.size());
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    // From here master_fd() gives -1, which takes the descriptor out of the poll set.
    output_open_ = false;  // EIO: every slave descriptor is closed
    return;
  }
}

void PtySession::answer_queries(std::string_view output) {
  struct Query {
    std::string_view asks;
    std::string_view answer;
  };
  constexpr Query queries[] = {{"\x1b[?u", "\x1b[?0u"}, {"\x1b[6n", "\x1b[2;2R"}, {"\x1b[>1u", ""}};
  std::string text = tail_ + std::string(output);
  for (const Query& query : queries) {
    for (size_t at = text.find(query.asks); at != std::string::npos;
         at = text.find(query.asks, at + 1)) {
      // With an 8-byte tail, a 4-byte query at 4 ends inside it and is skipped; one at 6 ends at
      // 10, in the new bytes, and is answered.
      if (at + query.asks.size() <= tail_.size()) continue;  // answered with the last read
      if (query.answer.empty())
        enhanced_ = true;
      else
        send(query.answer);
    }
  }
  // Eight bytes exceed the longest query, which has five.
  tail_ = text.substr(text.size() > 8 ? text.size() - 8 : 0);
}

// Output read before this call is not searched. marker_at() keeps its old value until
// marker_seen() holds.
void PtySession::watch_for(std::string marker) {
  marker_ = std::move(marker);
  marker_tail_.clear();
  marker_seen_ = false;
}

void PtySession::reap(Clock::time_point now) {
  if (exited_) return;
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return;
  exited_ = true;
  exited_at_ = now;
}

// A partial write also counts as failure; the rest is not retried.
bool PtySession::send(std::string_view bytes) {
  return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtySession::kill_now() {
  if (exited_) return;
  kill(pid_, SIGKILL);
  if (waitpid(pid_, &status_, 0) == pid_) exited_ = true;
  exited_at_ = Clock::now();
}

}  // namespace bench
