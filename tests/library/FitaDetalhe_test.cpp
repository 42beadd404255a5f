// The detail-tape exports through the real libsarvo.so against the emulated printer: the download
// into the caller's file, its formatting as plain or rich text, and what the other families and
// missing files report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "emulator/DetailTape.h"
#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "sarvo.h"
#include "support/FullDisk.h"
#include "support/LibraryOnEmulator.h"
#include "support/TextLines.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing_support::LibraryOnEmulator;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

const std::string kTitulo = "COMPROVANTE NAO-FISCAL";  // the cash withdrawal on the tape

class FitaDetalheTest : public testing::Test {
 protected:
  // A tape holding one cash withdrawal, then the whole tape downloaded into DownloadMFD.txt.
  void Baixa() {
    lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
    ASSERT_EQ(EXPORT(Sarvo_Sangria)("1250"), 1);
    lib.Sent();
    ASSERT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "", "", ""), 1)
        << lib.UltimoErro().mensagem;
    lib.Sent();
  }

  int32_t Formata(const char* origem, const char* formato) {
    return EXPORT(Sarvo_FormatoDadosMFD)(origem, "C:\\LeituraMFD.txt", formato, "0", "", "", "");
  }

  LibraryOnEmulator lib;
};

TEST_F(FitaDetalheTest, WholeTapeIgnoresTheRangeAndKeepsTheCapture) {
  lib.Load();
  EXPECT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "abc", "x\"y", "12"), 1)
      << lib.UltimoErro().mensagem;
  std::vector<std::string> sent = lib.Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(),
            "EmiteLeituraFitaDetalhe;COOInicial=1 COOFinal=999999 Destino=\"S\" Proprietario=12");
  EXPECT_EQ(lib.host.Read("host/DownloadMFD.txt"), "") << "no document of owner 12";
  EXPECT_EQ(lib.host.Read("host/DownloadMFD.txt"), lib.host.Read("cwd/IMPR.TXT"));
}

TEST_F(FitaDetalheTest, RangesReachTheReadingCommand) {
  struct Case {
    const char* tipo;
    const char* inicial;
    const char* final;
    const char* parametros;
  };
  const std::vector<Case> cases = {
      {"1", "010224", "29022024", "DataInicial=#01/02/2024# DataFinal=#29/02/2024# Destino=\"S\""},
      {"2", "3", "40", "COOInicial=3 COOFinal=40 Destino=\"S\""},
  };
  lib.Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", c.tipo, c.inicial, c.final, ""), 1);
    std::vector<std::string> sent = lib.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), std::string("EmiteLeituraFitaDetalhe;") + c.parametros);
  }
}

TEST_F(FitaDetalheTest, RefusedReadingDeletesTheOldFile) {
  lib.Load();
  lib.host.Write("host/DownloadMFD.txt", "anterior");
  lib.printer.AddFault("EmiteLeituraFitaDetalhe", 1,
                       emulator::Fault::Error("8089", "ErroCMDFitaDetalhe", "vazia"));
  EXPECT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "", "", ""), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8089);
  EXPECT_FALSE(lib.host.Exists("host/DownloadMFD.txt"));
}

// A target on a full disk: the download and the formatting fail and the file that was there
// stays whole (written beside it under a temporary name, then renamed).
TEST_F(FitaDetalheTest, AFullDiskLeavesTheOldFileWholeAndFails) {
  testing_support::FullDisk disco(lib.host.Host() + "/DISCO");
  if (!disco.Available()) GTEST_SKIP() << disco.Why();
  Baixa();
  const std::string anterior(3000, 'a');
  lib.host.Write("host/DISCO/DownloadMFD.txt", anterior);
  lib.host.Write("host/DISCO/LeituraMFD.txt", anterior);
  ASSERT_TRUE(disco.Fill());
  EXPECT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DISCO\\DownloadMFD.txt", "0", "", "", ""), -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, "Erro ao copiar arquivo");
  EXPECT_EQ(EXPORT(Sarvo_FormatoDadosMFD)("C:\\DownloadMFD.txt", "C:\\DISCO\\LeituraMFD.txt", "0",
                                          "0", "", "", ""),
            -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, "Erro no Arquivo Destino");
  EXPECT_EQ(lib.host.Read("host/DISCO/DownloadMFD.txt"), anterior);
  EXPECT_EQ(lib.host.Read("host/DISCO/LeituraMFD.txt"), anterior);
}

