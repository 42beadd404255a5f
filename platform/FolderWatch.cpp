#include "platform/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Clock.h"

namespace platform {

namespace {

constexpr std::chrono::milliseconds kLongestPause{20};

}  // namespace

FolderWatch::FolderWatch(const std::string& folder) {
  fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd_ < 0) return;
  if (inotify_add_watch(fd_, folder.c_str(),
                        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    close(fd_);
    fd_ = -1;
  }
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Wait(std::chrono::milliseconds most) {
  most = std::max(most, std::chrono::milliseconds(0));
  if (fd_ < 0) {
    CurrentClock().SleepFor(std::min(pause_, most));
    pause_ = std::min(pause_ * 2, kLongestPause);
    return false;
  }
  if (!CurrentClock().WaitReadable(fd_, most)) return false;
  alignas(inotify_event) char events[4096];
  while (read(fd_, events, sizeof events) > 0) {
  }
  return true;
}

}  // namespace platform
