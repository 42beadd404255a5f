/*
 * Keeps received frames and their command names in two deques that grow and shrink together under
 * one mutex, and wakes waiting threads after each addition.
 */
#include "emulator/FrameRecorder.h"

#include <memory>

namespace emulator {

void FrameRecorder::Record(std::string frame, std::string command) {
  std::shared_ptr<const std::function<void(const std::string&)>> observer;
  {
    std::lock_guard lock(mutex_);
    observer = observer_;
    // Called before the move below empties frame.
    if (observer) (*observer)(frame);
    frames_.push_back(std::move(frame));
    commands_.push_back(std::move(command));
    // Both deques drop their oldest entry, so equal indexes still belong together. count_ is not
    // reduced, so a wait for more than kKeptFrames can succeed.
    if (frames_.size() > kKeptFrames) {
      frames_.pop_front();
      commands_.pop_front();
    }
    ++count_;
  }
  recorded_.notify_all();
}

std::vector<std::string> FrameRecorder::Frames() const {
  std::lock_guard lock(mutex_);
  return {frames_.begin(), frames_.end()};
}

std::vector<std::string> FrameRecorder::Commands() const {
  std::lock_guard lock(mutex_);
  return {commands_.begin(), commands_.end()};
}

void FrameRecorder::Clear() {
  std::lock_guard lock(mutex_);
  frames_.clear();
  commands_.clear();
  count_ = 0;
}

bool FrameRecorder::WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The predicate is tested before sleeping, so a count already reached returns at once.
  return recorded_.wait_for(lock, limit, [&] { return count_ >= count; });
}

void FrameRecorder::OnRecord(std::function<void(const std::string& frame)> observer) {
  std::lock_guard lock(mutex_);
  observer_ =
      observer
          ? std::make_shared<const std::function<void(const std::string&)>>(std::move(observer))
          : nullptr;
}

}  // namespace emulator
