/*
 * Looks up the job's TZ in its environment and swaps it into the process for an object's lifetime,
 * with setting and restoring both going through use_time_zone().
 */
#include "host/window_desk/job_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace host::window_desk {
namespace {

// localtime_r reads TZ only once: tzset makes it read the zone again.
void use_time_zone(const std::optional<std::string>& zone) {
  if (zone) {
    setenv("TZ", zone->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace

std::optional<std::string> time_zone_in(const std::vector<std::string>& environment) {
  constexpr std::string_view kPrefix = "TZ=";
  for (const std::string& entry : environment) {
    if (entry.starts_with(kPrefix)) return entry.substr(kPrefix.size());
  }
  return std::nullopt;
}

ProcessTimeZone::ProcessTimeZone(const std::optional<std::string>& zone) {
  // Copied, since setenv may invalidate getenv's pointer; an unset TZ leaves saved_ empty, and the
  // destructor unsets it again.
  if (const char* current = std::getenv("TZ")) saved_ = current;
  use_time_zone(zone);
}

ProcessTimeZone::~ProcessTimeZone() {
  use_time_zone(saved_);
}

}  // namespace host::window_desk
