// The composed readers of the status pages against fake library functions: what each cuts from
// the library's reply, the records it logs and the error lines of failing reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/calls/ECF.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using manager_testing::FixedClock;
using manager_testing::Record;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::IsEmpty;

// Binds fakes that write fixed replies into the caller's buffers, runs the composed readers over
// them, then compares the texts cut, the value returned, the call log and the user log. The fakes
// are captureless lambdas turned into plain function pointers, so a test steers their results
// through these globals, set before the reader is called. The fixture puts both back to 1 when a
// test ends.
int32_t g_result = 1;
// Kept apart from g_result so the last read can fail with its own code while the serial number
// fails with another.
int32_t g_resultadoSoftware = 1;

// An 889-character layout whose character at position p (1-based) is "0123456789"[p % 10], so a
// cut shows where it was taken.
std::string Posicional() {
  std::string texto;
  for (int p = 1; p <= 889; ++p) texto += static_cast<char>('0' + p % 10);
  return texto;
}

// Takes the 1-based position of the layout, hence the minus one: Corte(406, 210) covers positions
// 406 to 615 and starts with '6'.
std::string Corte(std::size_t posicao, std::size_t quantos) {
  return Posicional().substr(posicao - 1, quantos);
}

class LeiturasCompostasTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the library is already bound when the fakes
  // are defined.
  LeiturasCompostasTest() {
    FAKE(library, Sarvo_VerificaTotalizadoresParciaisMFD, [](char* s) {
      std::strcpy(s, Posicional().c_str());
      return g_result;
    });
    FAKE(library, Sarvo_MarcaModeloTipoImpressoraMFD, [](char* marca, char* modelo, char* tipo) {
      std::strcpy(marca, "SARVO");
      std::strcpy(modelo, "KYT");
      std::strcpy(tipo, "ECF-IF");
      return 1;
    });
    FAKE(library, Sarvo_VersaoFirmware, [](char* s) {
      std::strcpy(s, "01.00.08");
      return 1;
    });
    FAKE(library, Sarvo_NumeroSerie, [](char* s) {
      std::strcpy(s, "SV0001");
      return g_result;
    });
    FAKE(library, Sarvo_GrandeTotal, [](char* s) {
      std::strcpy(s, "000000000000012345");
      return 1;
    });
    FAKE(library, Sarvo_NumeroSubstituicoesProprietario, [](char* s) {
      std::strcpy(s, "0001");
      return 1;
    });
    FAKE(library, Sarvo_DataHoraSoftwareBasico, [](char* data, char* hora) {
      std::strcpy(data, "020126");
      std::strcpy(hora, "093015");
      return g_resultadoSoftware;
    });
    FAKE(library, Sarvo_RetornoImpressora, [](int32_t* codigo, char* mensagem) {
      *codigo = 8003;
      std::strcpy(mensagem, "Registrador inexistente");
      return 1;
    });
  }
  // The globals outlive the fixture; left at 0 or -3 they would make the next test's reads fail.
  ~LeiturasCompostasTest() override {
    g_result = 1;
    g_resultadoSoftware = 1;
  }

  // Drops the dashes line that opens a new file (16 dashes and CR LF, 18 bytes), because Record()
  // builds the records without it.
  std::string Records() {
    std::string log = host.Read("cwd/logDLL-20240305.txt");
    return log.rfind("----------------\r\n", 0) == 0 ? log.substr(18) : log;
  }

  testing_support::HostFolder host;
  FixedClock clock;
  FakeLibrary library;
  RecordingWindow window;
};

