// The Kiro role: a receipt printer on the serial line (the library sends 8N1 at [Sistema] BAUD;
// the pseudo-terminal ignores the speed). Bytes are printed, not answered, except the real-time
// status requests DLE EOT 1 (drawer) and DLE EOT 4 (paper roll), answered with one status byte.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/Role.h"

namespace emulator {

class KiroRole : public RoleHandler {
 public:
  explicit KiroRole(RoleContext context) : context_(context) {}

  // Every byte goes to the model's receiptBytes; each status request is also recorded as a frame
  // (the three bytes, command "DLE EOT 1" or "DLE EOT 4") and answered, or its fault played.
  void Receive(std::string_view bytes, ReplySink& sink) override;
  void Reset() override { pending_.clear(); }

  // The answer to DLE EOT n from the model's indicators: always 0x12; n = 1 adds 0x04 while
  // SensorGaveta is on; n = 4 adds 0x0C while SensorPoucoPapel is on and 0x60 while SemPapel is.
  // Takes the model lock.
  std::string StatusByte(char n);

 private:
  void Serve(char n, ReplySink& sink);
  void Play(const Fault& fault, char n, ReplySink& sink);

  RoleContext context_;
  std::string pending_;  // the start of a status request cut between two reads
};

}  // namespace emulator
