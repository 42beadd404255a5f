// The clock seam and local broken-down time.
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

// Puts a settable clock in the place of the system clock to check the switch there and back, and
// compares broken-down local times with a table of zones and instants. The fake clock's two times
// are public fields, so a test knows exactly what the installed clock must answer.
class FixedClock : public platform::Clock {
 public:
  steady_clock::time_point Now() const override { return now; }
  system_clock::time_point WallNow() const override { return wall; }
  // Sleeping returns at once and moves only the steady time; the wall time stays where it is.
  void SleepFor(milliseconds duration) override { now += duration; }
  steady_clock::time_point now{hours(1)};
  system_clock::time_point wall{sys_days{2024y / 2 / 29}};
};

TEST(ClockTest, InstalledClockReplacesTheSystemClockUntilRemoved) {
  FixedClock fake;
  platform::SetClock(&fake);
  platform::CurrentClock().SleepFor(seconds(30));
  EXPECT_EQ(platform::CurrentClock().Now(), steady_clock::time_point(hours(1) + seconds(30)));
  EXPECT_EQ(platform::CurrentClock().WallNow(), fake.wall);
  // The fake is a local object installed by its address, so it must be taken out before the test
  // returns.
  platform::SetClock(nullptr);
  EXPECT_NE(platform::CurrentClock().WallNow(), fake.wall);
  EXPECT_NE(&platform::CurrentClock(), &fake);
}

TEST(ClockTest, ToLocalTimeUsesTheTimeZoneAndKeepsMilliseconds) {
  // In "<-03>3" the 3 counts hours west of UTC, so 02:00 on 1 March becomes 23:00 on 29 February.
  // The last instant lies 250 ms before the epoch and must round down, to second 59 and 750 ms.
  const struct {
    const char* zone;
    system_clock::time_point instant;
    platform::LocalTime expected;
  } cases[] = {
      {"UTC0",
       sys_days{2024y / 2 / 29} + 23h + 59min + 58s + 123ms,
       {2024, 2, 29, 23, 59, 58, 123}},
      {"<-03>3", sys_days{2024y / 3 / 1} + 2h + 500ms, {2024, 2, 29, 23, 0, 0, 500}},
      {"UTC0", sys_days{1970y / 1 / 1} - 250ms, {1969, 12, 31, 23, 59, 59, 750}},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library take up the zone just set.
    tzset();
    platform::LocalTime t = platform::ToLocalTime(c.instant);
    EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::array{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                          c.expected.minute, c.expected.second, c.expected.millisecond}))
        << c.zone;
  }
}

}  // namespace
