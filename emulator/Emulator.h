// The virtual printer used by tests and by sarvo-emulator: a model of the printer served on the
// master side of a pseudo-terminal (the library opens the slave side through $SARVO_DEV_DIR/COMn),
// or through the Corbex exchange files. README.md beside this file gives the reply shapes and the
// error codes the model uses.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/FaultScript.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// One served printer. Starts serving on construction; stops on destruction. Thread-safe.
class Emulator {
 public:
  enum class Role { Corbex, Classic, Kiro, Scale };

  // Throws std::invalid_argument for a role not built yet, std::system_error when no
  // pseudo-terminal can be had.
  explicit Emulator(Role role = Role::Corbex);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Path of the pseudo-terminal's slave side, for $SARVO_DEV_DIR/COMn.
  std::string DevicePath() const;

  // Serves the Corbex exchange files in folder (COMANDO.TXT in, STATUS.TXT out) besides the
  // pseudo-terminal. The folder may be created later; it is not created here.
  void ServeExchangeFiles(const std::string& folder);

  // The model, for setting up state and reading it back. Lock it while touching it.
  PrinterModel& Model();
  std::unique_lock<std::mutex> Lock();

  // Plays fault for the occurrence-th (1-based; 0 = every) frame of command from now on.
  void AddFault(std::string_view command, int occurrence, Fault fault);
  void ClearFaults();

  // Every complete frame received, exactly as received (Corbex: "{...}"; classic: STX..ETX).
  std::vector<std::string> ReceivedFrames() const;
  // The command names of the frames received, in order.
  std::vector<std::string> ReceivedCommands() const;
  // Waits until at least count frames have been received: for a host that sent without waiting
  // for a reply. False when limit passes first.
  bool WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const;
  void ClearReceived();

  // Called from now on with every frame received on any link (in = true, the whole frame) and
  // every piece of reply written to the pseudo-terminal (in = false), in the order they happen;
  // nullptr stops it. Must be thread-safe and must not call back into the emulator.
  using FrameLog = std::function<void(bool in, std::string_view bytes)>;
  void LogFrames(FrameLog log);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emulator