TEST_F(FitaDetalheTest, PlainTextHoldsThePrintedLines) {
  Baixa();
  EXPECT_EQ(Formata("C:\\DownloadMFD.txt", "0"), 1);
  std::string texto = lib.host.Read("host/LeituraMFD.txt");
  EXPECT_THAT(texto, HasSubstr(kTitulo + "\r\n"));
  EXPECT_THAT(texto, HasSubstr("Sangria"));
  EXPECT_THAT(texto, Not(HasSubstr("\x1B")));
  EXPECT_EQ(texto, lib.host.Read("cwd/IMPR2.TXT"));
  EXPECT_THAT(lib.Sent(), IsEmpty()) << "formatting never talks to the printer";
}

TEST_F(FitaDetalheTest, FormatOneGivesRichTextAnyOtherPlainText) {
  Baixa();
  EXPECT_EQ(Formata("C:\\DownloadMFD.txt", "1"), 1);
  std::string rico = lib.host.Read("host/LeituraMFD.txt");
  EXPECT_THAT(rico, StartsWith("{\\rtf1"));
  EXPECT_THAT(rico, HasSubstr(kTitulo));

  EXPECT_EQ(Formata("C:\\DownloadMFD.txt", "2"), 1);
  EXPECT_EQ(lib.host.Read("host/LeituraMFD.txt"), lib.host.Read("cwd/IMPR2.TXT"));
}

// The source only has to exist: what is rendered is the last capture.
TEST_F(FitaDetalheTest, AnyExistingSourceRendersTheLastDownload) {
  Baixa();
  lib.host.Write("host/OUTRO.TXT", "nada a ver\n");
  EXPECT_EQ(Formata("C:\\OUTRO.TXT", "0"), 1);
  std::string texto = lib.host.Read("host/LeituraMFD.txt");
  EXPECT_THAT(texto, HasSubstr(kTitulo));
  EXPECT_THAT(texto, Not(HasSubstr("nada a ver")));
}