// The cuts are made even when the library answers 0. The texts are declared inside the loop, so
// the second pass cannot succeed on values left by the first.
TEST_F(LeiturasCompostasTest, PartialTotalizersAreCutByPositionWhateverTheResult) {
  for (int32_t resultado : {1, 0}) {
    SCOPED_TRACE(resultado);
    g_result = resultado;
    nimbral::Texto1252 totalizadores, acrescimos, descontos, cancelamentos;
    EXPECT_EQ(nimbral::ECF_LeTotalizadoresParciaisMFD(totalizadores, acrescimos, descontos,
                                                      cancelamentos),
              resultado);
    // The four fields lie at 406-615, 617-630, 632-645 and 647-660, with one position skipped
    // between neighbours. The discounts come before the surcharges in the layout, the reverse of
    // the parameter order.
    EXPECT_EQ(totalizadores.Bytes(), Corte(406, 210));
    EXPECT_EQ(acrescimos.Bytes(), Corte(632, 14));
    EXPECT_EQ(descontos.Bytes(), Corte(617, 14));
    EXPECT_EQ(cancelamentos.Bytes(), Corte(647, 14));
  }
  // The successful call logs the whole 889-character reply, not the cuts. The failed one leaves
  // its two lines, with no last-error record after it.
  EXPECT_EQ(Records(), Record("Sarvo_VerificaTotalizadoresParciaisMFD(strTotalizadores);", 1,
                              "strTotalizadores=" + Posicional()) +
                           Record("Sarvo_VerificaTotalizadoresParciaisMFD(strTotalizadores);", 0));
}

TEST_F(LeiturasCompostasTest, PrinterDataRunsAllSixReadsAndGivesTheLastResult) {
  using nimbral::Texto1252;
  Texto1252 marca = Texto1252::Brancos(15), modelo = Texto1252::Brancos(20),
            versao = Texto1252::Brancos(8), serie = Texto1252::Brancos(20),
            total = Texto1252::Brancos(18), donos = Texto1252::Brancos(4),
            data = Texto1252::Brancos(6), hora = Texto1252::Brancos(6);
  EXPECT_EQ(nimbral::ECF_LeDadosECF(marca, modelo, versao, serie, total, donos, data, hora), 1);
  EXPECT_EQ(data, "020126");
  EXPECT_EQ(hora, "093015");
  EXPECT_EQ(versao, "01.00.08");
  // The fake's strcpy writes five letters and a terminator over the blanks. The explicit length 6
  // keeps that zero byte in the expected text; what follows it in the 15-byte field is not
  // compared.
  EXPECT_EQ(marca.Bytes().substr(0, 6), std::string("SARVO\0", 6));
  EXPECT_THAT(window.lines, IsEmpty());
  const std::string log = Records();
  // Looks for each call anywhere in the log, so this loop proves presence and not order.
  for (const char* chamada : {"Sarvo_MarcaModeloTipoImpressoraMFD(strMarca, strModelo, strTipo);",
                              "Sarvo_VersaoFirmware(strVersao);", "Sarvo_NumeroSerie(strNumSerie);",
                              "Sarvo_GrandeTotal(strGrandeTotal);",
                              "Sarvo_NumeroSubstituicoesProprietario(strNumProprietarios);",
                              "Sarvo_DataHoraSoftwareBasico(strDataSB, strHoraSB);"}) {
    EXPECT_NE(log.find(chamada), std::string::npos) << chamada;
  }
  // The two values of one read are parted by a bare line feed, unlike the CR LF that ends the
  // record's lines.
  EXPECT_NE(log.find("strDataSB=020126\nstrHoraSB=093015"), std::string::npos);
}

TEST_F(LeiturasCompostasTest, PrinterDataReportsEachFailingReadAndGoesOn) {
  g_result = 0;              // the serial number fails
  g_resultadoSoftware = -3;  // and the last read
  nimbral::Texto1252 marca, modelo, versao, serie, total, donos, data, hora;
  // The result is that of the last read, -3; the earlier 0 of the serial number shows just in the
  // user log.
  EXPECT_EQ(nimbral::ECF_LeDadosECF(marca, modelo, versao, serie, total, donos, data, hora), -3);
  EXPECT_EQ(total, "000000000000012345");  // read after the failure
  // A result of 0 takes its code and message from Sarvo_RetornoImpressora, while -3 gets a fixed
  // text without a code.
  EXPECT_THAT(window.lines, ElementsAre("  <- Erro n\u00BA: 8003 - Registrador inexistente",
                                        "  <- Erro n\u00E3o identificado"));
}

}  // namespace
