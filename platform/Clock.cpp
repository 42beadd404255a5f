/*
 * Supplies time, sleeping and waiting on a descriptor through one replaceable clock. CurrentClock
 * returns the installed clock, or a single system clock when there is none; SetClock swaps the
 * pointer without taking ownership. ToLocalTime splits an instant into local date and time parts.
 */
#include "platform/Clock.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

namespace platform {

std::chrono::steady_clock::time_point Clock::Now() const {
  return std::chrono::steady_clock::now();
}

std::chrono::system_clock::time_point Clock::WallNow() const {
  return std::chrono::system_clock::now();
}

void Clock::SleepFor(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

namespace {

Clock& SystemClock() {
  static Clock clock;
  return clock;
}

}  // namespace

bool Clock::WaitReadable(int fd, std::chrono::milliseconds duration) {
  // Any clock object other than the built-in one, even a plain Clock, takes this path and never
  // touches fd.
  if (this != &SystemClock()) {
    SleepFor(duration);
    return false;
  }
  pollfd wait{fd, POLLIN, 0};
  int ready;
  do {
    // poll waits without limit on a negative time-out, so a deadline already passed becomes 0, a
    // single look.
    ready = poll(&wait, 1,
                 static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, duration.count())));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

namespace {

std::atomic<Clock*> installed{nullptr};

}  // namespace

Clock& CurrentClock() {
  // Loaded once, so the test and the use see the same pointer even if SetClock runs in between.
  Clock* clock = installed.load();
  return clock ? *clock : SystemClock();
}

void SetClock(Clock* clock) {
  installed.store(clock);
}

LocalTime ToLocalTime(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  // floor rather than truncation keeps the milliseconds between 0 and 999 before 1970 too: -0.25 s
  // becomes second -1 and 750 ms.
  auto second = floor<seconds>(instant);
  std::time_t stamp = system_clock::to_time_t(second);
  std::tm parts{};
  localtime_r(&stamp, &parts);
  int millisecond = static_cast<int>(duration_cast<milliseconds>(instant - second).count());
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     millisecond};
}

}  // namespace platform
