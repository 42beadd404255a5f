// Every complete frame a role received, exactly as received, with its command name. Thread-safe;
// shared by the links of one emulator, so frames from the pseudo-terminal and the exchange files
// land in one list in arrival order. Only the latest kKeptFrames are held, so a long run does not
// grow without end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace emulator {

class FrameRecorder {
 public:
  static constexpr std::size_t kKeptFrames = 10000;

  void Record(std::string frame, std::string command);
  // The frames held, oldest first.
  std::vector<std::string> Frames() const;
  std::vector<std::string> Commands() const;
  // Forgets the frames held and the count since the last clear.
  void Clear();
  // True once at least count frames were recorded since the last clear; false when limit passes
  // first.
  bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const;
  // Called with every frame recorded from now on (nullptr: none), in arrival order under the
  // recorder's lock: it must not call back into the recorder.
  void OnRecord(std::function<void(const std::string& frame)> observer);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::deque<std::string> frames_;
  std::deque<std::string> commands_;
  std::size_t count_ = 0;
  std::shared_ptr<const std::function<void(const std::string&)>> observer_;
};

}  // namespace emulator
