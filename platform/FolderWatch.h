// Waiting for files to appear or change in one folder without polling it in a tight loop.
#pragma once

#include <chrono>
#include <string>

namespace platform {

// Watches a folder (a path on this system) for files created, written, closed after writing or
// moved in. Where the file system gives no events (inotify unavailable, or a network folder whose
// changes come from another machine), a wait still ends after the time it was given, so a waiter
// that checks the folder after every wait misses nothing; it only learns of changes later.
// Reliable() tells the two apart, so a waiter can wait on events alone where they come.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Blocks for at most `most` (through the clock seam): until an event when the folder is
  // watched, else for a pause that grows from 1 ms to 20 ms over consecutive waits. True when
  // events arrived (their names are not kept: the waiter looks again).
  bool Wait(std::chrono::milliseconds most);
  // True when every change made on this machine to a local folder wakes Wait: the folder is
  // watched and lies on no network file system (whose changes from elsewhere raise no event).
  bool Reliable() const { return reliable_; }

 private:
  int fd_ = -1;
  bool reliable_ = false;
  std::chrono::milliseconds pause_{1};
};

}  // namespace platform
