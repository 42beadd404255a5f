#include "platform/SerialPortList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/Folders.h"

namespace platform {

namespace {

// n of a "COMn" entry name; -1 for any other name.
long ListedComNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 9 || name.compare(0, 3, "COM") != 0) return -1;
  long number = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Names listed one per line in the folder's "usb" file.
std::set<std::string> ListedAsUsb(const std::string& folder) {
  std::set<std::string> names;
  std::ifstream file(folder + "/usb");
  for (std::string line; std::getline(file, line);) {
    line.erase(line.find_last_not_of(" \t\r") + 1);
    line.erase(0, line.find_first_not_of(" \t"));
    if (!line.empty()) names.insert(line);
  }
  return names;
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// True when one of the path's folders is a USB bus ("usb1", "usb2", ...).
bool UnderUsbBus(std::string_view path) {
  for (;;) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part.size() > 3 && part.substr(0, 3) == "usb" &&
        part.find_first_not_of("0123456789", 3) == std::string_view::npos) {
      return true;
    }
    if (slash == std::string_view::npos) return false;
    path.remove_prefix(slash + 1);
  }
}

// True when the device behind the link is a USB serial adapter in sysfs
// (/sys/class/tty/ttyUSB0/device -> /sys/devices/pci0000:00/.../usb1/1-2/1-2:1.0/ttyUSB0).
bool IsUsbInSysfs(const std::string& link) {
  std::string device = RealPath(link);
  std::string name = device.substr(device.rfind('/') + 1);
  if (name.empty()) return false;
  return UnderUsbBus(RealPath("/sys/class/tty/" + name + "/device"));
}

}  // namespace

std::vector<ListedPort> ListSerialPorts() {
  std::string folder = DeviceFolder();
  std::vector<std::pair<long, ListedPort>> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::set<std::string> usb = ListedAsUsb(folder);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    long number = ListedComNumber(name);
    struct stat info;
    std::string link = folder + "/" + name;
    if (number < 0 || stat(link.c_str(), &info) != 0) continue;  // a link to an unplugged device
    found.push_back({number, {name, usb.count(name) > 0 || IsUsbInSysfs(link)}});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
  });
  std::vector<ListedPort> ports;
  for (auto& [number, port] : found) ports.push_back(std::move(port));
  return ports;
}

}  // namespace platform
