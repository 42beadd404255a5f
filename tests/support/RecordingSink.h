// A reply sink for driving a role without a device: keeps every write and every pause, and never
// waits (each pause returns at once, as if the time had passed).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Role.h"

namespace testing_support {

class RecordingSink : public emulator::ReplySink {
 public:
  void Write(std::string_view bytes) override { writes.emplace_back(bytes); }
  bool Pause(std::chrono::milliseconds duration) override {
    pauses.push_back(duration);
    return true;
  }
  // Everything written, in order.
  std::string Joined() const {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
  }

  std::vector<std::string> writes;
  std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace testing_support
