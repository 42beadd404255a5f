// Serial-port listing: the stand-in for the registry keys of serial and USB serial ports.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ListedPort {
  std::string name;  // "COM3"
  bool usb = false;  // a USB serial adapter
};

// The COMn names found in $SARVO_DEV_DIR (default /dev/sarvo), in numeric order. A name is a USB
// port when the device it points to is a USB serial adapter in sysfs (/sys/class/tty/<dev>/device
// leads to a USB interface), or when $SARVO_DEV_DIR/usb lists it (test double for sysfs).
std::vector<ListedPort> ListSerialPorts();

}  // namespace platform
