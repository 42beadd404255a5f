// The sarvo-emulator program: the link, SARVO.INI, the settings it prints, orders from outside,
// the frame log, and a clean stop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sarvo-emu-program-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    hostDir = root / "host";
  }
  void TearDown() override {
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
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv{const_cast<char*>(SARVO_EMULATOR_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (devDir) {
      setenv("SARVO_DEV_DIR", devDir, 1);
    } else {
      unsetenv("SARVO_DEV_DIR");
    }
    ASSERT_EQ(posix_spawn(&pid, SARVO_EMULATOR_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    output = pipeFds[0];
    WaitForOutput("Serving");
  }

  int StopAndWait() {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Exported(const std::string& name) {
    std::string marker = "export " + name + "=";
    std::size_t at = printed.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return printed.substr(at, printed.find('\n', at) - at);
  }

  // Reads what the program prints until it holds text.
  void WaitForOutput(const std::string& text) {
    while (printed.find(text) == std::string::npos) {
      pollfd ready = {output, POLLIN, 0};
      ASSERT_GT(poll(&ready, 1, 20000), 0) << printed;
      char buffer[1024];
      ssize_t count = read(output, buffer, sizeof buffer);
      ASSERT_GT(count, 0) << printed;
      printed.append(buffer, static_cast<std::size_t>(count));
    }
  }

  fs::path root, hostDir;
  pid_t pid = -1;
  int output = -1;
  std::string printed;
};

// One frame to the port and its whole reply.
std::string Exchange(int port, const std::string& frame) {
  EXPECT_EQ(write(port, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  std::string reply;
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
  const fs::path control = root / "ordens", frames = root / "frames.log";
  Start(
      {"--host-dir", hostDir.string(), "--control", control.string(), "--frames", frames.string()},
      nullptr);
  ASSERT_TRUE(fs::is_fifo(control));
  {
    std::ofstream orders(control);
    orders << "fault LeTexto 1 error 8000 \"Falha simulada\" \"Teste\"\n"
           << "indicator IntervencaoTecnica on\n"
           << "clock set 31/12/2024 23:59:30\n"
           << "fault LeTexto x silence\n";
  }
  WaitForOutput("refused: fault LeTexto x silence");
  EXPECT_NE(printed.find("ok: fault LeTexto 1 error 8000"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ok: indicator IntervencaoTecnica on"), std::string::npos) << printed;

  int port = open((hostDir / "dev" / "COM1").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  const std::string model = R"({7;LeTexto;NomeTexto="Modelo";28})";
  EXPECT_EQ(Exchange(port, model),
            R"({7;8000;NomeErro="Falha simulada" Circunstancia="Teste";55})");
  EXPECT_EQ(Exchange(port, model), R"({7;0;ValorTexto="SARVO KYT";27})");
  const std::string indicators = Exchange(port, R"({8;LeInteiro;NomeInteiro="Indicadores";0})");
  EXPECT_NE(indicators.find("ValorInteiro="), std::string::npos) << indicators;
  const int word = std::atoi(indicators.c_str() + indicators.find('=') + 1);
  EXPECT_EQ(word & 1, 1) << indicators;
  EXPECT_EQ(Exchange(port, R"({9;LeData;NomeData="Data";0})"),
            R"({9;0;ValorData=#31/12/2024#;27})");
  close(port);
  EXPECT_EQ(StopAndWait(), 0);

  std::vector<std::string> lines;
  std::istringstream log(ReadFile(frames));
  for (std::string line; std::getline(log, line);) lines.push_back(line.substr(24));
  ASSERT_EQ(lines.size(), 8u) << ReadFile(frames);
  EXPECT_EQ(lines[0], "in  " + model);
  EXPECT_EQ(lines[1], R"(out {7;8000;NomeErro="Falha simulada" Circunstancia="Teste";55})");
  EXPECT_EQ(lines[7], R"(out {9;0;ValorData=#31/12/2024#;27})");
}

TEST_F(ProgramTest, ServesThroughTheLinkAndCleansUpOnStop) {
  Start({"--host-dir", hostDir.string(), "--port", "com3"}, nullptr);
  EXPECT_EQ(Exported("SARVO_HOST_DIR"), hostDir.string());
  EXPECT_EQ(Exported("SARVO_DEV_DIR"), (hostDir / "dev").string());
  fs::path link = hostDir / "dev" / "COM3";
  ASSERT_TRUE(fs::is_symlink(link));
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
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(ProgramTest, KeepsAnExistingIniAndUsesTheGivenDeviceFolder) {
  fs::create_directories(hostDir);
  std::ofstream(hostDir / "sarvo.ini") << "[Sistema]\nPorta=COM9\n";
  fs::path devDir = root / "devices";
  Start({"--host-dir", hostDir.string()}, devDir.c_str());
  EXPECT_EQ(Exported("SARVO_DEV_DIR"), devDir.string());
  EXPECT_TRUE(fs::is_symlink(devDir / "COM1"));
  EXPECT_EQ(ReadFile(hostDir / "sarvo.ini"), "[Sistema]\nPorta=COM9\n");
  EXPECT_FALSE(fs::exists(hostDir / "SARVO.INI"));
  EXPECT_EQ(StopAndWait(), 0);
}

TEST_F(ProgramTest, UsbListsThePortAsAnAdapterWhileServing) {
  fs::path devDir = root / "devices";
  fs::create_directories(devDir);
  std::ofstream(devDir / "usb") << "COM7\n";
  Start({"--host-dir", hostDir.string(), "--port", "COM2", "--usb"}, devDir.c_str());
  EXPECT_EQ(ReadFile(devDir / "usb"), "COM7\nCOM2\n");
  EXPECT_EQ(StopAndWait(), 0);
  EXPECT_EQ(ReadFile(devDir / "usb"), "COM7\n");
}

TEST_F(ProgramTest, RefusesPortNamesThatAreNotComPorts) {
  for (const char* port : {"../x", "COM", "COM0", "LPT1", "COM1/..", "COM256"}) {
    pid_t child = -1;
    std::vector<char*> argv{const_cast<char*>(SARVO_EMULATOR_PATH), const_cast<char*>("--port"),
                            const_cast<char*>(port), nullptr};
    ASSERT_EQ(posix_spawn(&child, SARVO_EMULATOR_PATH, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << port;
  }
}

}  // namespace
