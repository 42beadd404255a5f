// Out32/Inp32 over Linux ppdev. An address names a register of the port whose base is the address
// with its two low bits cleared: base (data), base + 1 (status), base + 2 (control). The port is
// the /dev/parportN whose /proc/sys/dev/parport/parportN/base-addr gives that base, else
// /dev/parport0. It is opened and claimed on first use and released when the library unloads; a
// port that cannot be opened is tried again at the next call and meanwhile reads as 0 (busy, off
// line) and ignores writes. A request the port refuses is logged on standard error, once until the
// same request works again.
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "outside/inpout32/Inpout32.h"

namespace {

enum Register { kData = 0, kStatus = 1, kControl = 2 };

struct Port {
  int fd = -1;
  bool reverse = false;             // data lines set to input (control bit 0x20)
  std::string device;               // for the log
  std::set<unsigned long> failing;  // requests whose failure is logged already
};

// Sends request to the port; false, logged once until it works again, when the port refuses it.
bool Request(Port& port, unsigned long request, const char* name, void* argument) {
  if (ioctl(port.fd, request, argument) == 0) {
    port.failing.erase(request);
    return true;
  }
  const int failure = errno;
  if (port.failing.insert(request).second) {
    std::fprintf(stderr, "libinpout32: %s on %s failed: %s\n", name, port.device.c_str(),
                 std::strerror(failure));
  }
  return false;
}

// The claimed ports by base address, released when the library unloads.
struct Ports {
  ~Ports() {
    for (auto& [base, port] : byBase) {
      if (port.fd < 0) continue;
      Request(port, PPRELEASE, "PPRELEASE", nullptr);
      close(port.fd);
    }
  }
  std::mutex mutex;
  std::map<unsigned, Port> byBase;
};

Ports ports;

// The parport whose base address is base; parport0 when none lists it.
std::string DeviceOf(unsigned base) {
  for (int n = 0; n < 8; ++n) {
    std::ifstream listing("/proc/sys/dev/parport/parport" + std::to_string(n) + "/base-addr");
    unsigned long listed = 0;
    if (listing >> listed && listed == base) return "/dev/parport" + std::to_string(n);
  }
  return "/dev/parport0";
}

// The claimed port of base, opened on first use; nullptr when it cannot be had now.
Port* PortOf(unsigned base) {
  Port& port = ports.byBase[base];
  if (port.fd >= 0) return &port;
  port.device = DeviceOf(base);
  port.fd = open(port.device.c_str(), O_RDWR | O_CLOEXEC);
  if (port.fd < 0) return nullptr;
  if (!Request(port, PPCLAIM, "PPCLAIM", nullptr)) {
    close(port.fd);
    port.fd = -1;
    return nullptr;
  }
  return &port;
}

unsigned AddressOf(short address) {
  return static_cast<unsigned short>(address);
}

}  // namespace

void Out32(short address, short value) {
  unsigned full = AddressOf(address);
  std::lock_guard lock(ports.mutex);
  Port* port = PortOf(full & ~3u);
  if (!port) return;
  unsigned char byte = static_cast<unsigned char>(value);
  switch (full & 3u) {
    case kData:
      Request(*port, PPWDATA, "PPWDATA", &byte);
      break;
    case kControl: {
      int reverse = (byte & 0x20) != 0;
      if (reverse != port->reverse && Request(*port, PPDATADIR, "PPDATADIR", &reverse)) {
        port->reverse = reverse;
      }
      unsigned char lines = byte & 0x0F;  // strobe, auto feed, init, select
      Request(*port, PPWCONTROL, "PPWCONTROL", &lines);
      break;
    }
    default:
      break;  // the status register is read-only
  }
}

short Inp32(short address) {
  unsigned full = AddressOf(address);
  std::lock_guard lock(ports.mutex);
  Port* port = PortOf(full & ~3u);
  if (!port) return 0;
  unsigned char byte = 0xFF;
  switch (full & 3u) {
    case kData:
      Request(*port, PPRDATA, "PPRDATA", &byte);
      break;
    case kStatus:
      if (!Request(*port, PPRSTATUS, "PPRSTATUS", &byte)) byte = 0;
      break;
    case kControl:
      Request(*port, PPRCONTROL, "PPRCONTROL", &byte);
      break;
    default:
      break;
  }
  return byte;
}
