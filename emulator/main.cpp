// sarvo-emulator: a virtual Corbex printer on a pseudo-terminal, for running a host program
// against the library without a printer.
//   sarvo-emulator [--host-dir DIR] [--port COMn] [--usb]
// Links $SARVO_DEV_DIR/COMn (default DIR/dev/COMn) to the pseudo-terminal, writes DIR/SARVO.INI
// when it is missing, prints the settings a host program needs and serves until SIGINT/SIGTERM.
// --usb also lists the port in $SARVO_DEV_DIR/usb, the port listing's stand-in for a USB serial
// adapter in sysfs, until it stops.
#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "emulator/Emulator.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path hostDir = fs::current_path();
  std::string port = "COM1";
  bool usb = false;
};

void Usage() {
  std::cerr << "usage: sarvo-emulator [--host-dir DIR] [--port COMn] [--usb]\n";
}

// "COMn" in any case, n from 1 to 255; the name becomes a file name, so nothing else passes.
std::optional<std::string> PortName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.size() < 4 || text.size() > 6 || text.compare(0, 3, "COM") != 0) return std::nullopt;
  for (std::size_t i = 3; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  int number = std::stoi(text.substr(3));
  if (number < 1 || number > 255) return std::nullopt;
  return "COM" + std::to_string(number);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--usb") {
      options.usb = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    if (argument == "--host-dir") {
      options.hostDir = fs::absolute(argv[++i]);
    } else if (argument == "--port") {
      std::optional<std::string> port = PortName(argv[++i]);
      if (!port) return std::nullopt;
      options.port = *port;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// SARVO.INI looked up without regard to case, as the library does.
bool IniExists(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "SARVO.INI") return true;
  }
  return false;
}

// Adds the port to the usb file of the device folder (the listing's stand-in for sysfs), or takes
// it out again; the other lines stay.
void ListAsUsb(const fs::path& devDir, const std::string& port, bool listed) {
  std::vector<std::string> lines;
  {
    std::ifstream in(devDir / "usb");
    for (std::string line; std::getline(in, line);) {
      if (line != port) lines.push_back(line);
    }
  }
  if (listed) lines.push_back(port);
  std::ofstream out(devDir / "usb", std::ios::trunc);
  for (const std::string& line : lines) out << line << "\n";
}

void WriteIniWhenMissing(const fs::path& folder, const std::string& port) {
  if (IniExists(folder)) return;
  std::ofstream ini(folder / "SARVO.INI", std::ios::binary);
  ini << "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=" << port << "\r\n";
}

int Serve(const Options& options) {
  const char* devEnvironment = std::getenv("SARVO_DEV_DIR");
  fs::path devDir =
      devEnvironment && *devEnvironment ? fs::path(devEnvironment) : options.hostDir / "dev";
  devDir = fs::absolute(devDir);
  fs::create_directories(options.hostDir);
  fs::create_directories(devDir);
  fs::path link = devDir / options.port;
  if (fs::exists(fs::symlink_status(link)) && !fs::is_symlink(fs::symlink_status(link))) {
    std::cerr << "sarvo-emulator: " << link << " exists and is not a link; not replaced\n";
    return 1;
  }

  emulator::Emulator printer;
  fs::remove(link);
  fs::create_symlink(printer.DevicePath(), link);
  WriteIniWhenMissing(options.hostDir, options.port);
  if (options.usb) {
    ListAsUsb(devDir, options.port, true);
    std::cout << "sarvo-emulator: " << options.port << " listed as a USB serial adapter in "
              << (devDir / "usb").string() << "\n";
  }

  std::cout << "sarvo-emulator: virtual Corbex printer (emulated, not a real device)\n"
            << "  pseudo-terminal: " << printer.DevicePath() << "\n"
            << "  port " << options.port << ": " << link.string() << "\n"
            << "  SARVO.INI: " << (options.hostDir / "SARVO.INI").string() << "\n"
            << "For a host program:\n"
            << "export SARVO_DEV_DIR=" << devDir.string() << "\n"
            << "export SARVO_HOST_DIR=" << options.hostDir.string() << "\n"
            << "Serving until Ctrl+C." << std::endl;

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  int received = 0;
  sigwait(&stopSignals, &received);

  std::error_code ignored;
  if (fs::read_symlink(link, ignored) == printer.DevicePath()) fs::remove(link, ignored);
  if (options.usb) ListAsUsb(devDir, options.port, false);
  std::cout << "sarvo-emulator: stopped" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    Usage();
    return 2;
  }
  // Blocked before any thread starts, so every thread leaves them to sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    return Serve(*options);
  } catch (const std::exception& error) {
    std::cerr << "sarvo-emulator: " << error.what() << "\n";
    return 1;
  }
}
