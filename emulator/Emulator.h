// The virtual printer used by tests and by sarvo-emulator: a model of the printer served on the
// master side of a pseudo-terminal (the library opens the slave side through $SARVO_DEV_DIR/COMn),
// or through the Corbex exchange files.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/PrinterModel.h"

namespace emulator {

// A fault played instead of (or around) the model's normal reply to one command.
struct Fault {
  enum class Kind {
    ErrorReply,      // reply with code and the two quoted texts
    NonNumericCode,  // reply whose code is not a number (code text as given)
    Silence,         // no reply at all
    Delay,           // normal reply after delay
    Pieces,          // normal reply written in pieces of the given sizes, pausing between them
    Garbage,         // the given bytes instead of a reply
  };
  Kind kind = Kind::ErrorReply;
  std::string code;                // ErrorReply / NonNumericCode
  std::string text1, text2;        // ErrorReply: the two quoted texts
  std::chrono::milliseconds delay{0};
  std::vector<std::size_t> pieces;  // Pieces: sizes of all but the last piece
  std::string bytes;               // Garbage
};

// One served printer. Starts serving on construction; stops on destruction. Thread-safe.
class Emulator {
 public:
  enum class Role { Corbex, Classic, Kiro, Scale };

  explicit Emulator(Role role = Role::Corbex);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Path of the pseudo-terminal's slave side, for $SARVO_DEV_DIR/COMn.
  std::string DevicePath() const;

  // Serves the Corbex exchange files in folder (COMANDO.TXT in, STATUS.TXT out) instead of, or
  // besides, the pseudo-terminal.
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
  void ClearReceived();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emulator
