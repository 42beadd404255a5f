// The generation page's binary path end to end: the real libsarvo.so, libLeitura.so and
// libATO17.so, the emulated printer on COM1 with a month of sales. One ATO COTEPE file per day,
// each checked against the printer model's own registers; a silent printer ends the reading with
// its error and the generation still runs, writing nothing from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "manager/ManagerSupport.h"
#include "manager/generation/DeclaracoesTDM.h"
#include "manager/pages/relatorios/GeraRFD.h"
#include "support/HostFolder.h"
#include "support/MemoryScenario.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

class Window : public manager_testing::RecordingWindow {
 public:
  std::string LePathRFD() const override { return pathRfd; }
  std::string pathRfd;
};

class GeraRFDEmuladorTest : public testing::Test {
 protected:
  GeraRFDEmuladorTest() {
    {
      auto lock = library.printer.Lock();
      testing_support::SellScenarioMonth(library.printer.Model());
    }
    window.pathRfd = host.Cwd() + "/rfd/";
    std::filesystem::create_directories(window.pathRfd);
    nimbral::UsaDeclaracoesTDM(&linked);
  }
  ~GeraRFDEmuladorTest() override { nimbral::UsaDeclaracoesTDM(nullptr); }

  // Runs the page's binary path by date as its timer would, until the closing line.
  void Run(nimbral::Data start, nimbral::Data end) {
    nimbral::GeraRFD::Pedido pedido;
    pedido.binaria = true;
    pedido.inicio = start;
    pedido.fim = end;
    ASSERT_TRUE(logic.Inicia(pedido));
    for (int i = 0; i < 6000 && logic.Passo(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(logic.Rodando());
  }

  testing_support::HostFolder host;
  manager_testing::LibraryOnEmulator library{host};
  nimbral::DeclaracoesTDM linked{&::DLLReadLeMemorias, &::DLLReadStatus, &::DLLReadCancelaLeitura,
                                 &::DLLATO17GeraArquivo};
  Window window;
  nimbral::GeraRFD logic;
};

nimbral::Data March(unsigned day) {
  return nimbral::Data{std::chrono::year(2024), std::chrono::month(3), std::chrono::day(day)};
}

TEST_F(GeraRFDEmuladorTest, OneFilePerDayOfTheScenarioFromTheReadMemories) {
  Run(March(4), March(6));
  EXPECT_THAT(window.lines, Contains("  <- Leitura das memórias realizada com sucesso!"));
  auto lock = library.printer.Lock();
  int crz = 1;
  for (const char* extension : {".434", ".534", ".634"}) {
    std::string file = window.pathRfd + "SV0ABCDE" + extension;
    SCOPED_TRACE(file);
    EXPECT_THAT(window.lines, Contains("  -> Arquivo SV0ABCDE" + std::string(extension) +
                                       " - gerado com sucesso."));
    EXPECT_THAT(
        testing_support::CheckReductionLines(
            testing_support::SplitCrLf(manager_testing::ReadFile(file)), library.printer.Model()),
        ElementsAre(crz++));
  }
  EXPECT_EQ(window.lines.back(), "-> Geração dos arquivos RFD finalizada!");
}

TEST_F(GeraRFDEmuladorTest, SilentPrinterEndsTheReadingWithAnErrorAndNoFileIsWritten) {
  library.printer.AddFault("LeMemoriaBinaria", 0, emulator::Fault::Silent());
  Run(March(4), March(4));
  EXPECT_THAT(window.lines, Contains("  <- Leitura das memórias finalizada com erro!"));
  EXPECT_THAT(window.lines, Contains("  -> Erro ao gerar o arquivo SV0ABCDE.434"));
  EXPECT_FALSE(std::filesystem::exists(window.pathRfd + "SV0ABCDE.434"));
}

}  // namespace
