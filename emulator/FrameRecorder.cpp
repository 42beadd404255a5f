#include "emulator/FrameRecorder.h"

namespace emulator {

void FrameRecorder::Record(std::string frame, std::string command) {
  std::lock_guard lock(mutex_);
  frames_.push_back(std::move(frame));
  commands_.push_back(std::move(command));
  recorded_.notify_all();
}

std::vector<std::string> FrameRecorder::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<std::string> FrameRecorder::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void FrameRecorder::Clear() {
  std::lock_guard lock(mutex_);
  frames_.clear();
  commands_.clear();
}

bool FrameRecorder::WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return recorded_.wait_for(lock, limit, [&] { return frames_.size() >= count; });
}

}  // namespace emulator
