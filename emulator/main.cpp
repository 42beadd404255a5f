// sarvo-emulator: a virtual Corbex printer on a pseudo-terminal, for running a host program
// against the library without a printer.
//   sarvo-emulator [--host-dir DIR] [--port COMn] [--usb] [--frames FILE] [--control PATH]
// Links $SARVO_DEV_DIR/COMn (default DIR/dev/COMn) to the pseudo-terminal, writes DIR/SARVO.INI
// when it is missing, prints the settings a host program needs and serves until SIGINT/SIGTERM.
// --usb also lists the port in $SARVO_DEV_DIR/usb, the port listing's stand-in for a USB serial
// adapter in sysfs, until it stops. --frames appends every frame in and every reply out to FILE,
// one a line with the time. --control takes orders (ControlOrders.h) from PATH: a FIFO, made when
// nothing is there, or a file whose lines are read as they are appended; each is echoed here.
// --help lists the options, --version prints the version.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emulator/ControlOrders.h"
#include "emulator/Emulator.h"
#include "platform/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path hostDir = fs::current_path();
  std::string port = "COM1";
  bool usb = false;
  fs::path frames, control;  // empty: none
};

constexpr const char* kUsageLine =
    "usage: sarvo-emulator [--host-dir DIR] [--port COMn] [--usb] [--frames FILE] "
    "[--control PATH]\n"
    "       sarvo-emulator --help | --version\n";
constexpr const char* kUsage =
    "A virtual Corbex fiscal printer (emulated, not a real device) on a pseudo-terminal.\n"
    "  --host-dir DIR   the host program folder: SARVO.INI (written when missing) and, unless\n"
    "                   SARVO_DEV_DIR is set, the dev folder of the port link (default: here)\n"
    "  --port COMn      the port name linked to the pseudo-terminal, COM1 to COM255 (COM1)\n"
    "  --usb            lists the port as a USB serial adapter while serving\n"
    "  --frames FILE    appends every frame in and every reply out to FILE\n"
    "  --control PATH   takes orders from PATH (a FIFO, made when missing, or a file)\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "Serves until SIGINT or SIGTERM.\n";

// Exit codes: 0 served and stopped, 1 a start-up failure, 2 a command line not understood.
constexpr int kStartFailed = 1, kBadCommandLine = 2;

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

// The options, or why the command line is not understood.
struct Parsed {
  Options options;
  std::string error;
  bool help = false, version = false;
};

Parsed ParseOptions(int argc, char** argv) {
  Parsed parsed;
  Options& options = parsed.options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--usb") {
      options.usb = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
      continue;
    }
    if (argument == "--version") {
      parsed.version = true;
      continue;
    }
    const bool withValue = argument == "--host-dir" || argument == "--frames" ||
                           argument == "--control" || argument == "--port";
    if (!withValue) {
      parsed.error = "unknown option " + argument;
      return parsed;
    }
    if (i + 1 >= argc || !*argv[i + 1]) {
      parsed.error = argument + " needs a value";
      return parsed;
    }
    const std::string value = argv[++i];
    std::error_code error;
    if (argument == "--port") {
      std::optional<std::string> port = PortName(value);
      if (!port) {
        parsed.error = "--port " + value + ": not COM1 to COM255";
        return parsed;
      }
      options.port = *port;
      continue;
    }
    const fs::path path = fs::absolute(value, error);
    if (error) {
      parsed.error = argument + " " + value + ": " + error.message();
      return parsed;
    }
    (argument == "--host-dir" ? options.hostDir
     : argument == "--frames" ? options.frames
                              : options.control) = path;
  }
  return parsed;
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
// it out again; the other lines stay. The file is rewritten whole (a scratch file: not synced);
// false when it could not be.
bool ListAsUsb(const fs::path& devDir, const std::string& port, bool listed) {
  std::string lines;
  {
    std::ifstream in(devDir / "usb");
    for (std::string line; std::getline(in, line);) {
      if (line != port) lines += line + "\n";
    }
  }
  if (listed) lines += port + "\n";
  return platform::ReplaceFile((devDir / "usb").string(), lines);
}

