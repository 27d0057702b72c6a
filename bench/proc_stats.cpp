#include "proc_stats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {
namespace {

std::string proc_path(pid_t pid, const char* leaf) {
  return "/proc/" + std::to_string(pid) + "/" + leaf;
}

// The first field of /proc/PID/task/TID/schedstat is the time spent on the CPU in ns.
std::optional<std::int64_t> schedstat_ns(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks(proc_path(pid, "task"), error);
  if (error) return std::nullopt;
  std::int64_t total = 0;
  bool any = false;
  for (const auto& task : tasks) {
    std::ifstream file(task.path() / "schedstat");
    std::int64_t on_cpu = 0;
    if (!(file >> on_cpu)) continue;
    total += on_cpu;
    any = true;
  }
  if (!any) return std::nullopt;
  return total;
}

// utime and stime are fields 14 and 15; the command name in field 2 may hold blanks, so the
// count starts after its closing parenthesis.
std::optional<std::int64_t> stat_ticks_ns(pid_t pid) {
  std::ifstream file(proc_path(pid, "stat"));
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string skipped;
  for (int field = 3; field <= 13; ++field) fields >> skipped;
  std::int64_t user = 0;
  std::int64_t system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return (user + system) * (1'000'000'000 / sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<std::int64_t> cpu_time_ns(pid_t pid) {
  if (auto exact = schedstat_ns(pid)) return exact;
  return stat_ticks_ns(pid);
}

std::optional<std::int64_t> peak_rss_bytes(pid_t pid) {
  std::ifstream file(proc_path(pid, "status"));
  std::string key;
  while (file >> key) {
    if (key == "VmHWM:") {
      std::int64_t kib = 0;
      if (file >> kib) return kib * 1024;
      return std::nullopt;
    }
    file.ignore(4096, '\n');
  }
  return std::nullopt;
}

}  // namespace bench
