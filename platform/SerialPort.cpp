#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SerialTermios.h"

namespace platform {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

// n of "COMn" or "\\.\COMn" (case ignored); -1 for any other text.
int ComNumber(std::string_view name) {
  if (name.substr(0, 4) == "\\\\.\\") name.remove_prefix(4);
  if (name.size() < 4 || name.size() > 9 || UpperCp1252(name.substr(0, 3)) != "COM") return -1;
  int number = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

Deadline DeadlineAfter(int milliseconds) {
  return CurrentClock().Now() + std::chrono::milliseconds(std::max(milliseconds, 0));
}

int RemainingMs(Deadline deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - CurrentClock().Now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

// Waits in poll() until the descriptor is ready for events or the deadline passes.
bool WaitFor(int fd, short events, Deadline deadline) {
  pollfd entry{fd, events, 0};
  for (;;) {
    int ready = poll(&entry, 1, RemainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The attributes as the kernel takes them with TCSETS (the C library's struct is longer; 19
// control characters on x86, arm and riscv).
struct KernelTermios {
  tcflag_t iflag, oflag, cflag, lflag;
  cc_t line;
  cc_t cc[19];
};
static_assert(NCCS >= sizeof(KernelTermios::cc));

KernelTermios ToKernel(const termios& t) {
  KernelTermios k{t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, t.c_line, {}};
  std::memcpy(k.cc, t.c_cc, sizeof k.cc);
  return k;
}

// Sets the attributes with one ioctl. Given the current ones, none when they already hold the
// wanted ones (tcsetattr reads them back, and on a pseudo-terminal, which ignores parity,
// reports the parity it kept as a failure).
bool SetAttributes(int fd, const termios* current, const termios& wanted) {
  KernelTermios next = ToKernel(wanted);
  if (current) {
    KernelTermios now = ToKernel(*current);
    if (std::memcmp(&now, &next, sizeof next) == 0) return true;
  }
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__) || \
    defined(__riscv)
  return ioctl(fd, TCSETS, &next) == 0;
#else
  return tcsetattr(fd, TCSANOW, &wanted) == 0;
#endif
}

termios Raw(termios attributes) {
  cfmakeraw(&attributes);
  attributes.c_cflag |= CLOCAL | CREAD;
  attributes.c_cc[VMIN] = 0;
  attributes.c_cc[VTIME] = 0;
  return attributes;
}

std::string ComLink(int number) {
  return DeviceFolder() + "/COM" + std::to_string(number);
}

std::string ComDevice(int number) {
  return "/dev/ttyS" + std::to_string(number - 1);
}

// Opens the device SerialDevicePath names, without looking first: the link is taken as it
// stands and looked at only when it cannot be opened.
int OpenDevice(std::string_view portName, std::string& path) {
  constexpr int kFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int number = ComNumber(portName);
  if (number <= 0) {
    path = SerialDevicePath(portName);
    return open(path.c_str(), kFlags);
  }
  path = ComLink(number);
  int fd = open(path.c_str(), kFlags);
  struct stat info;
  if (fd >= 0 || errno != ENOENT || lstat(path.c_str(), &info) == 0) return fd;
  path = ComDevice(number);
  return open(path.c_str(), kFlags);
}

std::mutex probeMutex;
std::function<bool(int)> ctsProbe;

}  // namespace

std::string SerialDevicePath(std::string_view portName) {
  int number = ComNumber(portName);
  if (number < 0) return std::string(portName);
  std::string link = ComLink(number);
  struct stat info;
  if (lstat(link.c_str(), &info) == 0 || number == 0) return link;
  return ComDevice(number);
}

SerialPort::~SerialPort() {
  Close();
}

bool SerialPort::Open(std::string_view portName) {
  Close();
  std::string path;
  int fd = OpenDevice(portName, path);
  if (fd < 0) return false;
  // On a device this object opened before, the attributes it set there stand for the current
  // ones: they are set again whole (the speed and framing included), not read back first.
  const bool known = knownDevice_ == path;
  termios attributes = attributes_;
  // flock first: TIOCEXCL does not stop root, and a port held elsewhere must keep its TIOCEXCL.
  if ((!known && tcgetattr(fd, &attributes) != 0) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  termios raw = known ? attributes : Raw(attributes);
  if (ioctl(fd, TIOCEXCL) != 0 || !SetAttributes(fd, known ? nullptr : &attributes, raw)) {
    ioctl(fd, TIOCNXCL);
    close(fd);
    knownDevice_.clear();
    return false;
  }
  fd_ = fd;
  attributes_ = raw;
  knownDevice_ = path;
  // The kernel raises DTR when a port opens with a speed, or when its speed leaves 0.
  dtr_ = true;
  if (!known) modemLines_ = true;
  unsent_ = false;
  return true;
}

bool SerialPort::Configure(const SerialSettings& settings) {
  settings_ = settings;
  if (fd_ < 0) return false;
  termios attributes = attributes_;
  if (!ApplySerialSettings(settings, attributes) || !SetAttributes(fd_, &attributes_, attributes)) {
    return false;
  }
  attributes_ = attributes;
  if (dtr_ != settings.dtrEnable) {
    int dtr = TIOCM_DTR;
    if (ioctl(fd_, settings.dtrEnable ? TIOCMBIS : TIOCMBIC, &dtr) == 0) {
      dtr_ = settings.dtrEnable;
    } else if (errno == ENOTTY) {
      modemLines_ = false;  // a pseudo-terminal: no modem lines to set or read
      dtr_ = settings.dtrEnable;
    }
  }
  return true;
}

void SerialPort::FlushInput() {
  if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

std::size_t SerialPort::Write(std::string_view bytes) {
  if (fd_ < 0) return 0;
  Deadline deadline = DeadlineAfter(settings_.writeTimeoutMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = write(fd_, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      unsent_ = true;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN) break;
    if (!WaitFor(fd_, POLLOUT, deadline)) break;
  }
  return done;
}

std::string SerialPort::Read(std::size_t maxBytes) {
  return ReadWithin(maxBytes, settings_.readTimeoutMs);
}

std::string SerialPort::ReadWithin(std::size_t maxBytes, int timeoutMs) {
  if (fd_ < 0 || maxBytes == 0) return {};
  Deadline deadline = DeadlineAfter(timeoutMs);
  if (!WaitFor(fd_, POLLIN, deadline)) return {};
  std::string data(maxBytes, '\0');
  ssize_t count = read(fd_, data.data(), maxBytes);
  if (count > 0) {
    data.resize(static_cast<std::size_t>(count));
    unsent_ = false;  // the other end answers: what was written has left
    return data;
  }
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return {};
  // A hung-up line polls ready at once with nothing to read: wait out the time-out as on a quiet
  // line, so callers that read in a loop do not spin.
  if (int left = RemainingMs(deadline); left > 0) {
    CurrentClock().SleepFor(std::chrono::milliseconds(left));
  }
  return {};
}

bool SerialPort::Cts() const {
  std::function<bool(int)> probe;
  {
    std::lock_guard<std::mutex> guard(probeMutex);
    probe = ctsProbe;
  }
  if (probe) return probe(fd_);
  if (fd_ < 0) return false;
  if (!modemLines_) return true;
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) == 0) return (lines & TIOCM_CTS) != 0;
  if (errno != ENOTTY) return false;
  modemLines_ = false;
  return true;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  // Bytes still queued on a line held back by CTS would make close() wait for the driver's
  // closing time (30 s by default): they get the write time-out to leave, the rest is dropped.
  // Only bytes the driver still reports as queued after that are dropped (a pseudo-terminal
  // reports none, and flushing it would drop what the other side has not read yet). An answer
  // read since the last write shows they left.
  int queued = 0;
  for (int waited = 0; unsent_ && waited < settings_.writeTimeoutMs; ++waited) {
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    CurrentClock().SleepFor(std::chrono::milliseconds(1));
  }
  if (queued > 0) tcflush(fd_, TCOFLUSH);
  ioctl(fd_, TIOCNXCL);  // else the next open by a non-root user fails with EBUSY
  close(fd_);
  fd_ = -1;
}

void SetCtsProbe(std::function<bool(int fd)> probe) {
  std::lock_guard<std::mutex> guard(probeMutex);
  ctsProbe = std::move(probe);
}

}  // namespace platform
