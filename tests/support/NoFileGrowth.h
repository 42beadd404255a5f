// A write failure injected into this process: while an object lives no file may grow past `bytes`
// (0 by default, and the signal that limit raises is ignored), so a write of data beyond it fails
// with EFBIG while files can still be created, renamed and removed. The limit and the signal's
// handling are restored when the object ends, so the process's own output is never cut.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class NoFileGrowth {
 public:
  explicit NoFileGrowth(rlim_t bytes = 0) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~NoFileGrowth() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previous_);
  }
  NoFileGrowth(const NoFileGrowth&) = delete;
  NoFileGrowth& operator=(const NoFileGrowth&) = delete;

 private:
  rlimit before_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace testing_support
