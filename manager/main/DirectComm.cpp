/*
 * Runs short request-and-reply exchanges on one serial port. Send and Receive both pass through
 * ReadyForExchange, which opens a closed port on demand and insists on CTS for an open one; open_
 * is the state they share. A Receive that gets no byte closes the port, so the next exchange
 * starts by opening it again.
 */
#include "manager/main/DirectComm.h"

#include <algorithm>
#include <climits>

#include "platform/SerialPortList.h"

namespace nimbral {

namespace {

platform::SerialSettings ProbeSettings(int readTimeoutSeconds) {
  platform::SerialSettings settings;
  settings.baud = TDirectComm::kBaud;
  settings.parity = platform::Parity::Even;
  settings.dataBits = TDirectComm::kDataBits;
  settings.stopBits = TDirectComm::kStopBits;
  settings.ctsFlowControl = false;
  settings.rtsHandshake = false;
  // Widened before multiplying and then capped, so a large value cannot overflow int: 3000000 s
  // makes 3000000000 ms and is cut to INT_MAX. A negative value counts as 0.
  long long milliseconds = static_cast<long long>(std::max(readTimeoutSeconds, 0)) * 1000;
  settings.readTimeoutMs = static_cast<int>(std::min<long long>(milliseconds, INT_MAX));
  settings.writeTimeoutMs = TDirectComm::kWriteTimeoutMs;
  return settings;
}

}  // namespace

// Configure's result is not looked at: 115200 8E1 suits every serial device, and a pseudo-terminal
// (the emulator) drops the parity bit, which termios reports as a failure whenever nothing else
// changed. The time-outs are kept in any case.
bool TDirectComm::Open() {
  Close();
  open_ = port_.Open(portName_);
  if (open_) port_.Configure(ProbeSettings(readTimeoutSeconds_));
  return open_;
}

bool TDirectComm::SetTimeouts(int seconds) {
  if (!open_) return false;
  // readTimeoutSeconds_ is not changed, so a later Open goes back to the object's own time-out.
  port_.Configure(ProbeSettings(seconds));
  return true;
}

void TDirectComm::Close() {
  port_.Close();
  open_ = false;
}

bool TDirectComm::CTSOn() const {
  return open_ && port_.Cts();
}

void TDirectComm::EnumerateUSBPorts() {
  usbDevices_.clear();
  for (const platform::ListedPort& listed : platform::ListSerialPorts()) {
    if (!listed.usb) continue;
    usbDevices_.push_back({listed.name, "Ports", "", listed.name});
  }
}

bool TDirectComm::FindPort(std::string_view name, std::string& friendlyName) const {
  for (const TSerialUSBDevice& device : usbDevices_) {
    if (device.portName == name) {
      friendlyName = device.friendlyName;
      return true;
    }
  }
  return false;
}

bool TDirectComm::ReadyForExchange() {
  return open_ ? CTSOn() : Open();
}

bool TDirectComm::Send(std::string_view text) {
  if (!ReadyForExchange()) return false;
  // Drops bytes left from an earlier exchange, which Receive would otherwise take for the answer
  // to this text.
  port_.FlushInput();
  return port_.Write(text) == text.size();
}

bool TDirectComm::Receive(std::string& reply) {
  if (!ReadyForExchange()) return false;
  bool arrived = false;
  // Testing arrived first keeps back() off an empty string and stops a '}' already in reply from
  // ending the wait.
  while (reply.size() < kMaxReply && !(arrived && reply.back() == '}')) {
    std::string chunk = port_.Read(std::min(kChunk, kMaxReply - reply.size()));
    if (chunk.empty()) break;
    reply += chunk;
    arrived = true;
  }
  if (!arrived) Close();
  return arrived;
}

bool TDirectComm::SendReceive(std::string_view text, std::string& reply) {
  if (!Send(text)) return false;
  reply.clear();
  return Receive(reply);
}

}  // namespace nimbral
