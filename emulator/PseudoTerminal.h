// A pseudo-terminal for one emulated printer port. The host opens the slave side (through
// $SARVO_DEV_DIR/COMn); the emulator reads and writes the master side. The emulator keeps its own
// slave handle open, so the host opening and closing the port for each exchange never hangs up the
// line. Serving runs on a thread of its own, blocked in poll() while nothing arrives.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "emulator/Role.h"

namespace emulator {

class PseudoTerminal {
 public:
  // Opens the pair, slave in raw mode. Throws std::system_error when the system refuses.
  PseudoTerminal();
  // Stops serving and closes both sides.
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The slave side's path (/dev/pts/N).
  const std::string& SlavePath() const { return slavePath_; }

  // Starts the serving thread: every chunk read from the master goes to onBytes with a sink that
  // writes to the master. Call once.
  using Handler = std::function<void(std::string_view bytes, ReplySink& sink)>;
  void Serve(Handler onBytes);
  // Stops the serving thread (also done by the destructor); a pause or write in progress ends.
  void Stop();

 private:
  class MasterSink;
  void Run(Handler onBytes);

  int master_ = -1;
  int slave_ = -1;
  int stop_ = -1;  // eventfd, readable once stopping
  std::string slavePath_;
  std::thread thread_;
};

}  // namespace emulator
