// The barcode, authentication, drawer and paper exports through the real libsarvo.so: which family
// gets which implementation or report, and the commands an emulated printer receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/BarcodeCommands.h"
#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::DocumentType;
using emulator::PrinterModel;
using testing::ElementsAre;
using testing::IsEmpty;

using Texto = int32_t(const char*);
using Nada = int32_t();
using Inteiro = int32_t(int32_t*);

// These tests load the library for a named printer family, call its exports by name and compare
// three results: the return value, the error kept for UltimoErro, and the commands that reached
// the emulated printer. The shared base supplies the emulator, the loading and the typed lookup of
// exports. A test prepares the printer model where it matters, calls Load, then makes its calls,
// and the expected command list fixes both content and order. Tests that go through several
// families or settings drop the library at the end of each pass, so no pass uses an earlier one's
// library. A second fixture repeats part of this against an emulator in its classic role.
class CodigoBarrasTest : public testing::Test, public testing_support::LibraryOnEmulator {};

TEST_F(CodigoBarrasTest, FamiliesWithoutTheFeatureGetTheirReportAndNothingIsSent) {
  struct Caso {
    const char* exporta;
    const char* modelo;
    // In this table -2 goes with the "Comando Inexistente" text and -3 with "Nao Implementado".
    int32_t erro;
    // Compared whole, so spacing and prefixes count: for Sarvo_CodigoBarrasITFMFD the SARVO_640
    // text has no space after the colon, while the SARVO_KIRO_SERIAL text has one.
    std::string mensagem;
  };
  const std::string inexistente = "Comando Inexistente para este modelo:";
  const std::string naoImplementado = "Nao Implementado:";
  const Caso casos[] = {
      {"Sarvo_CodigoBarrasEAN13MFD", "SARVO_KYT", -2, inexistente + "Sarvo_CodigoBarrasEAN13MFD"},
      {"Sarvo_CodigoBarrasEAN13MFD", "SARVO_650", -3,
       naoImplementado + "Sarvo_CodigoBarrasEAN13MFD"},
      {"Sarvo_CodigoBarrasITFMFD", "SARVO_640", -3, naoImplementado + "Sarvo_CodigoBarrasITFMFD"},
      {"Sarvo_CodigoBarrasITFMFD", "SARVO_KIRO_SERIAL", -3,
       naoImplementado + " Sarvo_CodigoBarrasITFMFD"},
      {"Sarvo_CodigoBarrasCODE128MFD", "SARVO_QT4100RP", -2,
       inexistente + "SarvoKyt_CodigoBarrasCODE128MFD "},
      {"Sarvo_CodigoBarrasPLESSEYMFD", "SARVO_650", -3,
       naoImplementado + "Sarvo_CodigoBarrasPLESSEYMFD"},
      {"Sarvo_AutenticacaoMFD", "SARVO_650", -3, naoImplementado + " Sarvo_AutenticacaoMFD"},
      {"Sarvo_AutenticacaoMFD", "SARVO_KYT", -2, inexistente + "SarvoKyt_Autenticacao"},
      {"Sarvo_Autenticacao", "SARVO_KIRO_SERIAL", -3, naoImplementado + " Sarvo_Autenticacao"},
      {"Sarvo_AcionaGuilhotinaMFD", "SARVO_640", -3,
       naoImplementado + " Sarvo_AcionaGuilhotinaMFD"},
      {"Sarvo_ConfiguraCodigoBarrasMFD", "SARVO_650", -3,
       naoImplementado + "Sarvo_ConfiguraCodigoBarrasMFD"},
      {"Sarvo_AcionaGaveta", "SARVO_KIRO_SERIAL", -3, naoImplementado + " Sarvo_AcionaGaveta"},
  };
  const std::string kTermina = "Sarvo_TerminaFechamentoCupomCodigoBarrasMFD";
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.exporta) + " on " + c.modelo);
    Load(c.modelo);
    const std::string nome = c.exporta;
    int32_t resultado = 0;
    // Exports are looked up by name, so the compiler cannot check the signature given here. A new
    // row whose export does not take a single string needs its own branch, or it would be called
    // with the wrong arguments.
    if (nome == "Sarvo_AutenticacaoMFD") {
      resultado = Export<int32_t(const char*, const char*)>(c.exporta)("2", "x");
    } else if (nome == "Sarvo_AcionaGuilhotinaMFD") {
      resultado = Export<int32_t(int32_t)>(c.exporta)(1);
    } else if (nome == "Sarvo_ConfiguraCodigoBarrasMFD") {
      resultado =
          Export<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t)>(c.exporta)(1, 2, 3, 4, 5);
    } else if (nome == "Sarvo_Autenticacao" || nome == "Sarvo_AcionaGaveta") {
      resultado = Export<Nada>(c.exporta)();
    } else {
      resultado = Export<Texto>(c.exporta)("12345678");
    }
    // The call itself returns 0 for both kinds of report; only the stored error tells -2 from -3.
    EXPECT_EQ(resultado, 0);
    Erro erro = UltimoErro();
    EXPECT_EQ(erro.codigo, c.erro);
    EXPECT_EQ(erro.mensagem, c.mensagem);
    EXPECT_THAT(Sent(), IsEmpty());
    library.reset();
  }
  // This export takes ten strings, so it is tested apart from the table; all three families must
  // give the same report.
  for (const char* modelo : {"SARVO_KYT", "SARVO_650", "SARVO_KIRO_SERIAL"}) {
    SCOPED_TRACE(modelo);
    Load(modelo);
    using Termina = int32_t(const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*);
    EXPECT_EQ(Export<Termina>(kTermina.c_str())("a", "b", "c", "d", "e", "f", "g", "h", "i", "j"),
              0);
    EXPECT_EQ(UltimoErro().codigo, -2);
    EXPECT_EQ(UltimoErro().mensagem, "Comando Inexistente para este modelo:" + kTermina);
    EXPECT_THAT(Sent(), IsEmpty());
    library.reset();
  }
}

