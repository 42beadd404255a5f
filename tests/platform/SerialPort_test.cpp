// Serial ports over a real pseudo-terminal: the test holds the master side, the port opens the
// slave through $SARVO_DEV_DIR/COM5 as the library would.
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/Clock.h"
#include "platform/SerialTermios.h"
#include "support/HostFolder.h"

namespace {

using platform::Parity;
using platform::SerialPort;
using platform::SerialSettings;

// Gives each test a fresh pseudo-terminal whose slave is reachable as COM5, while the test plays
// the device at the master end.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    int slave = -1;
    ASSERT_EQ(openpty(&master_, &slave, name, nullptr, nullptr), 0);
    close(slave);  // the port under test opens it again by name
    host.LinkPort("COM5", name);
  }
  // The probe and the clock are set for the whole process, so they are taken back here to keep one
  // test's from reaching the next. A test that closes the master itself sets master_ to -1, which
  // skips the close.
  void TearDown() override {
    platform::SetCtsProbe(nullptr);
    platform::SetClock(nullptr);
    if (master_ >= 0) close(master_);
  }

  // On Linux the master reports the terminal settings of the slave, so a test can see what the
  // port set without opening the device a second time.
  termios DeviceAttributes() const {
    termios attributes{};
    EXPECT_EQ(tcgetattr(master_, &attributes), 0);
    return attributes;
  }
  // ASSERT_EQ leaves only this helper when it fails; the calling test is marked failed but runs
  // on.
  void MasterWrites(std::string_view bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads from the master until count bytes came or a second passed.
  std::string MasterReads(std::size_t count) const {
    std::string bytes;
    pollfd entry{master_, POLLIN, 0};
    // The second is counted afresh for each poll. As a read takes up to 256 bytes, the result can
    // be longer than count, which lets a comparison catch surplus bytes.
    while (bytes.size() < count && poll(&entry, 1, 1000) > 0) {
      char buffer[256];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  // Waits until bytes the master wrote can be read at the port.
  static bool Arrived(const SerialPort& port) {
    // Bytes written to the master may take a moment to reach the slave's input queue, so tests
    // wait here before they read or flush.
    pollfd entry{port.NativeHandle(), POLLIN, 0};
    return poll(&entry, 1, 1000) == 1;
  }

  testing_support::HostFolder host;
  int master_ = -1;
};

TEST(SerialDevicePathTest, MapsComNames) {
  testing_support::HostFolder host;
  host.LinkPort("COM3", "/dev/null");
  host.LinkPort("COM12", "/dev/null");
  const struct {
    const char *name, *expected;  // "<dev>" stands for $SARVO_DEV_DIR
  } cases[] = {
      {"COM3", "<dev>/COM3"},
      {"com3", "<dev>/COM3"},
      {"\\\\.\\COM3", "<dev>/COM3"},
      {"\\\\.\\cOm12", "<dev>/COM12"},
      {"COM12", "<dev>/COM12"},
      {"COM1", "/dev/ttyS0"},
      {"\\\\.\\COM2", "/dev/ttyS1"},
      {"COM10", "/dev/ttyS9"},
      {"/tmp/port", "/tmp/port"},
      {"LPT1", "LPT1"},
      {"COMX", "COMX"},
      {"COM", "COM"},
  };
  for (const auto& c : cases) {
    std::string expected = c.expected;
    // substr(5) drops the five characters of "<dev>", so "<dev>/COM3" becomes the folder followed
    // by "/COM3".
    if (expected.rfind("<dev>", 0) == 0) expected = host.Devices() + expected.substr(5);
    EXPECT_EQ(platform::SerialDevicePath(c.name), expected) << c.name;
  }
}

TEST(SerialSettingsTest, FramingBecomesTerminalFlags) {
  // The last two rows turn on one of the two handshake settings each: either alone is enough for
  // CRTSCTS, since the terminal has a single flag for both directions.
  const struct {
    Parity parity;
    int dataBits, stopBits;
    bool cts, rts;
    tcflag_t expected;  // of PARENB, PARODD, CSIZE, CSTOPB, CRTSCTS
  } cases[] = {
      {Parity::Even, 8, 1, true, true, PARENB | CS8 | CRTSCTS},
      {Parity::None, 8, 1, false, false, CS8},
      {Parity::Odd, 7, 2, false, false, PARENB | PARODD | CS7 | CSTOPB},
      {Parity::None, 8, 1, false, true, CS8 | CRTSCTS},
      {Parity::None, 8, 1, true, false, CS8 | CRTSCTS},
  };
  for (const auto& c : cases) {
    termios attributes{};
    // The attributes start with flags that the settings must clear. From all zeros, code that only
    // sets bits would pass as well.
    attributes.c_iflag = INPCK | IXON | ICRNL;
    attributes.c_cflag = PARENB | PARODD | CSTOPB | CRTSCTS;
    SerialSettings settings;
    settings.parity = c.parity;
    settings.dataBits = c.dataBits;
    settings.stopBits = c.stopBits;
    settings.ctsFlowControl = c.cts;
    settings.rtsHandshake = c.rts;
    ASSERT_TRUE(platform::ApplySerialSettings(settings, attributes));
    EXPECT_EQ(attributes.c_cflag & (PARENB | PARODD | CSIZE | CSTOPB | CRTSCTS), c.expected)
        << "parity " << int(c.parity) << " bits " << c.dataBits << c.stopBits;
    EXPECT_EQ(attributes.c_iflag & (INPCK | IXON | ICRNL), 0u) << "parity checked or bytes changed";
    // CREAD lets the receiver work and CLOCAL ignores the carrier line, so both must be on
    // whatever the framing.
    EXPECT_EQ(attributes.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  }
}

TEST(SerialSettingsTest, UnsupportedSettingsAreRefused) {
  // The unary plus turns each lambda into a plain function pointer, giving the list the one
  // element type it needs. Each change spoils a single setting and leaves the others at their
  // defaults.
  for (auto change :
       {+[](SerialSettings& s) { s.baud = 14400; }, +[](SerialSettings& s) { s.dataBits = 9; },
        +[](SerialSettings& s) { s.stopBits = 3; }}) {
    SerialSettings settings;
    change(settings);
    termios attributes{};
    // CS6 serves as a marker: it must still be there after the refusal, so the settings have to be
    // checked before the control flags are touched.
    attributes.c_cflag = CS6;
    EXPECT_FALSE(platform::ApplySerialSettings(settings, attributes));
    EXPECT_EQ(attributes.c_cflag, tcflag_t{CS6}) << "attributes changed by a refused setting";
  }
}

TEST_F(SerialPortTest, ConfigureReachesTheDevice) {
  // The rows run on one open port, so each must also undo the one before: the third sets odd
  // parity and two stop bits, and the fourth must clear both.
  const struct {
    int baud;
    speed_t speed;
    Parity parity;
    int stopBits;
    bool cts, rts;
  } cases[] = {
      {115200, B115200, Parity::Even, 1, true, true},
      {9600, B9600, Parity::None, 1, false, false},
      {57600, B57600, Parity::Odd, 2, false, false},
      {19200, B19200, Parity::None, 1, false, true},
  };
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  for (const auto& c : cases) {
    SerialSettings settings;
    settings.baud = c.baud;
    settings.parity = c.parity;
    settings.stopBits = c.stopBits;
    settings.ctsFlowControl = c.cts;
    settings.rtsHandshake = c.rts;
    ASSERT_TRUE(port.Configure(settings)) << c.baud;
    // A pseudo-terminal keeps speed, PARODD, CSTOPB and CRTSCTS (it drops PARENB and CSIZE).
    termios device = DeviceAttributes();
    EXPECT_EQ(cfgetospeed(&device), c.speed) << c.baud;
    EXPECT_EQ(cfgetispeed(&device), c.speed) << c.baud;
    EXPECT_EQ((device.c_cflag & PARODD) != 0, c.parity == Parity::Odd) << c.baud;
    EXPECT_EQ((device.c_cflag & CSTOPB) != 0, c.stopBits == 2) << c.baud;
    EXPECT_EQ((device.c_cflag & CRTSCTS) != 0, c.cts || c.rts) << c.baud;
    EXPECT_EQ(device.c_lflag & (ICANON | ECHO | ISIG), 0u) << "not raw";
    EXPECT_EQ(device.c_oflag & OPOST, 0u) << "not raw";
  }
  SerialSettings unsupported;
  unsupported.baud = 14400;
  EXPECT_FALSE(port.Configure(unsupported));
  termios device = DeviceAttributes();
  // 19200 is the speed of the last row accepted above, so the refused 14400 must leave it in
  // place.
  EXPECT_EQ(cfgetospeed(&device), B19200) << "a refused speed changed the device";
}

// Configure is not called here: Open alone must leave line mode. With ICANON, input would wait for
// a line end; with ECHO, it would be sent back to the device; with ICRNL, a carriage return would
// arrive as a line feed.
TEST_F(SerialPortTest, OpenSetsRawModeAtOnce) {
  SerialPort port;
  ASSERT_TRUE(port.Open("\\\\.\\COM5"));
  termios device = DeviceAttributes();
  EXPECT_NE(device.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(device.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(device.c_iflag & ICRNL, 0u);
}

// Reopened, the port sets what it set before whole, even when another program changed the device
// meanwhile or the name now leads to another device.
TEST_F(SerialPortTest, ReopenSetsTheSettingsAgainOnWhatTheNameLeadsTo) {
  SerialSettings settings;
  settings.baud = 115200;
  settings.parity = Parity::Odd;
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  ASSERT_TRUE(port.Configure(settings));
  port.Close();
  auto expectSettings = [](const termios& device, const char* when) {
    EXPECT_EQ(cfgetospeed(&device), B115200) << when;
    EXPECT_NE(device.c_cflag & PARODD, 0u) << when;
    EXPECT_EQ(device.c_lflag & (ICANON | ECHO), 0u) << when;
  };

  // Plays the other program: with the port closed, the settings are changed through the master to
  // line mode with echo, no PARODD and 9600. The same settings are then configured again, so a
  // port that skipped them as already set would fail here.
  termios cooked = DeviceAttributes();
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_cflag &= ~PARODD;
  cfsetspeed(&cooked, B9600);
  ASSERT_EQ(tcsetattr(master_, TCSANOW, &cooked), 0);
  ASSERT_TRUE(port.Open("COM5"));
  ASSERT_TRUE(port.Configure(settings));
  expectSettings(DeviceAttributes(), "changed by another program");
  port.Close();

  int otherMaster = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&otherMaster, &slave, name, nullptr, nullptr), 0);
  close(slave);
  // From here on COM5 leads to the second pseudo-terminal. The result is therefore read from
  // otherMaster, as DeviceAttributes would still show the first one.
  host.LinkPort("COM5", name);
  ASSERT_TRUE(port.Open("COM5"));
  ASSERT_TRUE(port.Configure(settings));
  termios other{};
  EXPECT_EQ(tcgetattr(otherMaster, &other), 0);
  expectSettings(other, "another device");
  port.Close();
  close(otherMaster);
}

TEST_F(SerialPortTest, BytesTravelBothWaysUnchanged) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  ASSERT_TRUE(port.Configure(SerialSettings{}));
  // The length of 14 is given because the frame holds a NUL. Output processing, if left on, could
  // add a carriage return before the line feed.
  const std::string frame("\x02{\"cmd\"}\r\n\x00\xFF\x1B\x03", 14);
  EXPECT_EQ(port.Write(frame), frame.size());
  EXPECT_EQ(MasterReads(frame.size()), frame);

  // Bytes a terminal that is not raw would alter or swallow: a carriage return, the usual erase
  // character 0x7F, and 0x13 and 0x11, which stop and restart output under IXON.
  const std::string reply("\r\x00\x7F\x13\x11\xE7", 6);
  MasterWrites(reply);
  ASSERT_TRUE(Arrived(port));
  EXPECT_EQ(port.ReadWithin(1024, 1000), reply);
}

TEST_F(SerialPortTest, ReadTakesAtMostMaxBytes) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  MasterWrites("0123456789");
  ASSERT_TRUE(Arrived(port));
  // The first read stops at 4 bytes and leaves the other 6 queued. The second asks for 100 and
  // must return those 6 instead of failing for want of more.
  EXPECT_EQ(port.ReadWithin(4, 1000), "0123");
  EXPECT_EQ(port.ReadWithin(100, 1000), "456789");
  EXPECT_EQ(port.ReadWithin(0, 0), "");
}

TEST_F(SerialPortTest, FlushInputDropsBytesNotRead) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  MasterWrites("stale");
  // Without this wait the flush could run before the bytes arrive, and "stale" would then turn up
  // in the read below.
  ASSERT_TRUE(Arrived(port));
  port.FlushInput();
  MasterWrites("fresh");
  EXPECT_EQ(port.ReadWithin(1024, 1000), "fresh");
}

