// The generation page end to end: the real libsarvo.so, libLeitura.so and libATO17.so, the
// emulated printer on COM1. The binary path over a month of sales: one ATO COTEPE file per day,
// each checked against the printer model's own registers; a silent printer ends the reading with
// its error and the generation still runs, writing nothing from it. The text path by date: the
// RFD file of each Z of the range, its records derived from what the printer printed; from a
// fresh folder, the program's start-up order makes it land where the page looks, without a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "emulator/TapeScenario.h"
#include "manager/ManagerSupport.h"
#include "manager/calls/CarregaSarvo.h"
#include "manager/generation/DeclaracoesTDM.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/pages/relatorios/GeraRFD.h"
#include "support/HostFolder.h"
#include "support/MemoryScenario.h"
#include "support/RfdDeriver.h"
#include "support/TextLines.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

class Window : public manager_testing::RecordingWindow {
 public:
  std::string LePathRFD() const override { return pathRfd; }
  std::string pathRfd;
};

// Runs the page as its timer would, until the closing line.
void RodaAteOFim(nimbral::GeraRFD& logic, const nimbral::GeraRFD::Pedido& pedido) {
  ASSERT_TRUE(logic.Inicia(pedido));
  for (int i = 0; i < 6000 && logic.Passo(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(logic.Rodando());
}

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

  // Runs the page's binary path by date.
  void Run(nimbral::Data start, nimbral::Data end) {
    nimbral::GeraRFD::Pedido pedido;
    pedido.binaria = true;
    pedido.inicio = start;
    pedido.fim = end;
    RodaAteOFim(logic, pedido);
  }

  testing_support::HostFolder host;
  manager_testing::LibraryOnEmulator library{host};
  nimbral::DeclaracoesTDM linked{&::DLLReadLeMemorias, &::DLLReadStatus, &::DLLReadCancelaLeitura,
                                 &::DLLATO17GeraArquivo, &::DLLATO17Mensagem};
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
  // No generation follows a failed reading.
  EXPECT_THAT(window.lines, testing::Not(Contains(testing::HasSubstr("Gerando arquivo RFD"))));
  EXPECT_EQ(window.lines.back(), "-> Geração dos arquivos RFD finalizada!");
  EXPECT_FALSE(std::filesystem::exists(window.pathRfd + "SV0ABCDE.434"));
}

// The records the comparison covers (the deriver's): the documents of the Z's tape.
bool RegistroDeDocumento(const std::string& linha) {
  for (const char* codigo : {"E12", "E13", "E14", "E15", "E16", "E17", "E18", "E21"}) {
    if (linha.compare(0, 3, codigo) == 0) return true;
  }
  return false;
}

// The document records of the RFD file are those derived from what the printer printed for Z crz.
void ExpectDocumentsOfZ(const std::string& arquivo, const emulator::PrinterModel& model, int crz) {
  SCOPED_TRACE(arquivo);
  ASSERT_TRUE(std::filesystem::exists(arquivo));
  std::vector<std::string> obtidas;
  for (const std::string& linha : testing_support::CrLfLines(manager_testing::ReadFile(arquivo))) {
    if (RegistroDeDocumento(linha)) obtidas.push_back(linha);
  }
  std::vector<std::string> esperadas = testing_support::ExpectedDocumentLines(model, crz);
  testing_support::SortAsRfdFile(esperadas);
  ASSERT_EQ(obtidas.size(), esperadas.size());
  for (std::size_t i = 0; i < obtidas.size(); ++i) {
    EXPECT_EQ(testing_support::RecordFields(obtidas[i]),
              testing_support::RecordFields(esperadas[i]));
  }
}

// Runs the page's text path by date; it ends in success.
void GeraPorTexto(nimbral::Data inicio, nimbral::Data fim,
                  const manager_testing::RecordingWindow& window) {
  nimbral::GeraRFD logic;
  nimbral::GeraRFD::Pedido pedido;
  pedido.inicio = inicio;
  pedido.fim = fim;
  ASSERT_NO_FATAL_FAILURE(RodaAteOFim(logic, pedido));
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando geração dos arquivos RFD!",
                                        "  <- Operação executada com Sucesso!",
                                        "-> Geração dos arquivos RFD finalizada!"));
}

TEST(GeraRFDTextoEmulador, TextByDateWritesTheRfdFileOfEachZOfTheRange) {
  testing_support::HostFolder host;
  manager_testing::LibraryOnEmulator library{host};
  manager_testing::FixedClock clock;
  Window window;
  window.pathRfd = host.Host() + "/RFD/";  // the library's PathRFD when none is set
  std::filesystem::create_directories(window.pathRfd);
  {
    auto lock = library.printer.Lock();
    emulator::TapeScenario dia(library.printer.Model());
    for (emulator::Date data : {emulator::Date{4, 3, 2024}, {5, 3, 2024}, {7, 3, 2024}}) {
      dia.StartDay(data);
      ASSERT_TRUE(dia.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << dia.Failure();
      dia.Reduction();
    }
  }
  GeraPorTexto(March(4), March(6), window);
  // Zs 1 and 2 (the 7th is outside the range): one file each, in TDM form.
  auto lock = library.printer.Lock();
  ExpectDocumentsOfZ(window.pathRfd + "SR000001.43O", library.printer.Model(), 1);
  ExpectDocumentsOfZ(window.pathRfd + "SR000001.53O", library.printer.Model(), 2);
  EXPECT_FALSE(std::filesystem::exists(window.pathRfd + "SR000001.73O"));
}

// The main window's own folder reading.
class MainWindowFolder : public manager_testing::RecordingWindow {
 public:
  std::string LePathRFD() const override { return nimbral::TfrmQuadrel::PathRFDDoIni(); }
};

// A fresh install: no SARVO.INI at all. The program writes its folders, then loads the library as
// it does at start-up; generating by text at once lands the file where the page looks for it.
TEST(GeraRFDTextoEmulador, AFreshFolderGeneratesByTextWithoutARestart) {
  testing_support::HostFolder host;
  emulator::Emulator printer;
  host.LinkPort("COM1", printer.DevicePath());
  manager_testing::FixedClock clock;
  {
    auto lock = printer.Lock();
    emulator::TapeScenario dia(printer.Model());
    dia.StartDay(emulator::Date{4, 3, 2024});
    ASSERT_TRUE(dia.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << dia.Failure();
    dia.Reduction();
  }
  std::string erro;
  ASSERT_TRUE(nimbral::TfrmQuadrel::GravaPastasIniciais(erro)) << erro;
  const nimbral::LigacaoSarvo* ligacao = nimbral::CarregaSarvo(erro);
  ASSERT_NE(ligacao, nullptr) << erro;
  nimbral::UsaLigacao(ligacao);
  MainWindowFolder window;
  const std::string pasta = host.Host() + "/";
  ASSERT_EQ(window.LePathRFD(), pasta);

  GeraPorTexto(March(4), March(4), window);
  nimbral::UsaLigacao(nullptr);
  EXPECT_FALSE(std::filesystem::exists(pasta + "RFD"));
  // The first Z of a fresh printer starts at COO 1, a coupon: its records are in the file.
  auto lock = printer.Lock();
  ASSERT_EQ(printer.Model().DetailTape().front().coo, 1);
  ExpectDocumentsOfZ(pasta + "SR000001.43O", printer.Model(), 1);
  const std::string arquivo = manager_testing::ReadFile(pasta + "SR000001.43O");
  EXPECT_THAT(testing_support::CrLfLines(arquivo), Contains(testing::StartsWith("E14")));
}

}  // namespace
