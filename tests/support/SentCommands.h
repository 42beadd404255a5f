// What the library sent an emulated Corbex printer, in the form the tests compare.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulator/CorbexFrame.h"
#include "emulator/Emulator.h"

namespace testing_support {

// The frames printer received since the last call, as "command;parameters" (a frame that does not
// parse as it came), and forgets them.
inline std::vector<std::string> TakeSentCommands(emulator::Emulator& printer) {
  std::vector<std::string> sent;
  for (const std::string& frame : printer.ReceivedFrames()) {
    std::optional<emulator::CorbexFrame> parsed = emulator::ParseCorbexFrame(frame);
    sent.push_back(parsed ? parsed->command + ";" + parsed->parameters : frame);
  }
  printer.ClearReceived();
  return sent;
}

}  // namespace testing_support
