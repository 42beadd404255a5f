// The clock and sleep seam. Library code that waits or stamps times goes through CurrentClock(), so
// tests can replace it; real waits on a device use poll() with a deadline from this clock.
#pragma once

#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time for time-outs.
  virtual std::chrono::steady_clock::time_point Now() const;
  // Wall-clock time for dates and times written to files and logs.
  virtual std::chrono::system_clock::time_point WallNow() const;
  // Blocks the calling thread (a fake clock advances instead).
  virtual void SleepFor(std::chrono::milliseconds duration);
  // Blocks until the descriptor is readable or the duration has passed; true when readable. The
  // system clock polls the descriptor; any other clock (a test's) sleeps the duration through its
  // own SleepFor and reports nothing readable, so a fake clock needs nothing more.
  virtual bool WaitReadable(int fd, std::chrono::milliseconds duration);
};

// The clock in use; the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock). The clock must outlive its use.
void SetClock(Clock* clock);

// Local broken-down time of a wall-clock instant.
struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
};
LocalTime ToLocalTime(std::chrono::system_clock::time_point instant);

}  // namespace platform
