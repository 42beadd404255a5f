// Serial-port listing from a fake device folder ($SARVO_DEV_DIR); its "usb" file stands in for
// sysfs.
#include "platform/SerialPortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/HostFolder.h"

namespace {

using platform::ListedPort;
using platform::ListSerialPorts;

// Keeps the order of the listing, so comparing the names also checks how they were sorted.
std::vector<std::string> Names(const std::vector<ListedPort>& ports) {
  std::vector<std::string> names;
  for (const ListedPort& port : ports) names.push_back(port.name);
  return names;
}

TEST(SerialPortListTest, ListsComNamesInNumericOrder) {
  testing_support::HostFolder host;
  for (const char* name : {"COM12", "COM2", "COM10", "COM1"}) host.LinkPort(name, "/dev/null");
  // The link leads to nothing, so COM4 must be missing from the result.
  host.LinkPort("COM4", host.Root() + "/unplugged");
  // Only upper-case COM followed by digits alone counts: a suffix, a missing number or lower case
  // keeps an entry out of the list.
  for (const char* other : {"ttyS0", "com3", "COM", "COMX", "COM5.bak"}) {
    host.LinkPort(other, "/dev/null");
  }
  host.Write("dev/usb", "");
  // Sorted as text, COM10 and COM12 would come before COM2.
  EXPECT_EQ(Names(ListSerialPorts()), (std::vector<std::string>{"COM1", "COM2", "COM10", "COM12"}));
}

TEST(SerialPortListTest, MarksEveryPortTheUsbFileNames) {
  testing_support::HostFolder host;
  for (const char* name : {"COM1", "COM3", "COM7", "COM12"}) host.LinkPort(name, "/dev/null");
  // Line ends of both kinds and spaces around a name must not matter. COM9 has no link, so naming
  // it adds no port, and the COM12 entry must not mark COM1, whose name it begins with.
  host.Write("dev/usb", "COM3\r\n  COM12 \nCOM9\n");
  std::vector<ListedPort> ports = ListSerialPorts();
  ASSERT_EQ(Names(ports), (std::vector<std::string>{"COM1", "COM3", "COM7", "COM12"}));
  std::vector<bool> usb;
  for (const ListedPort& port : ports) usb.push_back(port.usb);
  EXPECT_EQ(usb, (std::vector<bool>{false, true, false, true}));
}

TEST(SerialPortListTest, MissingDeviceFolderListsNothing) {
  testing_support::HostFolder host;
  setenv("SARVO_DEV_DIR", (host.Root() + "/none").c_str(), 1);
  EXPECT_TRUE(ListSerialPorts().empty());
}

}  // namespace
