/*
 * Pairs each host name with the function that presents a run, and picks the row for a run. A host
 * that is not compiled in keeps its row with a null run, so its name stays known and the caller
 * must test run before calling it. Row order matters: with no name given, the first willing host
 * wins, and headless must stay first as the fallback.
 */
#include "host/host_table.h"

#include <cassert>
#include <cstdio>

#include "host/headless/headless_host.h"
#ifdef KOYOMI_HAVE_TERMINAL
#include "host/terminal/terminal_host.h"
#endif
#ifdef KOYOMI_HAVE_WINDOW
#include "host/window/window_host.h"
#endif

namespace host {
namespace {

int run_headless(const HostSettings& settings, const ProgramEntry& program) {
  return run_headless_host(settings, program, stderr);
}

// In the order KOYOMI_HOST's message lists them.
constexpr HostEntry kHosts[] = {
    {"headless", run_headless, nullptr},
#ifdef KOYOMI_HAVE_TERMINAL
    {"terminal", run_terminal_host, on_a_terminal},
#else
    {"terminal", nullptr, nullptr},
#endif
#ifdef KOYOMI_HAVE_WINDOW
    {"window", run_window_host, nullptr},  // only when asked for
#else
    {"window", nullptr, nullptr},
#endif
};

}  // namespace

std::span<const HostEntry> hosts() {
  return kHosts;
}

std::vector<std::string_view> host_names() {
  std::vector<std::string_view> names;
  for (const HostEntry& entry : kHosts) names.push_back(entry.name);
  return names;
}

const HostEntry& chosen_host(std::string_view name) {
  for (const HostEntry& entry : kHosts) {
    if (name.empty() ? entry.run != nullptr && entry.wanted != nullptr && entry.wanted()
                     : entry.name == name) {
      return entry;
    }
  }
  // A name from the table has already returned in the loop, so only an empty name that no host
  // answered should get here.
  assert(name.empty() && "KOYOMI_HOST names a host of the table");
  return kHosts[0];
}

}  // namespace host
