// The Corbex role: frames in, the model's replies (or the scripted faults) out.
#pragma once

#include <optional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexFrame.h"
#include "emulator/Role.h"

namespace emulator {

class CorbexRole : public RoleHandler {
 public:
  explicit CorbexRole(RoleContext context) : context_(context) {}

  void Receive(std::string_view bytes, ReplySink& sink) override;
  void Reset() override { reader_.Reset(); }

  // The model's reply to one parsed frame (unknown command, malformed parameters, or the
  // command's handler). Takes the model lock.
  CorbexReply Answer(const CorbexFrame& frame);

 private:
  void Serve(const std::string& frameText, ReplySink& sink);
  void Play(const Fault& fault, const CorbexFrame& frame, ReplySink& sink);
  std::string ReplyTo(const CorbexFrame& frame);

  RoleContext context_;
  CorbexFrameReader reader_;
};

}  // namespace emulator