TEST_F(SerialPortTest, ReadOfAQuietLineReturnsEmptyAfterItsTimeOut) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  SerialSettings settings;
  settings.readTimeoutMs = 100;
  ASSERT_TRUE(port.Configure(settings));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(1024), "");
  auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound allows 10 ms less than the time-out for rounding, and the upper one is wide so
  // that a busy machine does not fail the test.
  EXPECT_GE(waited, std::chrono::milliseconds(90)) << "returned before the time-out";
  EXPECT_LT(waited, std::chrono::seconds(5)) << "did not return at the time-out";
}

TEST_F(SerialPortTest, WriteGivesUpAtItsTimeOutWhenNobodyReads) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  SerialSettings settings;
  settings.writeTimeoutMs = 100;
  ASSERT_TRUE(port.Configure(settings));
  // Four MiB is far more than a pseudo-terminal buffers, and nothing reads the master. Write must
  // therefore return the part it got rid of: more than nothing, less than everything.
  const std::string flood(4 << 20, 'x');
  std::size_t written = port.Write(flood);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, flood.size());
}

// Sleeping only moves the time forward, so code that waits for a deadline reaches it at once, and
// slept adds up how long it would have waited.
class RecordingClock : public platform::Clock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  void SleepFor(std::chrono::milliseconds duration) override {
    slept += duration;
    now += duration;
  }
  std::chrono::steady_clock::time_point now{};
  std::chrono::milliseconds slept{0};
};

