// Every complete frame a role received, exactly as received, with its command name. Thread-safe;
// shared by the links of one emulator, so frames from the pseudo-terminal and the exchange files
// land in one list in arrival order.
#pragma once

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

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> frames_;
  std::vector<std::string> commands_;
};

}  // namespace emulator
