// TDirectComm, the manager's own probe port, against the emulator on a pseudo-terminal.
#include "manager/main/DirectComm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "manager/main/BuscaImpressora.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/HostFolder.h"

namespace nimbral {
namespace {

const std::string kSonda = BuscaImpressora::kTextoSonda;
// A printer's answer to the probe, its indicator off: packet 0, code 0, the indicator as a number
// and as a flag, then the length of the text before it (46).
const std::string kRespostaSonda = "{0;0;ValorNumericoIndicador=0 ValorIndicador=0;46}";

// Every reading of the steady clock is an hour later than the last, so each wait for a reply ends
// at once, as after its whole time-out.
class LeapingClock : public platform::Clock {
 public:
  std::chrono::steady_clock::time_point Now() const override {
    return std::chrono::steady_clock::now() + std::chrono::hours(++leaps_);
  }
  void SleepFor(std::chrono::milliseconds) override {}

 private:
  mutable std::atomic<long> leaps_{0};
};

class DirectCommTest : public testing::Test {
 protected:
  void SetUp() override { host.LinkPort("COM1", printer.DevicePath()); }
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::SetCtsProbe(nullptr);
  }

  // The port opened on COM1 with a read time-out of two seconds.
  void OpenCom1() {
    comm.SetPort("COM1");
    ASSERT_TRUE(comm.Open());
    ASSERT_TRUE(comm.SetTimeouts(2));
  }

  testing_support::HostFolder host;
  emulator::Emulator printer;
  TDirectComm comm;
};

TEST_F(DirectCommTest, ProbeTextReachesThePrinterAsSentAndItsReplyComesBack) {
  OpenCom1();
  EXPECT_TRUE(comm.CTSOn());  // a pseudo-terminal has no modem lines: CTS counts as on
  std::string reply = "left over";
  ASSERT_TRUE(comm.SendReceive(kSonda, reply));
  EXPECT_EQ(reply, kRespostaSonda);
  EXPECT_EQ(printer.ReceivedFrames(), std::vector<std::string>{kSonda});
}

TEST_F(DirectCommTest, ReplyInPiecesIsGatheredUpToItsClosingBrace) {
  OpenCom1();
  std::string whole;
  ASSERT_TRUE(comm.SendReceive(kSonda, whole));
  printer.AddFault("LeIndicador", 1,
                   emulator::Fault::InPieces({3, 9}, std::chrono::milliseconds(30)));
  std::string pieced;
  ASSERT_TRUE(comm.SendReceive(kSonda, pieced));
  EXPECT_EQ(pieced, whole);
}

TEST_F(DirectCommTest, ReplyWithoutClosingBraceStopsAt2048Bytes) {
  OpenCom1();
  printer.AddFault("LeIndicador", 1, emulator::Fault::GarbageBytes(std::string(3000, 'x')));
  std::string reply;
  ASSERT_TRUE(comm.SendReceive(kSonda, reply));
  EXPECT_EQ(reply, std::string(TDirectComm::kMaxReply, 'x'));
}

TEST_F(DirectCommTest, SilentPrinterEndsTheReceiveAfterItsTimeOutAndClosesThePort) {
  OpenCom1();
  LeapingClock clock;
  platform::SetClock(&clock);
  printer.AddFault("LeIndicador", 0, emulator::Fault::Silent());
  std::string reply;
  EXPECT_FALSE(comm.SendReceive(kSonda, reply));
  EXPECT_TRUE(reply.empty());
  EXPECT_FALSE(comm.IsOpen());
}

TEST_F(DirectCommTest, CtsOffRefusesToSendOnTheOpenPort) {
  OpenCom1();
  platform::SetCtsProbe([](int) { return false; });
  EXPECT_FALSE(comm.CTSOn());
  EXPECT_FALSE(comm.Send(kSonda));
  std::string reply;
  EXPECT_FALSE(comm.Receive(reply));
  EXPECT_TRUE(printer.ReceivedFrames().empty());
}

TEST_F(DirectCommTest, ClosedPortIsOpenedBySend) {
  comm.SetPort("COM1");
  std::string reply;
  ASSERT_TRUE(comm.SendReceive(kSonda, reply));
  EXPECT_TRUE(comm.IsOpen());
  EXPECT_EQ(reply, kRespostaSonda);
}

TEST_F(DirectCommTest, PortsThatCannotBeOpenedFail) {
  host.LinkPort("COM2", "/dev/null");                 // not a terminal
  host.LinkPort("COM3", host.Root() + "/unplugged");  // nothing behind the link
  platform::SerialPort holder;
  ASSERT_TRUE(holder.Open("COM1"));  // held exclusively by someone else
  for (const char* port : {"COM1", "COM2", "COM3"}) {
    comm.SetPort(port);
    EXPECT_FALSE(comm.Open()) << port;
    EXPECT_FALSE(comm.IsOpen()) << port;
    EXPECT_FALSE(comm.CTSOn()) << port;
  }
}

TEST_F(DirectCommTest, ClosingLeavesThePortFreeForTheLibrary) {
  OpenCom1();
  platform::SerialPort next;
  EXPECT_FALSE(next.Open("COM1"));
  comm.Close();
  EXPECT_TRUE(next.Open("COM1"));
}

TEST(DirectCommUsbTest, ListsEveryUsbAdapterByItsWholeName) {
  testing_support::HostFolder host;
  for (const char* name : {"COM1", "COM3", "COM12"}) host.LinkPort(name, "/dev/null");
  host.Write("dev/usb", "COM12\nCOM3\n");
  TDirectComm comm;
  comm.EnumerateUSBPorts();
  std::vector<std::string> names;
  for (const TSerialUSBDevice& device : comm.USBDevices()) names.push_back(device.portName);
  EXPECT_EQ(names, (std::vector<std::string>{"COM3", "COM12"}));
  std::string friendly;
  EXPECT_FALSE(comm.FindPort("COM1", friendly));  // COM12 is not cut to COM1
  EXPECT_TRUE(comm.FindPort("COM12", friendly));
  EXPECT_EQ(friendly, "COM12");
  EXPECT_TRUE(comm.FindPort("COM3", friendly));
  EXPECT_EQ(friendly, "COM3");
}

}  // namespace
}  // namespace nimbral