TEST_F(SerialPortTest, ReadOfAHungUpLineWaitsOutItsTimeOut) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  close(master_);  // the other end is gone: the line polls ready with nothing to read
  // Marks the master as closed, so that TearDown does not close a descriptor number that may by
  // then belong to something else.
  master_ = -1;
  RecordingClock clock;
  platform::SetClock(&clock);
  EXPECT_EQ(port.ReadWithin(1024, 500), "");
  // An exact 500 shows that the whole time-out was slept through the clock, although poll reports
  // a hung-up line as ready straight away.
  EXPECT_EQ(clock.slept, std::chrono::milliseconds(500)) << "a caller's read loop would spin";
}

TEST_F(SerialPortTest, PortThatCannotBeOpenedFailsAtOnce) {
  host.LinkPort("COM7", host.Root() + "/unplugged");
  host.Write("not-a-terminal", "x");
  // Three kinds of failure: a link that leads nowhere, a path that does not exist, and a plain
  // file, which can be opened but has no terminal settings.
  for (std::string name :
       {std::string("COM7"), host.Root() + "/missing", host.Root() + "/not-a-terminal"}) {
    SerialPort port;
    EXPECT_FALSE(port.Open(name)) << name;
    EXPECT_FALSE(port.IsOpen()) << name;
    // A port that is not open answers quietly: no bytes read, none written and CTS off.
    EXPECT_EQ(port.Read(10), "");
    EXPECT_EQ(port.Write("x"), 0u);
    EXPECT_FALSE(port.Cts());
  }
}

