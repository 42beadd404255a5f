// The nimbral program itself (offscreen, linked to libsarvo.so) started beside an emulated printer:
// its start-up search finds the printer on a port it was not configured for and reads its status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "emulator/Emulator.h"
#include "manager/ManagerSupport.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"

extern char** environ;

namespace {

// The program, started in the current directory with the test's environment and offscreen; its
// output goes to two files. Stopped (SIGTERM) when the object goes.
class Program {
 public:
  Program(const std::string& path, const std::string& output) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (output + ".out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() { Stop(); }

  bool Started() const { return pid_ > 0; }
  // True while the program runs.
  bool Running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
};

// The day's call log in folder (empty while there is none).
std::string CallLog(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("logDLL-", 0) == 0) {
      return manager_testing::ReadFile(entry.path().string());
    }
  }
  return {};
}

// True once the log holds the record of call up to the end of its result line.
bool HasResultOf(const std::string& callLog, const std::string& call) {
  std::size_t at = callLog.find(call);
  if (at == std::string::npos) return false;
  std::size_t result = callLog.find("Retorno da DLL: ", at);
  return result != std::string::npos && callLog.find("\r\n", result) != std::string::npos;
}

TEST(BuscaImpressoraProgramaTest, NimbralFindsTheEmulatorByItselfAndReadsItsStatus) {
  testing_support::HostFolder host;
  emulator::Emulator printer;
  host.LinkPort("COM1", host.Root() + "/unplugged");  // the configured port is not there
  host.LinkPort("COM2", "/dev/null");
  host.LinkPort("COM3", printer.DevicePath());
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nTimeOutComandos=2\r\n");
  std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");

  Program nimbral(SARVO_BIN_DIR "/nimbral", host.Root() + "/nimbral");
  ASSERT_TRUE(nimbral.Started());
  // The search ends with the free-space read. The program is stopped only once that call's record
  // is in the call log: the printer receiving the frame is not enough, the reply and the record
  // still follow it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!HasResultOf(CallLog(host.Cwd()), "Sarvo_PercentualLivreMFD(cMemoriaLivre);") &&
         nimbral.Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(nimbral.Running()) << host.Read("nimbral.err");
  nimbral.Stop();

  EXPECT_EQ(platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Sistema", "Porta", ""),
            "COM3");
  const std::string callLog = CallLog(host.Cwd());
  for (const char* call :
       {"Sarvo_AbrePortaSerial();", "Sarvo_VerificaEstadoImpressora(nACK, nST1, nST2);",
        "Sarvo_LeIndicadores(Indicadores);", "Sarvo_TamanhoTotalMFD(TamanhoTotalMFD);",
        "Sarvo_PercentualLivreMFD(cMemoriaLivre);"}) {
    std::size_t at = callLog.find(call);
    ASSERT_NE(at, std::string::npos) << call << "\n" << callLog;
    EXPECT_NE(callLog.find("Retorno da DLL: 1 (SUCESSO)", at), std::string::npos) << call;
  }
  EXPECT_EQ(host.Read("nimbral.err").find("Sanitizer"), std::string::npos)
      << host.Read("nimbral.err");
}

}  // namespace
