// Every complete frame a role received, exactly as received, with its command name. Thread-safe;
// shared by the links of one emulator, so frames from the pseudo-terminal and the exchange files
// land in one list in arrival order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace emulator {

class FrameRecorder {
 public:
  void Record(std::string frame, std::string command);
  std::vector<std::string> Frames() const;
  std::vector<std::string> Commands() const;
  void Clear();
  // True once at least count frames are held; false when limit passes first.
  bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::vector<std::string> frames_;
  std::vector<std::string> commands_;
};

}  // namespace emulator
