// The two Kiro receipt printers of the tests: the parallel one played by libinpout32_test.so, and
// what the serial one (the emulator's Kiro role) has received.
#pragma once

#include <string>
#include <string_view>

#include "emulator/Emulator.h"
#include "support/HostFolder.h"

namespace testing_support {

// Places libinpout32_test.so as libinpout32.so in the host program folder (where the library
// looks first) and its printer in folder.Root()/printer ($SARVO_PARALLEL_PRINTER_DIR): base 378,
// on line, paper present, not busy.
class ParallelPrinter {
 public:
  explicit ParallelPrinter(const HostFolder& folder, bool installed = true);

  void Install() const;
  // printer.ini as the emulated port reads it at every access ("status=D8\nbusy-after=2\n").
  void Configure(std::string_view settings) const;
  // Every byte the printer took so far.
  std::string Printed() const;

 private:
  const HostFolder& folder_;
};

// Every byte the Kiro role on $SARVO_DEV_DIR/<port> received, once all of it has arrived: the
// test sends DLE EOT 4 itself and waits for its answer, which the role gives only after
// everything before it (the request is not part of the result).
std::string KiroBytesReceived(emulator::Emulator& printer, std::string_view port = "COM1");

}  // namespace testing_support
