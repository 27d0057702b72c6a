// The launcher in the desk's own process keeps the time a child of the job keeps: that of the
// job's TZ, not the one the desk was started with. The C library takes the zone from the
// process's TZ alone (tzset), and a POSIX zone ("JST-9", "EST5EDT,M3.2.0,M11.1.0") or a zone
// file means the same only to it, so for the launcher's run the process's TZ is the job's, and
// the desk's own again after it.
//
// That is sound only while no other thread reads the environment or the local time: the job's
// thread waits for the launcher's answer all through its run, the thread that reads the
// programs' output only moves bytes, and SDL and the launcher's machine run on the thread that
// changes TZ. No child sees it: the job hands each its whole environment itself (execve).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host::window_desk {

// The TZ a program started with `environment` (NAME=value) reads: the first entry named exactly
// TZ, as getenv finds it; nothing when there is none.
std::optional<std::string> time_zone_in(const std::vector<std::string>& environment);

// While it lives, the process's TZ is `zone` (nothing: unset, for the C library's own default
// zone) and the C library's local time follows it; then the TZ the process had comes back.
class ProcessTimeZone {
 public:
  explicit ProcessTimeZone(const std::optional<std::string>& zone);
  ~ProcessTimeZone();
  ProcessTimeZone(const ProcessTimeZone&) = delete;
  ProcessTimeZone& operator=(const ProcessTimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace host::window_desk