// False, with errno, when the file was missing and could not be written.
bool WriteIniWhenMissing(const fs::path& folder, const std::string& port) {
  if (IniExists(folder)) return true;
  return platform::ReplaceFile((folder / "SARVO.INI").string(),
                               "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=" + port + "\r\n");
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

// What the program prints goes through one thread, so a reader that stops reading (a full pipe)
// holds up neither the orders nor the stop: lines wait in a bounded queue (the oldest dropped
// past it), and at the stop the writer has a second to hand over what is left.
class Output {
 public:
  Output() : thread_([this] { Run(); }) {}
  ~Output() { Stop(); }

  void Say(std::string text) {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= kMaxQueued) lines_.pop_front();
    lines_.push_back(std::move(text));
    ready_.notify_one();
  }

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      stopping_ = true;
    }
    ready_.notify_one();
    thread_.join();
  }

 private:
  static constexpr std::size_t kMaxQueued = 1000;

  bool PastDeadline() {
    std::lock_guard lock(mutex_);
    return stopping_ && std::chrono::steady_clock::now() >= deadline_;
  }

  // Writes the text, waiting while the output takes nothing; false once the stop's time is out.
  bool Write(std::string_view text) {
    while (!text.empty()) {
      pollfd ready{STDOUT_FILENO, POLLOUT, 0};
      const int polled = poll(&ready, 1, 100);
      if (polled < 0 && errno != EINTR) return false;
      if (polled <= 0) {
        if (PastDeadline()) return false;
        continue;
      }
      if (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      // At most what a pipe takes at once after POLLOUT, so the write does not block.
      const ssize_t written =
          write(STDOUT_FILENO, text.data(), std::min<std::size_t>(text.size(), 512));
      if (written < 0 && errno != EINTR && errno != EAGAIN) return false;
      if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  void Run() {
    for (bool open = true;;) {
      std::string line;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !lines_.empty(); });
        if (lines_.empty()) return;
        line = std::move(lines_.front());
        lines_.pop_front();
      }
      if (open) open = Write(line);
      if (!open && PastDeadline()) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> lines_;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

// Reads orders from the control path until stop, each carried out and echoed on the output.
// A line is taken up to kMaxControlLine bytes (a longer one is refused whole). A regular file is
// read as lines are appended; one rewritten (shorter, other bytes before the point read, or the
// same length with a new modification time) or replaced by another file is read from its start.
class ControlReader {
 public:
  ControlReader(emulator::Emulator& printer, Output& output, const fs::path& path)
      : printer_(printer), output_(output), path_(path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
      if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
      if (lstat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot read " + path.string());
      }
    }
    fifo_ = S_ISFIFO(status.st_mode);
    if (!fifo_ && !S_ISREG(status.st_mode)) {
      throw std::runtime_error(path.string() + " is neither a FIFO nor a file");
    }
    if (!Open()) throw std::runtime_error("cannot open " + path.string());
    thread_ = std::thread([this] { Run(); });
  }
  ~ControlReader() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

 private:
  static constexpr std::size_t kTail = 64;

  bool Open() {
    // A FIFO opened for writing too never reads as ended when a writer goes away.
    const int fd =
        open(path_.c_str(), (fifo_ ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    FromStart();
    return true;
  }

  void FromStart() {
    offset_ = 0;
    tail_.clear();
    pending_.clear();
    modifiedKnown_ = false;
  }

  // The file was rewritten or replaced since it was last read: read it from its start.
  void CheckRewritten() {
    struct stat byPath {
    }, opened{};
    if (stat(path_.c_str(), &byPath) == 0 && fstat(fd_, &opened) == 0 &&
        (byPath.st_ino != opened.st_ino || byPath.st_dev != opened.st_dev)) {
      if (S_ISREG(byPath.st_mode)) Open();
      return;
    }
    if (fstat(fd_, &opened) != 0) return;
    const off_t size = opened.st_size;
    bool rewritten = size < offset_;
    if (!rewritten && !tail_.empty()) {
      std::string before(tail_.size(), '\0');
      const ssize_t count =
          pread(fd_, before.data(), before.size(), offset_ - static_cast<off_t>(tail_.size()));
      rewritten = count != static_cast<ssize_t>(before.size()) || before != tail_;
    }
    if (!rewritten && modifiedKnown_ && size == offset_ &&
        (opened.st_mtim.tv_sec != modified_.tv_sec ||
         opened.st_mtim.tv_nsec != modified_.tv_nsec)) {
      rewritten = true;
    }
    if (rewritten) FromStart();
  }

  // Notes the modification time of a file read to its end.
  void NoteReadToEnd() {
    struct stat opened {};
    modifiedKnown_ = fstat(fd_, &opened) == 0 && opened.st_size == offset_;
    if (modifiedKnown_) modified_ = opened.st_mtim;
  }

  // Bytes read: each whole line carried out, the rest kept for the next read.
  void Take(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      const std::string_view piece = bytes.substr(0, end);
      const std::size_t limit = emulator::kMaxControlLine + 1;
      const std::size_t room = limit - std::min(pending_.size(), limit);
      pending_.append(piece.substr(0, std::min(room, piece.size())));
      if (end == std::string_view::npos) return;
      const std::string said = emulator::ApplyControlOrder(printer_, pending_);
      pending_.clear();
      if (!said.empty()) output_.Say("sarvo-emulator: " + said + "\n");
      bytes.remove_prefix(end + 1);
    }
  }

  void Run() {
    char buffer[4096];
    while (!stop_) {
      if (fifo_) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0) continue;
        const ssize_t count = read(fd_, buffer, sizeof buffer);
        if (count > 0) Take(std::string_view(buffer, static_cast<std::size_t>(count)));
        continue;
      }
      CheckRewritten();
      const ssize_t count = pread(fd_, buffer, sizeof buffer, offset_);
      if (count <= 0) {
        // Read to its end: look again for lines appended.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        continue;
      }
      const std::string_view bytes(buffer, static_cast<std::size_t>(count));
      offset_ += count;
      tail_ += bytes;
      if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
      NoteReadToEnd();
      Take(bytes);
    }
  }

  emulator::Emulator& printer_;
  Output& output_;
  fs::path path_;
  bool fifo_ = false;
  int fd_ = -1;
  off_t offset_ = 0;
  std::string tail_;     // the last bytes read, before offset_
  std::string pending_;  // a line not ended yet
  timespec modified_{};  // the file's modification time when it was last read to its end
  bool modifiedKnown_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

int Serve(const Options& options, Output& output) {
  const char* devEnvironment = std::getenv("SARVO_DEV_DIR");
  fs::path devDir =
      devEnvironment && *devEnvironment ? fs::path(devEnvironment) : options.hostDir / "dev";
  devDir = fs::absolute(devDir);
  fs::create_directories(options.hostDir);
  fs::create_directories(devDir);
  fs::path link = devDir / options.port;
  if (fs::exists(fs::symlink_status(link)) && !fs::is_symlink(fs::symlink_status(link))) {
    std::cerr << "sarvo-emulator: " << link << " exists and is not a link; not replaced\n";
    return kStartFailed;
  }

  emulator::Emulator printer;
  std::ofstream frames;
  std::mutex framesMutex;
  if (!options.frames.empty()) {
    frames.open(options.frames, std::ios::app | std::ios::binary);
    if (!frames) {
      std::cerr << "sarvo-emulator: cannot write " << options.frames << "\n";
      return kStartFailed;
    }
    printer.LogFrames([&](bool in, std::string_view bytes) {
      std::lock_guard lock(framesMutex);
      frames << FrameLine(in, bytes) << std::flush;
    });
  }
  std::optional<ControlReader> control;
  if (!options.control.empty()) control.emplace(printer, output, options.control);
  // A link left by an emulator that ended without removing it is replaced.
  fs::remove(link);
  fs::create_symlink(printer.DevicePath(), link);
  if (!WriteIniWhenMissing(options.hostDir, options.port)) {
    std::cerr << "sarvo-emulator: cannot write " << options.hostDir / "SARVO.INI"
              << ": " << std::strerror(errno) << "\n";
    fs::remove(link);
    return kStartFailed;
  }
  if (options.usb && !ListAsUsb(devDir, options.port, true)) {
    std::cerr << "sarvo-emulator: cannot write " << devDir / "usb"
              << ": " << std::strerror(errno) << "\n";
    fs::remove(link);
    return kStartFailed;
  }
  if (options.usb) {
    output.Say("sarvo-emulator: " + options.port + " listed as a USB serial adapter in " +
               (devDir / "usb").string() + "\n");
  }

  output.Say(std::string("sarvo-emulator: virtual Corbex printer (emulated, not a real device)\n") +
             "  pseudo-terminal: " + printer.DevicePath() + "\n" + "  port " + options.port + ": " +
             link.string() + "\n" + "  SARVO.INI: " + (options.hostDir / "SARVO.INI").string() +
             "\n" + (options.frames.empty() ? "" : "  frames: " + options.frames.string() + "\n") +
             (options.control.empty() ? "" : "  orders: " + options.control.string() + "\n") +
             "For a host program:\n" + "export SARVO_DEV_DIR=" + devDir.string() + "\n" +
             "export SARVO_HOST_DIR=" + options.hostDir.string() + "\n" +
             "Serving until Ctrl+C.\n");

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
  if (options.usb && !ListAsUsb(devDir, options.port, false)) {
    std::cerr << "sarvo-emulator: cannot write " << devDir / "usb"
              << ": " << std::strerror(errno) << "\n";
  }
  output.Say("sarvo-emulator: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Parsed parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "sarvo-emulator: " << parsed.error << "\n" << kUsageLine;
    return kBadCommandLine;
  }
  if (parsed.help) {
    std::cout << kUsageLine << kUsage;
    return 0;
  }
  if (parsed.version) {
    std::cout << "sarvo-emulator " << SARVO_EMULATOR_VERSION << "\n";
    return 0;
  }
  // Blocked before any thread starts, so every thread leaves them to sigwait. A reader that goes
  // away is no reason to end: the output stops, the printer serves on.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  int result = kStartFailed;
  {
    Output output;
    try {
      result = Serve(parsed.options, output);
    } catch (const std::exception& error) {
      std::cerr << "sarvo-emulator: " << error.what() << "\n";
    }
  }
  return result;
}
