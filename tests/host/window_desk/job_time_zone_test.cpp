// The launcher in the window desk's process reads the host's local time in the job's zone, and
// the desk's own zone is back after it.
#include "host/window_desk/job_time_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/devices/clock.h"

namespace host::window_desk {
namespace {

using Zone = std::optional<std::string>;

Zone process_zone() {
  const char* zone = std::getenv("TZ");
  return zone ? Zone(zone) : std::nullopt;
}

void set_process_zone(const Zone& zone) {
  if (zone) {
    setenv("TZ", zone->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The local time the launcher's clock reads, in minutes; whole minutes apart from another
// reading taken a moment before or after.
double local_minutes() {
  return platform::Clock::host_sources().local_milliseconds() / 60000.0;
}

// Each test starts with the process in UTC, and leaves the process's zone as it found it.
class ProcessTimeZoneTest : public testing::Test {
 protected:
  void SetUp() override { set_process_zone("UTC0"); }
  void TearDown() override { set_process_zone(given_); }

  const Zone given_ = process_zone();
};

TEST(TimeZoneInTest, FindsTheTzAProgramWithThatEnvironmentReads) {
  struct Case {
    std::vector<std::string> environment;
    Zone zone;
  };
  const Case cases[] = {
      {{"PATH=/bin", "TZ=JST-9", "HOME=/"}, "JST-9"},
      {{"PATH=/bin"}, std::nullopt},
      {{}, std::nullopt},
      // The name is matched whole and in its case, the first entry winning, as getenv does.
      {{"TZDIR=/zones", "tz=UTC+5", "TZ=:Asia/Tokyo", "TZ=UTC0"}, ":Asia/Tokyo"},
      {{"TZ="}, ""},
      {{"TZ=A=B"}, "A=B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(time_zone_in(c.environment), c.zone) << testing::PrintToString(c.environment);
  }
}

// The host clock the launcher's machine reads follows the zone given, by the zone's offset from
// the process's own, and the process's zone is back afterwards.
TEST_F(ProcessTimeZoneTest, TheHostsLocalTimeFollowsTheZoneGivenWhileItLives) {
  struct Case {
    const char* zone;
    int minutes_ahead_of_utc;
  };
  const Case cases[] = {
      {"UTC-9", 9 * 60}, {"JST-9", 9 * 60}, {"UTC+5", -5 * 60}, {"NPT-5:45", 5 * 60 + 45}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const double utc = local_minutes();
    double zoned = 0;
    {
      const ProcessTimeZone zone{std::string(c.zone)};
      EXPECT_EQ(process_zone(), Zone(c.zone));
      zoned = local_minutes();
    }
    EXPECT_EQ(std::lround(zoned - utc), c.minutes_ahead_of_utc);
    EXPECT_EQ(process_zone(), Zone("UTC0"));
    EXPECT_EQ(std::lround(local_minutes() - utc), 0) << "the process's own zone did not come back";
  }
}

// No zone is TZ unset, the C library's default, and an unset TZ is unset again afterwards.
TEST_F(ProcessTimeZoneTest, NoZoneLeavesTzUnsetAndAnUnsetTzComesBackUnset) {
  {
    const ProcessTimeZone zone{std::nullopt};
    EXPECT_EQ(process_zone(), std::nullopt);
  }
  EXPECT_EQ(process_zone(), Zone("UTC0"));
  set_process_zone(std::nullopt);
  const double unset = local_minutes();
  {
    const ProcessTimeZone zone{std::string("UTC-9")};
    EXPECT_EQ(process_zone(), Zone("UTC-9"));
  }
  EXPECT_EQ(process_zone(), std::nullopt);
  EXPECT_EQ(std::lround(local_minutes() - unset), 0);
}

}  // namespace
}  // namespace host::window_desk
