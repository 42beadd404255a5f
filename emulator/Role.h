// A role is the printer's side of one link protocol (Corbex, classic, Kiro, scale): bytes from the
// host in, replies out. Each role is a class in a file of its own implementing RoleHandler; every
// role of an emulator shares the model, the frame recorder and the fault script (RoleContext).
// A new role: implement RoleHandler and add its row to MakeRole (RoleFactory.cpp).
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>

#include "emulator/Emulator.h"
#include "emulator/FaultScript.h"
#include "emulator/FrameRecorder.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// Where a role's replies go: the pseudo-terminal's master side, or the reply file of the exchange
// files.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Waits before the next write; false (at once) when the emulator is stopping.
  virtual bool Pause(std::chrono::milliseconds duration) = 0;
};

// What the roles of one emulator share. The model is read and changed only under modelMutex, and
// never while writing or pausing.
struct RoleContext {
  PrinterModel& model;
  std::mutex& modelMutex;
  FrameRecorder& recorder;
  FaultScript& faults;
};

class RoleHandler {
 public:
  virtual ~RoleHandler() = default;
  // Takes bytes from the host, in whatever pieces they arrived. For each frame they complete:
  // record it, count it in the fault script and write the fault's or the model's reply to sink.
  virtual void Receive(std::string_view bytes, ReplySink& sink) = 0;
  // Forgets a partly received frame.
  virtual void Reset() = 0;
};

// A new handler of the given role (one per link: each keeps its own partial frame); nullptr for a
// role not built yet.
std::unique_ptr<RoleHandler> MakeRole(Emulator::Role role, RoleContext context);

}  // namespace emulator
