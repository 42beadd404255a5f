// TDirectComm: the manager's own small serial port, used by the start-up printer search to probe a
// port directly (115200 baud, even parity, 8 data bits, 1 stop bit, no flow control), apart from
// the library's ports. Every wait is bounded: a read waits at most the read time-out for its first
// byte, a write at most one second.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SerialPort.h"

namespace nimbral {

// A USB serial adapter as the port listing reports it.
struct TSerialUSBDevice {
  std::string portName;  // "COM12": the whole name, never cut
  std::string deviceClass;
  std::string description;  // the listing gives none
  std::string friendlyName;
};

class TDirectComm {
 public:
  static constexpr int kBaud = 115200;
  static constexpr char kParity = 'E';
  static constexpr int kDataBits = 8;
  static constexpr int kStopBits = 1;
  static constexpr std::size_t kChunk = 256;      // bytes asked of one read
  static constexpr std::size_t kMaxReply = 2048;  // a reply stops growing here
  static constexpr int kWriteTimeoutMs = 1000;

  TDirectComm() = default;
  TDirectComm(const TDirectComm&) = delete;
  TDirectComm& operator=(const TDirectComm&) = delete;

  // The port name ("COM3") as the system resolves it (platform::SerialDevicePath).
  void SetPort(std::string name) { portName_ = std::move(name); }
  const std::string& Port() const { return portName_; }

  // Closes the port if open, then opens it exclusive and non-blocking, sets 115200 8E1 without flow
  // control and the read time-out the object was made with (6 s); the kernel's queues serve as
  // they are. False when the port cannot be opened (missing, not a terminal, held by another).
  bool Open();
  // Read time-out of the open port: a read waits up to seconds for its first byte; writes get one
  // second. False when the port is not open.
  bool SetTimeouts(int seconds);
  // Clears the exclusive flag and closes; safe when closed.
  void Close();
  bool IsOpen() const { return open_; }
  // The CTS line; a device without modem lines counts as on; false when the port is closed.
  bool CTSOn() const;

  // Lists every USB serial adapter among the listed serial ports (platform::ListSerialPorts).
  void EnumerateUSBPorts();
  const std::vector<TSerialUSBDevice>& USBDevices() const { return usbDevices_; }
  // The first USB adapter whose port name equals name exactly; its friendly name into friendlyName.
  bool FindPort(std::string_view name, std::string& friendlyName) const;

  // Writes the whole text. An open port must have CTS on, else nothing is written; a closed port
  // is opened first.
  bool Send(std::string_view text);
  // Appends to reply what arrives, in reads of up to 256 bytes, until it ends with '}', a read
  // waits out its time-out with nothing, or 2048 bytes are in. Same open/CTS rule as Send. True
  // when at least one byte arrived; on false the port is closed.
  bool Receive(std::string& reply);
  // Send, then reply emptied and Receive.
  bool SendReceive(std::string_view text, std::string& reply);

 private:
  // The port is usable for an exchange: open with CTS on, or opened now.
  bool ReadyForExchange();

  platform::SerialPort port_;
  std::string portName_ = "COM1";
  int readTimeoutSeconds_ = 6;  // used when the port is opened
  std::vector<TSerialUSBDevice> usbDevices_;
  bool open_ = false;
};

}  // namespace nimbral