TEST_F(SerialPortTest, OpenPortIsExclusiveUntilClosed) {
  SerialPort first;
  ASSERT_TRUE(first.Open("COM5"));
  SerialPort second;
  EXPECT_FALSE(second.Open("COM5")) << "second open in the same process";

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SerialPort other;
    // _exit ends the child without running the test framework or the destructors copied from the
    // parent. Status 0 means the open was refused, as it should be.
    _exit(other.Open("COM5") ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "open by another process";

  first.Close();
  EXPECT_FALSE(first.IsOpen());
  first.Close();  // closing twice is harmless
  EXPECT_TRUE(second.Open("COM5")) << "the port stayed locked after Close";
  second.Close();
  {
    // This port is never closed by hand, so the open after the block succeeds only if the
    // destructor released the device. second was closed above to make way for it.
    SerialPort scoped;
    ASSERT_TRUE(scoped.Open("COM5"));
  }
  EXPECT_TRUE(second.Open("COM5")) << "the destructor left the port locked";
}

TEST_F(SerialPortTest, CtsIsOnWithoutModemLinesAndTheProbeOverridesIt) {
  SerialPort port;
  ASSERT_TRUE(port.Open("COM5"));
  EXPECT_TRUE(port.Cts()) << "a pseudo-terminal has no modem lines";

  int probedFd = -1;
  // The probe answers false where the port itself said true, so the next check can pass only if
  // the probe is asked. It also records the descriptor it was given, which must be the port's own.
  platform::SetCtsProbe([&](int fd) {
    probedFd = fd;
    return false;
  });
  EXPECT_FALSE(port.Cts());
  EXPECT_EQ(probedFd, port.NativeHandle());

  // A null probe brings back the port's own answer.
  platform::SetCtsProbe(nullptr);
  EXPECT_TRUE(port.Cts());
}

}  // namespace
