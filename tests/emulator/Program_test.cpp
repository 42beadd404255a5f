// The sarvo-emulator program: the link, SARVO.INI, the settings it prints, orders from outside
// (refused when out of range, read from a rewritten file's start), the frame log, its options and
// their errors, and a clean stop, also with nobody reading what it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/NoFileGrowth.h"
#include "support/WaitFor.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn, so a child
// sees the setenv and unsetenv calls made just before it starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Reads in binary, so the "\r\n" line ends that a test compares stay as written. A file that is
// missing gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is in "aaa"
// twice.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Gives each test a temporary folder of its own and at most one running emulator. Start launches
// it, the Wait functions collect its output in printed, and StopAndWait ends it; TearDown covers a
// test that failed before it got that far.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
    // string that may be changed.
    std::string pattern = (fs::temp_directory_path() / "sarvo-emu-program-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    // Only the path is set here. The folder is not made, so most tests also show that the program
    // creates it; a test that needs files in it first creates it itself.
    hostDir = root / "host";
  }
  void TearDown() override {
    // Still set only when StopAndWait has not run, as after a failed ASSERT. SIGKILL cannot be
    // caught, so the wait ends even for a hung program. The check on pid matters: kill with -1
    // would signal every process the user may signal.
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output >= 0) close(output);
    fs::remove_all(root);
  }

  // Starts the program with the given environment changes and reads what it prints up to the
  // line that says it is serving.
  void Start(const std::vector<std::string>& arguments, const char* devDir) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout goes into the pipe; error messages still reach the test's own stderr.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The array holds pointers into the strings of arguments, which must live until posix_spawn
    // returns. The const_cast is there for the signature, which takes char* although the strings
    // are not changed.
    std::vector<char*> argv{const_cast<char*>(SARVO_EMULATOR_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Changes the test's own environment, which the child inherits. Setting or removing the
    // variable at each start keeps a value from an earlier test or from the shell out of this one.
    if (devDir) {
      setenv("SARVO_DEV_DIR", devDir, 1);
    } else {
      unsetenv("SARVO_DEV_DIR");
    }
    ASSERT_EQ(posix_spawn(&pid, SARVO_EMULATOR_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the test's copy of the write end closed, the pipe ends when the program does.
    // WaitForCount then fails at once on a program that died, not after its full timeout.
    close(pipeFds[1]);
    output = pipeFds[0];
    // Exported searches only what has been read by now, so tests may call it as soon as Start
    // returns.
    WaitForOutput("Serving");
  }

  // Gives the exit code, or -1 when a signal ended the program. A test that expects 0 thus asks
  // that SIGTERM is handled and leads to a normal exit. Nothing is read from the pipe while
  // waiting.
  int StopAndWait() {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The process is reaped and its number may be given to another one, so TearDown must not
    // signal it.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Cuts out the text between the equals sign and the end of the line: "export
  // SARVO_DEV_DIR=/tmp/x" gives "/tmp/x". A variable that was not printed gives an empty string.
  std::string Exported(const std::string& name) {
    std::string marker = "export " + name + "=";
    std::size_t at = printed.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return printed.substr(at, printed.find('\n', at) - at);
  }

  // Reads what the program prints until it holds text.
  void WaitForOutput(const std::string& text) { WaitForCount(text, 1); }

  // Reads what the program prints until text is there times times.
  void WaitForCount(const std::string& text, int times) {
    // Counts over all the text so far, so a text split between two reads is still found, and one
    // that was read earlier ends the wait without reading.
    while (Count(printed, text) < times) {
      pollfd ready = {output, POLLIN, 0};
      // The 20 seconds apply to each wait for more output, not to the whole loop.
      ASSERT_GT(poll(&ready, 1, 20000), 0) << printed;
      char buffer[1024];
      ssize_t count = read(output, buffer, sizeof buffer);
      // A count of 0 means the program has closed its output, as it does by ending; the message
      // then shows all it printed.
      ASSERT_GT(count, 0) << printed;
      printed.append(buffer, static_cast<std::size_t>(count));
    }
  }

  fs::path root, hostDir;
  pid_t pid = -1;
  int output = -1;
  // Grows through the whole test and is never cleared. To wait for a text that was already printed
  // once, ask WaitForCount for a higher number.
  std::string printed;
};

// Runs the program to its end with stdout and stderr in one pipe: exit code and what it printed.
std::pair<int, std::string> RunToEnd(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  // Stderr joins stdout here, unlike in Start, because the runs that fail are judged by their
  // error messages.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv{const_cast<char*>(SARVO_EMULATOR_PATH)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  EXPECT_EQ(posix_spawn(&child, SARVO_EMULATOR_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string printed;
  char buffer[1024];
  // Reads to the end of the pipe before waiting for the child. The other way round, a child that
  // prints more than the pipe holds would block in its write and never exit.
  for (ssize_t count; (count = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    printed.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed};
}

// One frame to the port and its whole reply.
std::string Exchange(int port, const std::string& frame) {
  // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
  EXPECT_EQ(write(port, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  std::string reply;
  // A reply may arrive in pieces, and a closing brace as the last byte ends it. On a timeout or a
  // closed port the part received so far is returned, so the caller's comparison fails and shows
  // it.
  while (reply.empty() || reply.back() != '}') {
    pollfd ready = {port, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) break;
    char buffer[256];
    ssize_t count = read(port, buffer, sizeof buffer);
    if (count <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(count));
  }
  return reply;
}

// A person drives the running program through its control FIFO: a fault on a command and
// technical intervention, each echoed; the frame log holds every frame in and out.
TEST_F(ProgramTest, OrdersFromTheControlFifoDriveFaultsAndIndicators) {
  // Neither path exists yet. The program makes the FIFO itself, which the is_fifo check below
  // confirms.
  const fs::path control = root / "ordens", frames = root / "frames.log";
  Start(
      {"--host-dir", hostDir.string(), "--control", control.string(), "--frames", frames.string()},
      nullptr);
  ASSERT_TRUE(fs::is_fifo(control));
  {
    // Opening a FIFO for writing blocks until somebody has it open for reading. The inner block
    // closes the stream, which flushes the orders into the FIFO before the test waits for them.
    std::ofstream orders(control);
    // The last order has "x" where the occurrence number belongs and must be refused. Orders are
    // echoed in turn, so once its refusal is printed the echoes of the three before it are there
    // too.
    orders << "fault LeTexto 1 error 8000 \"Falha simulada\" \"Teste\"\n"
           << "indicator IntervencaoTecnica on\n"
           << "clock set 31/12/2024 23:59:30\n"
           << "fault LeTexto x silence\n";
  }
  WaitForOutput("refused: fault LeTexto x silence");
  EXPECT_NE(printed.find("ok: fault LeTexto 1 error 8000"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ok: indicator IntervencaoTecnica on"), std::string::npos) << printed;

  // O_NOCTTY keeps the emulated serial port, a terminal, from becoming the controlling terminal of
  // the test process.
  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  const std::string model = R"({7;LeTexto;NomeTexto="Modelo";28})";
  // The fault was set for occurrence 1, so only the first LeTexto gets error 8000 with the two
  // given texts; the same frame sent again is answered normally.
  EXPECT_EQ(Exchange(port, model),
            R"({7;8000;NomeErro="Falha simulada" Circunstancia="Teste";55})");
  EXPECT_EQ(Exchange(port, model), R"({7;0;ValorTexto="SARVO KYT";27})");
  const std::string indicators = Exchange(port, R"({8;LeInteiro;NomeInteiro="Indicadores";0})");
  EXPECT_NE(indicators.find("ValorInteiro="), std::string::npos) << indicators;
  // Takes the number after the first equals sign. Only bit 0 is checked, the one that switching
  // IntervencaoTecnica on has to set; the other indicators may have any value.
  const int word = std::atoi(indicators.c_str() + indicators.find('=') + 1);
  EXPECT_EQ(word & 1, 1) << indicators;
  EXPECT_EQ(Exchange(port, R"({9;LeData;NomeData="Data";0})"),
            R"({9;0;ValorData=#31/12/2024#;27})");
  close(port);
  // The program is stopped before its log is read, so every line has been written by then.
  EXPECT_EQ(StopAndWait(), 0);

  std::vector<std::string> lines;
  std::istringstream log(ReadFile(frames));
  // Drops the first 24 characters of each line, so that the comparisons start at the direction,
  // "in" or "out".
  for (std::string line; std::getline(log, line);) lines.push_back(line.substr(24));
  // Four exchanges with one line in and one line out each make 8; the fourth reply is therefore
  // lines[7].
  ASSERT_EQ(lines.size(), 8u) << ReadFile(frames);
  EXPECT_EQ(lines[0], "in  " + model);
  EXPECT_EQ(lines[1], R"(out {7;8000;NomeErro="Falha simulada" Circunstancia="Teste";55})");
  EXPECT_EQ(lines[7], R"(out {9;0;ValorData=#31/12/2024#;27})");
}

TEST_F(ProgramTest, ServesThroughTheLinkAndCleansUpOnStop) {
  // The port is given in small letters, while the link and the INI file below must carry it as
  // COM3.
  Start({"--host-dir", hostDir.string(), "--port", "com3"}, nullptr);
  EXPECT_EQ(Exported("SARVO_HOST_DIR"), hostDir.string());
  EXPECT_EQ(Exported("SARVO_DEV_DIR"), (hostDir / "dev").string());
  fs::path link = hostDir / "dev" / "COM3";
  ASSERT_TRUE(fs::is_symlink(link));
  // Compared byte for byte, with the "\r\n" line ends.
  EXPECT_EQ(ReadFile(hostDir / "SARVO.INI"), "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM3\r\n");

  int port = open(link.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  std::string frame = R"({7;LeTexto;NomeTexto="Modelo";28})";
  ASSERT_EQ(write(port, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  std::string reply;
  while (reply.empty() || reply.back() != '}') {
    pollfd ready = {port, POLLIN, 0};
    ASSERT_GT(poll(&ready, 1, 10000), 0);
    char buffer[256];
    ssize_t count = read(port, buffer, sizeof buffer);
    ASSERT_GT(count, 0);
    reply.append(buffer, static_cast<std::size_t>(count));
  }
  close(port);
  EXPECT_EQ(reply, "{7;0;ValorTexto=\"SARVO KYT\";27}");

  EXPECT_EQ(StopAndWait(), 0);
  // symlink_status looks at the link itself. A plain exists follows it, and would report a
  // leftover link as gone once its terminal has closed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(ProgramTest, KeepsAnExistingIniAndUsesTheGivenDeviceFolder) {
  fs::create_directories(hostDir);
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // program starts.
  std::ofstream(hostDir / "sarvo.ini") << "[Sistema]\nPorta=COM9\n";
  fs::path devDir = root / "devices";
  Start({"--host-dir", hostDir.string()}, devDir.c_str());
  EXPECT_EQ(Exported("SARVO_DEV_DIR"), devDir.string());
  // Without --port the link is COM1 although the INI file names COM9: the file does not choose the
  // port.
  EXPECT_TRUE(fs::is_symlink(devDir / "COM1"));
  EXPECT_EQ(ReadFile(hostDir / "sarvo.ini"), "[Sistema]\nPorta=COM9\n");
  // The file in small letters counts as the existing INI, so no second one in capitals may appear
  // beside it. This needs a file system that tells the two names apart.
  EXPECT_FALSE(fs::exists(hostDir / "SARVO.INI"));
  EXPECT_EQ(StopAndWait(), 0);
}

TEST_F(ProgramTest, UsbListsThePortAsAnAdapterWhileServing) {
  fs::path devDir = root / "devices";
  fs::create_directories(devDir);
  std::ofstream(devDir / "usb") << "COM7\n";
  Start({"--host-dir", hostDir.string(), "--port", "COM2", "--usb"}, devDir.c_str());
  // An entry already in the list keeps its place and the port is added after it. On the stop only
  // the program's own line goes.
  EXPECT_EQ(ReadFile(devDir / "usb"), "COM7\nCOM2\n");
  EXPECT_EQ(StopAndWait(), 0);
  EXPECT_EQ(ReadFile(devDir / "usb"), "COM7\n");
}

// Orders whose numbers leave their sane range are refused with the reason, nothing changed, and
// the printer answers on as before.
TEST_F(ProgramTest, OrdersOutOfRangeAreRefusedAndThePrinterServesOn) {
  const fs::path control = root / "ordens";
  Start({"--host-dir", hostDir.string(), "--control", control.string()}, nullptr);
  // Each refused order with the reason its line must give. Several sit just past a limit, as
  // 600001 and 100000 do. 4294967297 is 2^32 + 1 and would turn into a valid 1 if cut to 32 bits.
  // From 10/01/2000 there are 36515 days to 31/12/2099, so +36600d leaves the range.
  struct Order {
    std::string text, why;
  } orders[] = {
      {"clock move +9223372036854775807d", "the clock keeps the years 2000 to 2099"},
      {"clock move -99999999999999999999s", "the clock keeps the years 2000 to 2099"},
      {"clock move +36600d", "the clock keeps the years 2000 to 2099"},
      {"clock move -30d", "the clock keeps the years 2000 to 2099"},  // from 10/01/2000
      {"clock set 31/12/1999 23:59:59", "the clock keeps the years 2000 to 2099"},
      {"clock set 01/01/2100 00:00:00", "the clock keeps the years 2000 to 2099"},
      {"fault LeTexto 4294967297 silence", "occurrence: 1 to 1000000, 0 for every one"},
      {"fault LeTexto -1 silence", "occurrence: 1 to 1000000, 0 for every one"},
      {"fault LeTexto 1 delay 9223372036854775807", "delay <ms 0-600000>"},
      {"fault LeTexto 1 delay 600001", "delay <ms 0-600000>"},
      {"fault LeTexto 1 error 0", "error <code 1-99999>"},
      {"fault LeTexto 1 error 100000", "error <code 1-99999>"},
      {std::string(5000, 'a'), "longer than 4096 bytes"},
  };
  {
    std::ofstream out(control);
    out << "clock set 10/01/2000 12:00:00\n";
    for (const Order& order : orders) out << order.text << "\n";
    // A valid order at the end: its echo tells that all the refusals before it have been printed.
    out << "indicator SemPapel off\n";
  }
  WaitForOutput("ok: indicator SemPapel off");
  for (const Order& order : orders) {
    SCOPED_TRACE(order.text.substr(0, 60));
    // Looks for at most 200 characters of the order, so the one of 5000 characters may be
    // shortened in its refusal.
    const std::size_t at = printed.find("refused: " + order.text.substr(0, 200));
    ASSERT_NE(at, std::string::npos) << printed;
    // Cuts the text down to this one line, so that a reason printed for another order cannot
    // satisfy the check.
    const std::string line = printed.substr(at, printed.find('\n', at) - at);
    EXPECT_NE(line.find(order.why), std::string::npos) << line;
  }
  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  EXPECT_EQ(Exchange(port, R"({7;LeTexto;NomeTexto="Modelo";28})"),
            R"({7;0;ValorTexto="SARVO KYT";27})");
  // The date is still the one set by the first order, so no refused clock order moved it even in
  // part.
  EXPECT_EQ(Exchange(port, R"({8;LeData;NomeData="Data";0})"),
            R"({8;0;ValorData=#10/01/2000#;27})");
  close(port);
  EXPECT_EQ(StopAndWait(), 0);
}

// A control file rewritten with ">" (shorter, the same again, longer) or replaced by another file
// is read from its start; lines appended are read as they come. Each order is taken once.
TEST_F(ProgramTest, ARewrittenControlFileIsReadFromItsStart) {
  const fs::path control = root / "ordens.txt";
  // An ordinary file that exists before the start, so no FIFO is made, and the order already in it
  // must be taken as well.
  std::ofstream(control) << "clock set 01/03/2024 10:00:00\n";
  Start({"--host-dir", hostDir.string(), "--control", control.string()}, nullptr);
  WaitForCount("ok: clock set 01/03/2024 10:00:00", 1);
  // The field times counts echoes since the start of the program, not since the step: the second
  // "+2d" therefore waits for 2. The sizes cover each case: 30 bytes grow to 45 by appending, are
  // cut to 15, stay at 15, and go to 45 again.
  struct Step {
    const char* text;
    bool append;
    const char* echo;
    int times;
  } steps[] = {
      {"clock move +1d\n", true, "ok: clock move +1d", 1},
      {"clock move +2d\n", false, "ok: clock move +2d", 1},
      {"clock move +2d\n", false, "ok: clock move +2d", 2},
      {"clock set 20/03/2024 10:00:00\nclock move +1h\n", false, "ok: clock move +1h", 1},
  };
  for (int n = 0; const Step& step : steps) {
    SCOPED_TRACE(step.text);
    // Truncating keeps the same file and replaces its content, as ">" does in a shell.
    std::ofstream(control, step.append ? std::ios::app : std::ios::trunc) << step.text;
    // A rewrite of the same length a moment later: its modification time is another.
    fs::last_write_time(control, fs::file_time_type::clock::now() + std::chrono::hours(++n));
    WaitForCount(step.echo, step.times);
  }
  std::ofstream(root / "novo.txt") << "clock move +2h\n";
  // The rename puts a different file at the watched path, which an already open handle on the old
  // one would not notice.
  fs::rename(root / "novo.txt", control);
  WaitForCount("ok: clock move +2h", 1);
  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  EXPECT_EQ(Exchange(port, R"({8;LeData;NomeData="Data";0})"),
            R"({8;0;ValorData=#20/03/2024#;27})");
  // The fourth step sets 10:00:00 and adds an hour, and the replacing file adds two: 13:00:00. The
  // comparison is to the second, so it holds only while the clock stands still between orders.
  EXPECT_EQ(Exchange(port, R"({9;LeHora;NomeHora="Hora";0})"), R"({9;0;ValorHora=#13:00:00#;25})");
  close(port);
  EXPECT_EQ(StopAndWait(), 0);
  // After the append the file held both of these orders. A program that had gone back to the start
  // there would have echoed the first one twice.
  EXPECT_EQ(Count(printed, "ok: clock set 01/03/2024"), 1) << printed;
  EXPECT_EQ(Count(printed, "ok: clock move +1d"), 1) << printed;
  EXPECT_EQ(printed.find("refused"), std::string::npos) << printed;
}

// Nobody reads what the program prints: SIGTERM still ends it, and the link goes.
TEST_F(ProgramTest, SigtermEndsItWithItsOutputOnAFullPipe) {
  const fs::path control = root / "ordens";
  Start({"--host-dir", hostDir.string(), "--control", control.string()}, nullptr);
  {
    std::ofstream out(control);
    // Each echo takes 26 bytes, so 5000 of them make 130000, about twice the 65536 a Linux pipe
    // holds by default.
    for (int i = 0; i < 5000; ++i) out << "indicator SemPapel on\n";  // far more than a pipe holds
    out << "clock set 05/05/2024 10:00:00\n";
  }
  // Every order taken, while what it printed waits in the pipe.
  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  // The date seen through the port tells when the last order has been taken. Waiting for its echo
  // would mean reading the output, and that would empty the pipe this test needs full.
  testing_support::WaitFor([&] {
    return Exchange(port, R"({8;LeData;NomeData="Data";0})") ==
           R"({8;0;ValorData=#05/05/2024#;27})";
  });
  close(port);
  EXPECT_EQ(StopAndWait(), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(hostDir / "dev" / "COM1")));
}

// A link an emulator left when it died is replaced at the next start.
TEST_F(ProgramTest, ALinkLeftByADeadEmulatorIsReplaced) {
  fs::create_directories(hostDir / "dev");
  // The target does not exist, so a check that follows the link finds nothing there, yet a new
  // link of that name cannot be made until this one is removed.
  fs::create_symlink("/dev/pts/no-such-terminal", hostDir / "dev" / "COM1");
  Start({"--host-dir", hostDir.string()}, nullptr);
  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  EXPECT_EQ(Exchange(port, R"({7;LeTexto;NomeTexto="Modelo";28})"),
            R"({7;0;ValorTexto="SARVO KYT";27})");
  close(port);
  EXPECT_EQ(StopAndWait(), 0);
}

TEST(ProgramOptions, HelpVersionAndStartUpErrorsAreMessagesAndExitCodes) {
  const auto [helpCode, help] = RunToEnd({"--help"});
  EXPECT_EQ(helpCode, 0);
  for (const char* option :
       {"--host-dir", "--port", "--usb", "--frames", "--control", "--help", "--version"}) {
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option << "\n" << help;
  }
  const auto [versionCode, version] = RunToEnd({"--version"});
  EXPECT_EQ(versionCode, 0);
  // The project's version, as its build file gives it.
  const std::string build = ReadFile(fs::path(SARVO_SOURCE_DIR) / "CMakeLists.txt");
  // The search starts at "project(" so that an earlier version requirement is passed over. "
  // VERSION " has 9 characters, so the number starts at at + 9 and runs to the next space.
  const std::size_t at = build.find(" VERSION ", build.find("project("));
  ASSERT_NE(at, std::string::npos);
  const std::string project = build.substr(at + 9, build.find(' ', at + 9) - at - 9);
  EXPECT_EQ(version, "sarvo-emulator " + project + "\n");

  std::string folder = (fs::temp_directory_path() / "sarvo-emu-options-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  // A regular file used as if it were a folder: no path below it can be created, which makes the
  // host folder and the frame log fail.
  const fs::path plain = fs::path(folder) / "plain";
  std::ofstream(plain) << "x";
  // The codes tell two kinds of error apart: 2 for a command line that is wrong in itself, 1 for a
  // start that fails on what it finds on the disk.
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string message;
  } cases[] = {
      {{"--control", ""}, 2, "--control needs a value"},
      {{"--host-dir", ""}, 2, "--host-dir needs a value"},
      {{"--frames"}, 2, "--frames needs a value"},
      {{"--colour"}, 2, "unknown option --colour"},
      {{"--host-dir", folder, "--control", folder}, 1, "is neither a FIFO nor a file"},
      {{"--host-dir", (plain / "sub").string()}, 1, "sarvo-emulator: "},
      {{"--host-dir", folder, "--frames", (plain / "f.log").string()}, 1, "cannot write"},
      // The usb list cannot be rewritten (a folder in its place).
      {{"--host-dir", (fs::path(folder) / "usb").string(), "--usb"}, 1, "cannot write"},
  };
  // Without SARVO_DEV_DIR the device folder is "dev" in the host folder, so this puts a folder
  // exactly where the usb list belongs.
  fs::create_directories(fs::path(folder) / "usb" / "dev" / "usb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    const auto [code, printed] = RunToEnd(c.arguments);
    EXPECT_EQ(code, c.code) << printed;
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
  }
  // No SARVO.INI yet, and the disk takes no byte of it: the start stops with the reason.
  const fs::path full = fs::path(folder) / "full";
  fs::create_directories(full);
  std::pair<int, std::string> refused;
  {
    // The inner block keeps this object alive for one run only, which is why refused is declared
    // outside it.
    testing_support::NoFileGrowth noSpace;
    refused = RunToEnd({"--host-dir", full.string()});
  }
  EXPECT_EQ(refused.first, 1) << refused.second;
  EXPECT_NE(refused.second.find("cannot write"), std::string::npos) << refused.second;
  // Not even an empty file may stay behind, as the next start would keep it as an existing INI.
  EXPECT_FALSE(fs::exists(full / "SARVO.INI"));
  fs::remove_all(folder);
}

TEST_F(ProgramTest, RefusesPortNamesThatAreNotComPorts) {
  // Two of the names would lead out of the device folder if used as a path; the others lack the
  // COM prefix or a number, or have a number outside the range, as 0 and 256 are.
  for (const char* port : {"../x", "COM", "COM0", "LPT1", "COM1/..", "COM256"}) {
    pid_t child = -1;
    std::vector<char*> argv{const_cast<char*>(SARVO_EMULATOR_PATH), const_cast<char*>("--port"),
                            const_cast<char*>(port), nullptr};
    ASSERT_EQ(posix_spawn(&child, SARVO_EMULATOR_PATH, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // This child is not the fixture's, so TearDown knows nothing of it and it has to be reaped
    // here.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << port;
  }
}

}  // namespace
