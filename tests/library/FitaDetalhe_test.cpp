// The detail-tape exports through the real libsarvo.so against the emulated printer: the download
// into the caller's file, its formatting as plain or rich text, and what the other families and
// missing files report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing_support::LibraryOnEmulator;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

const std::string kTitulo = "MEM\xD3RIA DE FITA DETALHE";  // the printer's 224 rendered as Latin-1

class FitaDetalheTest : public testing::Test {
 protected:
  // A tape holding one cash withdrawal, then the whole tape downloaded into DownloadMFD.txt.
  void Baixa() {
    lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\nSANGRIA=0\r\nSUPRIMENTO=1\r\n");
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
  EXPECT_THAT(lib.host.Read("host/DownloadMFD.txt"), HasSubstr("FITA DETALHE"));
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
  EXPECT_THAT(rico, HasSubstr("FITA DETALHE"));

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
