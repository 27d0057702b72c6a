/*
 * Produces the emulated time from one of two bases. Without a base it is the host's local time
 * plus an offset; with one it is that base, plus the steady time elapsed since it was set unless
 * the clock stands still. Setting a time creates the base for good, and advancing moves whichever
 * of the two is in use. Readings are clamped to the clock's years.
 */
#include "platform/devices/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

int64_t host_steady_milliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t host_local_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const CivilTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
  // The local calendar fields are counted as they stand, without a time zone, so
  // civil_from_seconds gives the same fields back.
  return seconds_from_civil(t) * 1000 + now.tv_nsec / 1000000;
}

int64_t first_millisecond() {
  return seconds_from_civil({kFirstClockYear, 1, 1, 0, 0, 0}) * 1000;
}

int64_t last_millisecond() {
  return seconds_from_civil({kLastClockYear, 12, 31, 23, 59, 59}) * 1000 + 999;
}

int64_t within_years(int64_t ms) {
  return std::clamp(ms, first_millisecond(), last_millisecond());
}

// ms moved on by `seconds`, within the clock's years; no step can overflow.
int64_t moved(int64_t ms, int64_t seconds) {
  // One second over the span, so that a step from the first millisecond still reaches the last,
  // 999 ms into its second.
  const int64_t span = clock_span_seconds() + 1;
  return within_years(within_years(ms) + std::clamp(seconds, -span, span) * 1000);
}

}  // namespace

int64_t clock_span_seconds() {
  return (last_millisecond() - first_millisecond()) / 1000;
}

Clock::Sources Clock::host_sources() {
  return {host_steady_milliseconds, host_local_milliseconds};
}

Clock::Clock(std::optional<CivilTime> start, bool stands_still, Sources sources)
    : sources_(std::move(sources)), stands_still_(stands_still) {
  if (start) set(*start);
}

ClockReading Clock::read() const {
  const int64_t ms = within_years(milliseconds());
  const int64_t seconds = floor_div(ms, 1000);
  // Floored seconds leave 0 to 999 ms, so -1 ms reads as 23:59:59 and 99 hundredths.
  return {civil_from_seconds(seconds), static_cast<int>((ms - seconds * 1000) / 10)};
}

void Clock::advance(int64_t seconds) {
  if (base_) {
    *base_ = moved(*base_, seconds);
  } else {
    // The host's time moves by itself: the offset is kept within the span, and the reading
    // within the years.
    const int64_t span = clock_span_seconds() + 1;
    offset_ =
        std::clamp(offset_ + std::clamp(seconds, -span, span) * 1000, -span * 1000, span * 1000);
  }
}

void Clock::set(const CivilTime& t) {
  base_ = seconds_from_civil(t) * 1000;
  // Taken together with base_, as milliseconds() counts the time elapsed from here.
  base_steady_ = sources_.steady_milliseconds();
}

int64_t Clock::milliseconds() const {
  if (!base_) return sources_.local_milliseconds() + offset_;
  if (stands_still_) return *base_;
  return *base_ + sources_.steady_milliseconds() - base_steady_;
}

}  // namespace platform
