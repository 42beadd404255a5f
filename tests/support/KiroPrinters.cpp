/*
 * Sets up and reads back two receipt printers. The parallel one works through files: settings go
 * into printer.ini and printed bytes come from printed.bin. The serial one is sent a status
 * request, and its answer marks the moment when the received bytes can be read.
 */
#include "support/KiroPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/SerialPort.h"

namespace testing_support {

namespace {

constexpr std::string_view kPaperRequest{"\x10\x04\x04", 3};

}  // namespace

ParallelPrinter::ParallelPrinter(const HostFolder& folder, bool installed) : folder_(folder) {
  folder_.Write("printer/printer.ini", "base=378\nstatus=D8\n");
  setenv("SARVO_PARALLEL_PRINTER_DIR", (folder_.Root() + "/printer").c_str(), 1);
  if (installed) Install();
}

void ParallelPrinter::Install() const {
  std::filesystem::create_symlink(SARVO_INPOUT32_TEST_PATH, folder_.Host() + "/libinpout32.so");
}

void ParallelPrinter::Configure(std::string_view settings) const {
  folder_.Write("printer/printer.ini", settings);
}

std::string ParallelPrinter::Printed() const {
  return folder_.Read("printer/printed.bin");
}

std::string KiroBytesReceived(emulator::Emulator& printer, std::string_view port) {
  platform::SerialPort line;
  EXPECT_TRUE(line.Open(port)) << "cannot open " << port;
  EXPECT_EQ(line.Write(kPaperRequest), kPaperRequest.size());
  EXPECT_EQ(line.ReadWithin(1, 10000).size(), 1u) << "the Kiro role did not answer";
  line.Close();
  // The emulator shares the model, so its bytes are copied under the lock.
  auto lock = printer.Lock();
  std::string received = printer.Model().receiptBytes;
  EXPECT_TRUE(received.ends_with(kPaperRequest));
  // The min keeps the size from wrapping below zero when fewer than three bytes arrived.
  received.resize(received.size() - std::min(received.size(), kPaperRequest.size()));
  return received;
}

}  // namespace testing_support
