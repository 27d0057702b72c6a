// The emulated real-time clock. It stands still at a given start, runs from a given start at real
// speed, or shows the host's local time; clock events (advance, set) move it in every case.
//
// Time is kept as milliseconds of local civil time since 1970-01-01 00:00, so DOS's date, time
// and hundredths all come from one reading. It never leaves the years 1 to 9999, those a
// calendar of four-digit years shows: a move beyond stops at the first or last second.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/devices/civil_time.h"

namespace platform {

constexpr int kFirstClockYear = 1;
constexpr int kLastClockYear = 9999;
// The seconds from the first moment of the clock's years to the last.
int64_t clock_span_seconds();

struct ClockReading {
  CivilTime time;
  int hundredths = 0;
};

class Clock {
 public:
  // Where real time comes from; tests put fakes here.
  struct Sources {
    std::function<int64_t()> steady_milliseconds;  // any monotonic count
    std::function<int64_t()> local_milliseconds;   // the host's local civil time
  };
  static Sources host_sources();

  Clock(std::optional<CivilTime> start, bool stands_still, Sources sources = host_sources());

  ClockReading read() const;
  CivilTime now() const { return read().time; }
  void advance(int64_t seconds);
  // From then on the clock runs (or stands) from t, also when it showed the host's time before.
  void set(const CivilTime& t);

 private:
  int64_t milliseconds() const;

  Sources sources_;
  bool stands_still_;
  std::optional<int64_t> base_;  // nothing: the host's local time
  int64_t base_steady_ = 0;      // steady count when base_ was set
  int64_t offset_ = 0;           // moved by advance() while showing the host's time
};

}  // namespace platform
