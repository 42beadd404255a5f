// Serial ports over termios. The only place that opens and configures a serial device.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Resolves a Windows port name ("COM3", "\\.\COM3", case ignored) to a device path:
// $SARVO_DEV_DIR/COMn (default folder /dev/sarvo) when that exists, else /dev/ttyS{n-1}.
// Any other text is taken as a path as it is.
std::string SerialDevicePath(std::string_view portName);

enum class Parity { None, Even, Odd };

struct SerialSettings {
  int baud = 9600;
  Parity parity = Parity::None;
  int dataBits = 8;
  int stopBits = 1;
  bool ctsFlowControl = false;  // output waits for CTS (CRTSCTS)
  bool rtsHandshake = false;    // RTS follows the input queue (CRTSCTS on Linux, same bit)
  bool dtrEnable = true;
  int readTimeoutMs = 5;      // total time one Read may wait for the first byte
  int writeTimeoutMs = 1000;  // total time one Write may take
};

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // Opens the port ("COM3", "\\.\COM3" or a path) for reading and writing: O_NOCTTY|O_NONBLOCK,
  // CLOCAL, raw mode, exclusive (TIOCEXCL plus flock). False when it cannot be opened or is held
  // by another process. Reopening the device it had open last sets the attributes it left there
  // (speed and framing included) in one ioctl, without reading them first.
  bool Open(std::string_view portName);
  bool IsOpen() const { return fd_ >= 0; }
  // Applies speed, framing, flow control and the time-outs. False when the device refuses or the
  // speed is not a standard termios rate; the time-outs are kept in any case.
  bool Configure(const SerialSettings& settings);
  // Discards bytes received and not yet read.
  void FlushInput();
  // Writes all bytes, waiting at most the write time-out (from the clock seam) for the device to
  // take them; returns the count written.
  std::size_t Write(std::string_view bytes);
  // Waits up to the read time-out for data, then returns what is there (at most maxBytes); empty
  // when nothing arrived. A time-out of 0 does not wait. On a hung-up line (other end gone) it
  // returns empty after the time-out too, so read loops do not spin.
  std::string Read(std::size_t maxBytes);
  // Waits up to timeoutMs for data (instead of the configured read time-out).
  std::string ReadWithin(std::size_t maxBytes, int timeoutMs);
  // The CTS line. A device without modem lines (TIOCMGET fails with ENOTTY, as a pseudo-terminal)
  // counts as CTS on; any other failure counts as off.
  bool Cts() const;
  // Clears exclusive mode and closes. Safe to call when closed.
  void Close();

  int NativeHandle() const { return fd_; }

 private:
  int fd_ = -1;
  SerialSettings settings_;
  termios attributes_{};            // as last set on the open port
  std::optional<bool> dtr_;         // DTR as last set on the open port; none when not set yet
  mutable bool modemLines_ = true;  // false once the device has shown it has none (ENOTTY)
  std::string knownDevice_;         // the device whose attributes this object set last
  bool unsent_ = false;             // bytes written and no answer read since
};

// Test seam for the CTS line: when set, Cts() returns what the probe gives for the port's
// descriptor instead of reading the modem lines. Pass nullptr to restore the real line.
void SetCtsProbe(std::function<bool(int fd)> probe);

}  // namespace platform