// Two days on the printer's tape, downloaded in pieces small enough that literal marks and
// accents fall across them: the capture is the printer's tape of the range asked, and its
// formatting gives the lines the printer printed.
TEST(FitaDetalhe, DownloadIsThePrintersTapeOfTheRange) {
  LibraryOnEmulator lib;
  lib.Load();
  std::int64_t firstOfDay2 = 0;
  lib.Model([&](emulator::PrinterModel& m) {
    m.printImagePieceSize = 5;
    m.SetInteger("ImprimeItem1Linha", 1);
    emulator::TapeScenario day(m);
    day.StartDay({4, 3, 2024});
    ASSERT_TRUE(day.Coupon({{"1",
                             "A\xC7\xDA"
                             "CAR \\ \xB5",
                             "KG", "1", "4,50", "0"}}));
    ASSERT_TRUE(day.NonFiscalReceipt(0, "20,00"));
    day.Reduction();
    day.StartDay({5, 3, 2024});
    firstOfDay2 = m.Count("COO") + 1;
    ASSERT_TRUE(
        day.Coupon({{"789", "FEIJAO CARIOCA", "UN", "2", "8,49", "T01"},
                    {"4567", "REFRIGERANTE COLA GARRAFA PET 2 LITROS", "L", "1,5", "4,99", "-2"}},
                   {{"Cheque", "10,00"}, {}}));
    ASSERT_TRUE(day.Do("EmiteLeituraX"));
    ASSERT_TRUE(day.Failure().empty()) << day.Failure();
  });
  auto tape = [&](emulator::ReportRange range, std::optional<std::int64_t> owner) {
    std::string image;
    lib.Model([&](emulator::PrinterModel& m) { image = emulator::TapeImage(m, range, owner); });
    return image;
  };
  emulator::ReportRange day2;
  day2.first = firstOfDay2;
  day2.last = firstOfDay2 + 1;
  emulator::ReportRange day1;
  day1.byDate = true;
  day1.firstDate = day1.lastDate = {4, 3, 2024};
  // The formatted file of day 2, as printed: the coupon and the X reading, each with the user's
  // header and the printer's footer, 48 columns, cp1252.
  const std::vector<std::string> cabecalho = {
      "LOJA EXEMPLO", "RUA DO EMULADOR, 1", "CNPJ:11.222.333/0001-81", "IE:111.111.111.111",
      "IM:",          std::string(48, '-')};
  auto rodape = [](const std::string& quando) {
    return std::vector<std::string>{"VERS\xC3O:01.00.08                  ECF:001 LJ:0001",
                                    "SARVO      SARVO KYT            ECF-IF",
                                    "BR                          " + quando,
                                    "FAB:SV010000000000000001 "};
  };
  std::vector<std::string> dia2 = cabecalho;
  for (const std::vector<std::string>& parte : std::vector<std::vector<std::string>>{
           {"05/03/2024 08:01:00   CCF:000002      COO:000004", "                  CUPOM FISCAL",
            "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM",
            "001 789 FEIJAO CARIOCA              2UNx8,49 T01 A 16,98\xB0",
            "002 4567 REFRIGERANTE COLA GARRAFA PET 2 LITROS",
            "1,500L X 4,99 F1 A                         7,49\xB0",
            "TOTAL R$                                   24,47",
            "Cheque                                     10,00",
            "Dinheiro                                   14,47",
            "TROCO                                       0,00", std::string(48, '-'),
            std::string(48, '-')},
           rodape("05/03/2024 08:01:00"),
           cabecalho,
           {"05/03/2024 08:01:00   GNF:000003      COO:000005", "                   LEITURA  X",
            std::string(48, '-')},
           rodape("05/03/2024 08:01:00")}) {
    dia2.insert(dia2.end(), parte.begin(), parte.end());
  }
  // Day 1 for the first owner: among its lines, the coupon's item (cp1252 letters, a backslash
  // and the micro sign kept), the non-fiscal receipt and the Z's first rate line.
  const std::vector<std::string> dia1 = {"04/03/2024 08:01:00   CCF:000001      COO:000001",
                                         "001 1 A\xC7\xDA"
                                         "CAR \\ \xB5                   1KG T00 4,50\xB0",
                                         "             COMPROVANTE NAO-FISCAL",
                                         "001 Suprimento                             20,00",
                                         "04/03/2024 08:03:00   GNF:000002      COO:000003",
                                         "T00=18,00                 4,50"};
  struct Case {
    const char* tipo;
    std::string primeiro, ultimo;
    const char* proprietario;
    std::string esperado;             // the download: the printer's tape of the range
    std::vector<std::string> linhas;  // the formatted file's lines
    bool inteiro;                     // the file is those lines, else it holds them in this order
  };
  const std::vector<Case> cases = {
      {"2", std::to_string(firstOfDay2), std::to_string(firstOfDay2 + 1), "", tape(day2, {}), dia2,
       true},
      {"1", "040324", "04032024", "1", tape(day1, 1), dia1, false},
      {"1", "040324", "04032024", "2", "", {""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.primeiro + " " + c.proprietario);
    ASSERT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", c.tipo, c.primeiro.c_str(),
                                        c.ultimo.c_str(), c.proprietario),
              1)
        << lib.UltimoErro().mensagem;
    EXPECT_EQ(lib.host.Read("host/DownloadMFD.txt"), c.esperado);
    ASSERT_EQ(EXPORT(Sarvo_FormatoDadosMFD)("C:\\DownloadMFD.txt", "C:\\LeituraMFD.txt", "0", "",
                                            "", "", ""),
              1);
    const std::vector<std::string> impressas =
        testing_support::CrLfLines(lib.host.Read("host/LeituraMFD.txt"));
    if (c.inteiro) {
      EXPECT_EQ(impressas, c.linhas);
    } else {
      auto at = impressas.begin();
      for (const std::string& linha : c.linhas) {
        at = std::find(at, impressas.end(), linha);
        ASSERT_NE(at, impressas.end()) << "missing or out of order: " << linha;
        ++at;
      }
    }
  }
}

