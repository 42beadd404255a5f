// The classic role (the two classic printer models): STX ESC "$" frames in, the classic model's
// replies (or the scripted faults) out, at 9600 8N1.
#pragma once

#include <string>

#include "emulator/ClassicFrame.h"
#include "emulator/ClassicPrinter.h"
#include "emulator/Role.h"

namespace emulator {

class ClassicRole : public RoleHandler {
 public:
  // Gives the model the classic tables it lacks.
  explicit ClassicRole(RoleContext context);

  void Receive(std::string_view bytes, ReplySink& sink) override;
  void Reset() override { reader_.Reset(); }

  // The model's reply to one command text. Takes the model lock.
  std::string ReplyTo(const std::string& text);

 private:
  void Serve(const std::string& frame, ReplySink& sink);
  void Play(const Fault& fault, const std::string& text, ReplySink& sink);

  RoleContext context_;
  ClassicFrameReader reader_;
  ClassicPrinter printer_;
};

}  // namespace emulator
