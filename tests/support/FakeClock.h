// A clock where time moves only when someone sleeps: waits through the clock seam (CTS, the
// exchange files, pauses before a cut) end at once, and Elapsed() shows how long they asked for.
// Installed for as long as it lives.
#pragma once

#include <atomic>
#include <chrono>

#include "platform/Clock.h"

namespace testing_support {

class FakeClock : public platform::Clock {
 public:
  FakeClock() { platform::SetClock(this); }
  ~FakeClock() override { platform::SetClock(nullptr); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::chrono::steady_clock::time_point Now() const override { return start_ + Elapsed(); }
  std::chrono::system_clock::time_point WallNow() const override { return wall_ + Elapsed(); }
  void SleepFor(std::chrono::milliseconds duration) override { elapsed_ += duration.count(); }
  // The computer's date and time from now on (sleeps still move it on).
  void SetWallNow(std::chrono::system_clock::time_point now) { wall_ = now - Elapsed(); }
  // The sum of every sleep since the clock was made.
  std::chrono::milliseconds Elapsed() const { return std::chrono::milliseconds(elapsed_.load()); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::system_clock::time_point wall_ = std::chrono::system_clock::now();
  std::atomic<long long> elapsed_{0};
};

}  // namespace testing_support
