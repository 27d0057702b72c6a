/*
 * Runs one round and fills a sample per contender, leaving a field empty when it could not be
 * measured. Sessions are started one at a time and stay in a shared list that each wait serves, so
 * earlier contenders keep being drained while a later one is timed. The idle window then covers
 * all of them at once, and the ESC phase ends them one after another. A failure becomes a note in
 * the sample, and the round goes on.
 */
#include "round.h"

#include <sys/wait.h>

#include <memory>

#include "proc_stats.h"
#include "session_loop.h"

namespace bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Ties a session to its contender's index, because start order differs from contender order and
// failed starts leave gaps.
struct Running {
  std::size_t index;
  std::unique_ptr<PtySession> session;
};

std::string describe_exit(int status) {
  // 127 is also what the child exits with when exec fails.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "exit code 127: could not run it";
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

void add_note(Sample& sample, const std::string& note) {
  sample.note += (sample.note.empty() ? "" : "; ") + note;
}

std::string early_exit_note(const PtySession& session, const char* when) {
  return std::string("ended ") + when + " (" + describe_exit(session.exit_status()) + ")";
}

void time_first_screen(const std::vector<PtySession*>& all, PtySession& session,
                       const RoundSettings& settings, Sample& sample) {
  // The exit test comes first, so a child that ends early is not taken for one that went quiet.
  bool settled = pump(all, session.started() + settings.patience, [&](Clock::time_point now) {
    return session.exited() ||
           (session.has_output() && now - session.last_byte() >= settings.quiet);
  });
  if (session.exited()) {
    add_note(sample, early_exit_note(session, "before its first screen settled"));
  } else if (!session.has_output()) {
    add_note(sample, "no output within the time allowed");
  } else if (!settled) {
    add_note(sample, "output never paused within the time allowed");
  } else {
    // Counts to the last byte, not to the moment silence was confirmed: output ending at 40 ms is
    // confirmed near 140 ms with the default quiet time, yet reported as 40.
    sample.first_screen_ms = Milliseconds(session.last_byte() - session.started()).count();
    sample.first_burst_bytes = session.bytes();
  }
}

void measure_idle(const std::vector<PtySession*>& all, std::vector<Running>& running,
                  const RoundSettings& settings, std::vector<Sample>& samples) {
  // Both vectors run parallel to running, not to samples.
  std::vector<std::optional<std::int64_t>> cpu_before;
  std::vector<std::uint64_t> bytes_before;
  for (const auto& each : running) cpu_before.push_back(cpu_time_ns(each.session->pid()));
  for (const auto& each : running) bytes_before.push_back(each.session->bytes());
  pump_for(all, settings.idle);
  double seconds = std::chrono::duration<double>(settings.idle).count();
  for (std::size_t i = 0; i < running.size(); ++i) {
    auto& session = *running[i].session;
    auto& sample = samples[running[i].index];
    auto cpu_after = cpu_time_ns(session.pid());
    if (session.exited() || !cpu_before[i] || !cpu_after) continue;
    // Nanoseconds to milliseconds, then per second: 20,000,000 ns over a 10 s window is 2 ms/s.
    sample.idle_cpu_ms_per_s = double(*cpu_after - *cpu_before[i]) / 1e6 / seconds;
    sample.idle_bytes_per_s = double(session.bytes() - bytes_before[i]) / seconds;
  }
}

void time_escape(const std::vector<PtySession*>& all, PtySession& session,
                 const RoundSettings& settings, Sample& sample) {
  if (session.exited()) {
    // An existing note already tells what went wrong earlier, so it is kept alone.
    if (sample.note.empty()) sample.note = early_exit_note(session, "before ESC");
    return;
  }
  // Read before ESC because the figure comes from /proc, whose entry disappears once the child is
  // reaped.
  if (auto rss = peak_rss_bytes(session.pid())) sample.peak_rss_mib = double(*rss) / (1 << 20);
  auto sent = Clock::now();
  if (!session.send(session.escape_key())) add_note(sample, "ESC could not be written");
  pump(all, sent + settings.patience, [&](Clock::time_point) { return session.exited(); });
  if (!session.exited()) {
    add_note(sample, "still running after ESC; killed");
    session.kill_now();
    return;
  }
  sample.esc_exit_ms = Milliseconds(session.exited_at() - sent).count();
  // A child ended by a signal still gets an exit time but no exit code.
  if (WIFEXITED(session.exit_status())) sample.exit_code = WEXITSTATUS(session.exit_status());
}

}  // namespace

std::vector<Sample> run_round(const std::vector<Contender>& contenders, std::size_t first,
                              const RoundSettings& settings) {
  std::vector<Sample> samples(contenders.size());
  std::vector<Running> running;
  std::vector<PtySession*> all;
  for (std::size_t step = 0; step < contenders.size(); ++step) {
    // With three contenders and first = 2 the order is 2, 0, 1.
    std::size_t index = (first + step) % contenders.size();
    const auto& contender = contenders[index];
    if (!contender.missing.empty()) continue;
    // Runs before the wait for the clock phase, so its duration cannot shift the start out of that
    // phase.
    if (contender.prepare) contender.prepare();
    wait_for_second_phase(all);
    std::string error;
    auto session = PtySession::start(contender.launch, error);
    if (!session) {
      add_note(samples[index], error);
      continue;
    }
    // The session must be in the list before it is timed, or pump() would not serve it. The
    // pointer stays valid when ownership moves into running below.
    all.push_back(session.get());
    time_first_screen(all, *session, settings, samples[index]);
    running.push_back({index, std::move(session)});
  }
  measure_idle(all, running, settings, samples);
  for (auto& each : running) time_escape(all, *each.session, settings, samples[each.index]);
  return samples;
}

}  // namespace bench
