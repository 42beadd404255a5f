// sarvo-emulator: a virtual Corbex printer on a pseudo-terminal, for running a host program
// against the library without a printer.
//   sarvo-emulator [--host-dir DIR] [--port COMn] [--usb] [--frames FILE] [--control PATH]
// Links $SARVO_DEV_DIR/COMn (default DIR/dev/COMn) to the pseudo-terminal, writes DIR/SARVO.INI
// when it is missing, prints the settings a host program needs and serves until SIGINT/SIGTERM.
// --usb also lists the port in $SARVO_DEV_DIR/usb, the port listing's stand-in for a USB serial
// adapter in sysfs, until it stops. --frames appends every frame in and every reply out to FILE,
// one a line with the time. --control takes orders (ControlOrders.h) from PATH: a FIFO, made when
// nothing is there, or a file whose lines are read as they are appended; each is echoed here.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/ControlOrders.h"
#include "emulator/Emulator.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path hostDir = fs::current_path();
  std::string port = "COM1";
  bool usb = false;
  fs::path frames, control;  // empty: none
};

void Usage() {
  std::cerr << "usage: sarvo-emulator [--host-dir DIR] [--port COMn] [--usb] [--frames FILE] "
               "[--control PATH]\n";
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
    } else if (argument == "--frames") {
      options.frames = fs::absolute(argv[++i]);
    } else if (argument == "--control") {
      options.control = fs::absolute(argv[++i]);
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

// One line of the frame log: the wall-clock time, "in" or "out", and the bytes with a control
// byte or backslash as \xHH.
std::string FrameLine(bool in, std::string_view bytes) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(millis));
  std::string line = std::string(stamp) + fraction + (in ? " in  " : " out ");
  for (unsigned char c : bytes) {
    if (c < 0x20 || c == 0x7F || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      line += escaped;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line + "\n";
}

// Reads orders from the control path until stop, each carried out and echoed on stdout.
class ControlReader {
 public:
  ControlReader(emulator::Emulator& printer, const fs::path& path) : printer_(printer) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
      if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
      lstat(path.c_str(), &status);
    }
    fifo_ = S_ISFIFO(status.st_mode);
    if (!fifo_ && !S_ISREG(status.st_mode)) {
      throw std::runtime_error(path.string() + " is neither a FIFO nor a file");
    }
    // A FIFO opened for writing too never reads as ended when a writer goes away.
    fd_ = open(path.c_str(), (fifo_ ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
    thread_ = std::thread([this] { Run(); });
  }
  ~ControlReader() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

 private:
  void Run() {
    std::string pending;
    while (!stop_) {
      pollfd ready{fd_, POLLIN, 0};
      if (fifo_ && poll(&ready, 1, 200) <= 0) continue;
      char buffer[4096];
      const ssize_t count = read(fd_, buffer, sizeof buffer);
      if (count <= 0) {
        // A file read to its end: look again for lines appended.
        if (!fifo_) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        continue;
      }
      pending.append(buffer, static_cast<std::size_t>(count));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const std::string said = emulator::ApplyControlOrder(printer_, pending.substr(0, end));
        pending.erase(0, end + 1);
        if (!said.empty()) std::cout << "sarvo-emulator: " << said << std::endl;
      }
    }
  }

  emulator::Emulator& printer_;
  bool fifo_ = false;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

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
  std::ofstream frames;
  std::mutex framesMutex;
  if (!options.frames.empty()) {
    frames.open(options.frames, std::ios::app | std::ios::binary);
    if (!frames) {
      std::cerr << "sarvo-emulator: cannot write " << options.frames << "\n";
      return 1;
    }
    printer.LogFrames([&](bool in, std::string_view bytes) {
      std::lock_guard lock(framesMutex);
      frames << FrameLine(in, bytes) << std::flush;
    });
  }
  std::optional<ControlReader> control;
  if (!options.control.empty()) control.emplace(printer, options.control);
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
            << (options.frames.empty() ? "" : "  frames: " + options.frames.string() + "\n")
            << (options.control.empty() ? "" : "  orders: " + options.control.string() + "\n")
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

  control.reset();
  printer.LogFrames(nullptr);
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
