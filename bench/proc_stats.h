// Figures the kernel keeps for a live process, read from /proc.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace bench {

// CPU time of all the process's threads, user and system, in nanoseconds. Uses the scheduler's
// exact run time when the kernel exposes it, else the clock-tick counts of /proc/PID/stat.
std::optional<std::int64_t> cpu_time_ns(pid_t pid);

// Peak resident set size (VmHWM) in bytes.
std::optional<std::int64_t> peak_rss_bytes(pid_t pid);

}  // namespace bench
