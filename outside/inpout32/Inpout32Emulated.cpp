// Out32/Inp32 playing a parallel printer, for tests. The printer lives in the folder named by
// $SARVO_PARALLEL_PRINTER_DIR:
//  - printer.ini, written by the test and read again at every register access, "key=value" lines:
//      base=378        the port's base address, hexadecimal (default 378);
//      status=D8       the status register while the printer can take a byte, hexadecimal
//                      (default D8: not busy, on line, paper present, no error);
//      busy-after=N    once N bytes are printed the printer stays busy (status bit 0x80 clear).
//  - printed.bin, every byte the printer took, appended: the data register latched when the
//    strobe (control bit 0x01) goes on while the printer is not busy.
// Addresses outside base .. base + 2 read as 0xFF and ignore writes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "outside/inpout32/Inpout32.h"

namespace {

constexpr unsigned char kNotBusy = 0x80;

struct Settings {
  unsigned base = 0x378;
  unsigned char status = 0xD8;
  std::optional<unsigned long> busyAfter;
};

std::mutex printerMutex;
unsigned char dataRegister = 0;
unsigned char controlRegister = 0xC0;

std::string Folder() {
  const char* folder = std::getenv("SARVO_PARALLEL_PRINTER_DIR");
  return folder ? folder : ".";
}

std::string PrintedPath() {
  return Folder() + "/printed.bin";
}

Settings ReadSettings() {
  Settings settings;
  std::ifstream file(Folder() + "/printer.ini");
  std::string line;
  while (std::getline(file, line)) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    const char* value = line.c_str() + equals + 1;
    if (key == "base") settings.base = static_cast<unsigned>(std::strtoul(value, nullptr, 16));
    if (key == "status")
      settings.status = static_cast<unsigned char>(std::strtoul(value, nullptr, 16));
    if (key == "busy-after") settings.busyAfter = std::strtoul(value, nullptr, 10);
  }
  return settings;
}

unsigned long PrintedCount() {
  std::error_code error;
  auto size = std::filesystem::file_size(PrintedPath(), error);
  return error ? 0 : static_cast<unsigned long>(size);
}

unsigned char Status(const Settings& settings) {
  bool busy = settings.busyAfter && PrintedCount() >= *settings.busyAfter;
  return busy ? settings.status & ~kNotBusy : settings.status;
}

void Print(unsigned char byte) {
  std::ofstream printed(PrintedPath(), std::ios::binary | std::ios::app);
  printed.put(static_cast<char>(byte));
}

unsigned AddressOf(short address) {
  return static_cast<unsigned short>(address);
}

}  // namespace

void Out32(short address, short value) {
  std::lock_guard lock(printerMutex);
  Settings settings = ReadSettings();
  unsigned char byte = static_cast<unsigned char>(value);
  unsigned full = AddressOf(address);
  if (full == settings.base) {
    dataRegister = byte;
  } else if (full == settings.base + 2) {
    bool strobe = (byte & 0x01) && !(controlRegister & 0x01);
    controlRegister = byte;
    if (strobe && (Status(settings) & kNotBusy)) Print(dataRegister);
  }
}

short Inp32(short address) {
  std::lock_guard lock(printerMutex);
  Settings settings = ReadSettings();
  unsigned full = AddressOf(address);
  if (full == settings.base) return dataRegister;
  if (full == settings.base + 1) return Status(settings);
  if (full == settings.base + 2) return controlRegister;
  return 0xFF;
}
