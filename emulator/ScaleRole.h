// The scale role: a weighing scale on a serial line (the library sends 8N1 at the speed the caller
// chose; the pseudo-terminal ignores it). Each ENQ (5) is answered with STX, the weight or the
// mark of the model's scale state, and ETX; every other byte is ignored.
#pragma once

#include <string>

#include "emulator/Role.h"

namespace emulator {

class ScaleRole : public RoleHandler {
 public:
  explicit ScaleRole(RoleContext context) : context_(context) {}

  // Records each ENQ as a frame (the one byte, command "ENQ") and answers it, or plays its fault.
  void Receive(std::string_view bytes, ReplySink& sink) override;
  void Reset() override {}

  // STX + the weight ("kk.ggg", at least two digits of kilograms) or the state's mark + ETX.
  // Takes the model lock.
  std::string Answer();

 private:
  void Play(const Fault& fault, ReplySink& sink);

  RoleContext context_;
};

}  // namespace emulator
