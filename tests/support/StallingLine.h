// A serial line that stalls in the middle of a frame: the device side of a pseudo-terminal linked
// as a COM port takes the first bytes of the library's frame, answers at once with a reply of its
// own and then reads nothing more, so a frame larger than the line's buffer cannot go out whole
// while a reply already waits for the library. An exchange that took that reply would have let a
// short write pass.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "support/HostFolder.h"

namespace testing_support {

class StallingLine {
 public:
  StallingLine(const HostFolder& folder, const std::string& port, std::string reply) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    const std::string slave = ptsname(master_);
    // Held open so the master never sees a hang-up between the library's opens.
    keeper_ = open(slave.c_str(), O_RDWR | O_NOCTTY);
    folder.LinkPort(port, slave);
    worker_ = std::thread([this, reply = std::move(reply)] {
      pollfd entry{master_, POLLIN, 0};
      if (poll(&entry, 1, 15000) <= 0) return;
      char first[256];
      received_ = read(master_, first, sizeof first) > 0;
      EXPECT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    });
  }
  ~StallingLine() {
    if (worker_.joinable()) worker_.join();
    close(keeper_);
    close(master_);
  }
  StallingLine(const StallingLine&) = delete;
  StallingLine& operator=(const StallingLine&) = delete;

  // Whether the frame had begun to arrive (after the exchange).
  bool FrameBegan() {
    if (worker_.joinable()) worker_.join();
    return received_;
  }

 private:
  int master_ = -1;
  int keeper_ = -1;
  bool received_ = false;
  std::thread worker_;
};

}  // namespace testing_support
