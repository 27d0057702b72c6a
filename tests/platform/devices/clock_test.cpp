/*
 * These tests run the clock on time sources they control, so that no test but the last depends on
 * the machine's time. They cover its three ways of running: standing still, running from a given
 * start on the steady source, and following the host's local time. In each, advance() shifts the
 * time shown and set() replaces it. Whatever is done to it, the time stays within the years 1 to
 * 9999.
 */
#include "platform/devices/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

const CivilTime start{1991, 5, 6, 10, 0, 0};

// Real time under the test's control.
struct FakeTime {
  // Both sources count milliseconds. The steady one starts away from zero, so a clock that used
  // the raw value instead of the time since its start would be 5 seconds off.
  int64_t steady = 5000;
  int64_t local = seconds_from_civil({2024, 12, 31, 23, 59, 58}) * 1000 + 250;
  Clock::Sources sources() {
    // The functions point back at this object, so it must outlive the clock and stay where it is;
    // the tests declare it first.
    return {[this] { return steady; }, [this] { return local; }};
  }
};

TEST(Clock, StandingStillMovesOnlyByClockEvents) {
  FakeTime real;
  Clock clock(start, true, real.sources());
  // An hour of real time passes and must not show.
  real.steady += 3'600'000;
  EXPECT_EQ(clock.now(), start);
  EXPECT_EQ(clock.read().hundredths, 0);
  clock.advance(61);
  EXPECT_EQ(clock.now(), (CivilTime{1991, 5, 6, 10, 1, 1}));
  // 10:01:01 plus 14 hours runs over midnight into the next day.
  clock.advance(14 * 3600);
  EXPECT_EQ(clock.now(), (CivilTime{1991, 5, 7, 0, 1, 1}));
  clock.set({1999, 12, 31, 23, 59, 59});
  real.steady += 10'000;
  EXPECT_EQ(clock.now(), (CivilTime{1999, 12, 31, 23, 59, 59}));
}

// The clock keeps to the years 1 to 9999, however far and however often it is moved.
TEST(Clock, StaysWithinTheYearsItCanShow) {
  const CivilTime last{9999, 12, 31, 23, 59, 59};
  // The seconds from the first moment of year 1 to the last of 9999: 3652058 days of 86400, plus
  // 86399.
  EXPECT_EQ(clock_span_seconds(), 315'537'897'599);
  for (bool stands_still : {true, false}) {
    SCOPED_TRACE(stands_still ? "standing" : "running");
    FakeTime real;
    Clock clock(CivilTime{9999, 12, 31, 23, 59, 0}, stands_still, real.sources());
    // Only 59 seconds are left before the end, so the clock stops there.
    clock.advance(120);
    EXPECT_EQ(clock.now(), last);
    real.steady += 3'600'000;
    EXPECT_EQ(clock.now(), last);
    // Repeating the largest step would overflow a clock that simply added up its offsets.
    for (int i = 0; i < 4; ++i) clock.advance(INT64_MAX);
    EXPECT_EQ(clock.now(), last);
    clock.advance(-clock_span_seconds());
    EXPECT_EQ(clock.now().year, 1);
    // INT64_MIN has no positive counterpart, so code that negates the step to get its size would
    // overflow here.
    clock.advance(INT64_MIN);
    EXPECT_EQ(clock.now(), (CivilTime{1, 1, 1, stands_still ? 0 : 1, 0, 0}));  // an hour ran
  }
  FakeTime real;
  // The same limits hold for a clock that follows the host's time and has no start of its own.
  Clock host_time(std::nullopt, false, real.sources());
  for (int i = 0; i < 4; ++i) host_time.advance(INT64_MAX);
  EXPECT_EQ(host_time.now(), last);
  for (int i = 0; i < 2; ++i) host_time.advance(INT64_MIN);
  EXPECT_EQ(host_time.now().year, 1);
}

TEST(Clock, RunsFromItsStartAtRealSpeed) {
  FakeTime real;
  Clock clock(start, false, real.sources());
  EXPECT_EQ(clock.now(), start);
  // 1.99 seconds shows as second 1 with 99 hundredths: the parts are cut off, not rounded.
  real.steady += 1'990;
  EXPECT_EQ(clock.now(), (CivilTime{1991, 5, 6, 10, 0, 1}));
  EXPECT_EQ(clock.read().hundredths, 99);
  clock.advance(60);
  EXPECT_EQ(clock.now(), (CivilTime{1991, 5, 6, 10, 1, 1}));
  clock.set({2000, 1, 1, 0, 0, 0});
  // Time that ran before set() no longer counts; with the earlier 1.99 seconds added, this would
  // show second 3.
  real.steady += 2'000;
  EXPECT_EQ(clock.now(), (CivilTime{2000, 1, 1, 0, 0, 2}));
}

TEST(Clock, WithoutAStartShowsTheHostsLocalTime) {
  FakeTime real;
  Clock clock(std::nullopt, false, real.sources());
  EXPECT_EQ(clock.now(), (CivilTime{2024, 12, 31, 23, 59, 58}));
  // The 250 milliseconds of the local source are 25 hundredths.
  EXPECT_EQ(clock.read().hundredths, 25);
  real.local += 2'000;
  EXPECT_EQ(clock.now(), (CivilTime{2025, 1, 1, 0, 0, 0}));
  clock.advance(3600);
  EXPECT_EQ(clock.now(), (CivilTime{2025, 1, 1, 1, 0, 0}));
  // Setting the time detaches the clock from the local source. That source then jumps by 1000
  // seconds and the steady one moves by 1, and only the 1 shows.
  clock.set(start);
  real.local += 1'000'000;
  real.steady += 1'000;
  EXPECT_EQ(clock.now(), (CivilTime{1991, 5, 6, 10, 0, 1}));
}

TEST(Clock, TheHostSourcesGiveAPlausibleTime) {
  Clock clock(std::nullopt, false);
  EXPECT_GE(clock.now().year, 2020);
  // Two readings may be equal, as they can fall in the same millisecond; the source only must not
  // go back.
  const int64_t a = Clock::host_sources().steady_milliseconds();
  EXPECT_LE(a, Clock::host_sources().steady_milliseconds());
}

}  // namespace
}  // namespace platform