TEST(FitaDetalhe, MissingFilesGiveMinusEight) {
  struct Case {
    const char* name;
    bool baixa;  // a capture exists
    const char* origem;
    const char* destino;
    const char* mensagem;
  };
  const std::vector<Case> cases = {
      {"missing source", true, "C:\\NAOEXISTE.TXT", "C:\\LeituraMFD.txt", "Erro no Arquivo Origem"},
      {"nothing captured yet", false, "C:\\OUTRO.TXT", "C:\\LeituraMFD.txt",
       "Erro no Arquivo Origem"},
      {"destination folder missing", true, "C:\\OUTRO.TXT", "C:\\SEMPASTA\\LeituraMFD.txt",
       "Erro no Arquivo Destino"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryOnEmulator lib;
    lib.Load();
    lib.host.Write("host/OUTRO.TXT", "x");
    if (c.baixa) {
      ASSERT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "", "", ""), 1);
    }
    EXPECT_EQ(EXPORT(Sarvo_FormatoDadosMFD)(c.origem, c.destino, "0", "", "", "", ""), -8);
    LibraryOnEmulator::Erro erro = lib.UltimoErro();
    EXPECT_EQ(erro.codigo, -8);
    EXPECT_EQ(erro.mensagem, c.mensagem);
    EXPECT_FALSE(lib.host.Exists("host/LeituraMFD.txt"));
  }
}

// A download that fails leaves no capture behind, neither its own partial one nor an earlier
// one: the next render fails as having no source instead of rendering it with result 1.
TEST_F(FitaDetalheTest, AFailedDownloadLeavesNoCaptureToRender) {
  struct Caso {
    const char* nome;
    const char* comando;
    int ocorrencia;
  };
  const Caso casos[] = {
      {"cut in the middle", "LeImpressao", 2},
      {"reading refused", "EmiteLeituraFitaDetalhe", 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Baixa();
    ASSERT_TRUE(lib.host.Exists("cwd/IMPR.TXT"));
    lib.printer.ClearFaults();
    lib.printer.AddFault(caso.comando, caso.ocorrencia, emulator::Fault::Error("8089"));
    EXPECT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "", "", ""), 0);
    EXPECT_FALSE(lib.host.Exists("cwd/IMPR.TXT"));
    lib.host.Write("host/DownloadMFD.txt", "x");
    EXPECT_EQ(Formata("C:\\DownloadMFD.txt", "0"), -8);
    EXPECT_EQ(lib.UltimoErro().mensagem, "Erro no Arquivo Origem");
    EXPECT_FALSE(lib.host.Exists("host/LeituraMFD.txt"));
    lib.printer.ClearFaults();
  }
}

// The render's plain-text copy in the current folder cannot be written (here a folder in its
// place, as a full disk would): the result names that file, not the destination, which was
// written.
TEST_F(FitaDetalheTest, ARenderNamesTheFileThatReallyFailed) {
  Baixa();
  std::filesystem::create_directories(lib.host.Cwd() + "/IMPR2.TXT");
  EXPECT_EQ(Formata("C:\\DownloadMFD.txt", "0"), -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, "Impossivel Gravar IMPR2.TXT");
  EXPECT_THAT(lib.host.Read("host/LeituraMFD.txt"), HasSubstr(kTitulo));
}

TEST(FitaDetalhe, OtherFamiliesReportNotImplementedAndSendNothing) {
  struct Case {
    const char* modelo;
    bool download;
    const char* mensagem;
  };
  const std::vector<Case> cases = {
      {"SARVO_650", true, "Nao Implementado: Sarvo_DownloadMFD"},
      {"SARVO_650", false, "Nao Implementado:Sarvo_FormatoDadosMFD"},
      {"SARVO_KIRO_SERIAL", true, "Nao Implementado: Sarvo_DownloadMFD"},
      {"SARVO_KIRO_SERIAL", false, "Nao Implementado:Sarvo_FormatoDadosMFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modelo) + " " + c.mensagem);
    LibraryOnEmulator lib;
    lib.Load(c.modelo);
    lib.Sent();
    lib.host.Write("host/DownloadMFD.txt", "x");
    int32_t resultado = c.download
                            ? EXPORT(Sarvo_DownloadMFD)("C:\\DownloadMFD.txt", "0", "", "", "")
                            : EXPORT(Sarvo_FormatoDadosMFD)(
                                  "C:\\DownloadMFD.txt", "C:\\LeituraMFD.txt", "0", "", "", "", "");
    EXPECT_EQ(resultado, 0);
    LibraryOnEmulator::Erro erro = lib.UltimoErro();
    EXPECT_EQ(erro.codigo, -3);
    EXPECT_EQ(erro.mensagem, c.mensagem);
    EXPECT_THAT(lib.Sent(), IsEmpty());
    EXPECT_EQ(lib.host.Read("host/DownloadMFD.txt"), "x");
    EXPECT_FALSE(lib.host.Exists("host/LeituraMFD.txt"));
  }
}

}  // namespace
