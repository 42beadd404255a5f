/*
 * Waits for changes in one folder through inotify, or by timed pauses where no watch could be set.
 * The constructor settles which: fd_ stays -1 when setup fails, and Wait chooses its path by that
 * alone. Reliable_ turns true only after the watch is in place and the folder proves local.
 */
#include "platform/FolderWatch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "platform/Clock.h"

namespace platform {

namespace {

constexpr std::chrono::milliseconds kLongestPause{20};

// File systems whose files may change on another machine, out of inotify's sight: NFS, SMB,
// CIFS, SMB2, FUSE (sshfs and the like), Coda, AFS, 9P, Ceph.
bool OnNetwork(const std::string& folder) {
  static constexpr unsigned long kNetwork[] = {0x6969,     0x517B,     0xFF534D42,
                                               0xFE534D42, 0x65735546, 0x73757245,
                                               0x5346414F, 0x01021997, 0x00C36400};
  struct statfs info;
  // A folder that cannot be examined counts as a network one, so Reliable() never promises too
  // much.
  if (statfs(folder.c_str(), &info) != 0) return true;
  const auto type = static_cast<unsigned long>(info.f_type);
  return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

}  // namespace

FolderWatch::FolderWatch(const std::string& folder) {
  fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd_ < 0) return;
  if (inotify_add_watch(fd_, folder.c_str(),
                        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  reliable_ = !OnNetwork(folder);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Wait(std::chrono::milliseconds most) {
  most = std::max(most, std::chrono::milliseconds(0));
  if (fd_ < 0) {
    // Consecutive pauses run 1, 2, 4, 8, 16, then 20 ms, each cut to `most`; nothing resets the
    // growth.
    CurrentClock().SleepFor(std::min(pause_, most));
    pause_ = std::min(pause_ * 2, kLongestPause);
    return false;
  }
  if (!CurrentClock().WaitReadable(fd_, most)) return false;
  alignas(inotify_event) char events[4096];
  // Drains the queue, since leftover events would end the next Wait at once; the non-blocking
  // descriptor ends the loop when it is empty.
  while (read(fd_, events, sizeof events) > 0) {
  }
  return true;
}

}  // namespace platform