TEST_F(CodigoBarrasTest, BarcodeAndSettingsPrintInTheOpenDocument) {
  Load();
  // The document is opened directly in the model, not through an export, so no opening command
  // appears in the expected list.
  Model([](PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); });
  EXPECT_EQ(Export<Texto>("Sarvo_CodigoBarrasITFMFD")("12345678"), 1);
  EXPECT_EQ(Export<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t)>(
                "Sarvo_ConfiguraCodigoBarrasMFD")(162, 3, 2, 0, 10),
            1);
  // The control bytes are expected as written-out escapes such as \x1D, not as raw bytes. The
  // settings do not follow argument order: the second argument, 3, comes first after w, then 162
  // as \xA2 after h, 2 after H and 0 after f. The fifth argument, 10, does not appear.
  EXPECT_THAT(
      Sent(),
      ElementsAre("ImprimeTexto;TextoLivre=\"\\x1Dk\\x0512345678\\x00\"",
                  "ImprimeTexto;TextoLivre=\"\\x1Dw\\x03\\x1Dh\\xA2\\x1DH\\x02\\x1Df\\x00\""));
}

TEST_F(CodigoBarrasTest, DrawerOpensAndReadsBackInvertedWithModoGaveta) {
  struct Caso {
    const char* sistema;
    int32_t fechada, aberta;
  };
  for (const Caso& c : {Caso{"", 0, 1}, Caso{"ModoGaveta=1\r\n", 1, 0}}) {
    SCOPED_TRACE(c.sistema);
    // The previous pass leaves the drawer open, so each pass must close it before its first
    // reading.
    Model([](PrinterModel& m) { emulator::CloseDrawer(m); });
    Load("SARVO_KYT", c.sistema);
    // Neither expected state is -1, so an export that left the output unwritten would fail the
    // comparison.
    int32_t estado = -1;
    EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaEstadoGaveta")(&estado), 1);
    EXPECT_EQ(estado, c.fechada);
    EXPECT_EQ(Export<Nada>("Sarvo_AcionaGaveta")(), 1);
    EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaEstadoGaveta")(&estado), 1);
    EXPECT_EQ(estado, c.aberta);
    // The same three commands are expected in both passes: ModoGaveta changes the value handed to
    // the caller, not what is sent.
    EXPECT_THAT(Sent(), ElementsAre("LeIndicador;NomeIndicador=\"SensorGaveta\"", "AbreGaveta;",
                                    "LeIndicador;NomeIndicador=\"SensorGaveta\""));
    library.reset();
  }
}

TEST_F(CodigoBarrasTest, AuthenticationOnSubModelOneCarriesItsLineFeeds) {
  Load("SARVO_QT4100RP");
  EXPECT_EQ(Export<int32_t(const char*, const char*)>("Sarvo_AutenticacaoMFD")("2", "CAIXA 1"), 1);
  EXPECT_EQ(Export<Nada>("Sarvo_Autenticacao")(), 1);
  // The first argument, "2", turns into two line feeds ahead of the text; the export without
  // arguments sends the command with no parameters.
  EXPECT_THAT(Sent(), ElementsAre("ImprimeAutenticacao;TextoAutenticacao=\"\\n\\nCAIXA 1\"",
                                  "ImprimeAutenticacao;"));
}

TEST_F(CodigoBarrasTest, AdvanceInAClassicFamilySpeaksCorbex) {
  Load("SARVO_650");
  EXPECT_EQ(Export<int32_t(int32_t, int32_t)>("Sarvo_AvancaCorta")(3, 9), 1);
  // A first argument of 3 becomes Avanco=90, and the second argument, 9, leaves no trace in the
  // command.
  EXPECT_THAT(Sent(), ElementsAre("AvancaPapel;Avanco=90"));
}

class CodigoBarrasClassicoTest : public testing::Test, public testing_support::LibraryOnEmulator {
 public:
  // The role goes to the base constructor, so it is settled before a test can call Load.
  CodigoBarrasClassicoTest() : LibraryOnEmulator(emulator::Emulator::Role::Classic) {}
};

TEST_F(CodigoBarrasClassicoTest, DrawerAndAuthenticationGoThroughTheClassicCommands) {
  Load("SARVO_650");
  int32_t estado = -1;
  EXPECT_EQ(Export<Nada>("Sarvo_AcionaGaveta")(), 1);
  EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaEstadoGaveta")(&estado), 1);
  EXPECT_EQ(estado, 1);
  EXPECT_EQ(Export<Nada>("Sarvo_Autenticacao")(), 1);
  // Three kinds of call produce four commands, so this list must not be read as one command per
  // export.
  EXPECT_THAT(printer.ReceivedCommands(), ElementsAre("240", "32", "01", "03"));
}

}  // namespace
