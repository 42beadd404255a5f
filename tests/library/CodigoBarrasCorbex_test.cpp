// Barcodes, authentication, drawer and paper of the Corbex printers end to end: our own Biblioteca
// loaded from a real SARVO.INI, the real serial code on a pseudo-terminal, the emulated printer on
// the other side, and a fake clock so the pause before a cut costs nothing and can be seen.
#include "commands/CodigoBarrasCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "commands/StatusCorbex.h"
#include "core/Biblioteca.h"
#include "emulator/BarcodeCommands.h"
#include "emulator/Emulator.h"
#include "support/FakeClock.h"
#include "support/HostFolder.h"
#include "support/SentCommands.h"

namespace {

using emulator::DocumentType;
using emulator::Fault;
using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Exercises the Corbex barcode, authentication, drawer and paper calls against an emulated
// printer. Load writes a configuration for a given model and starts the library; a test then puts
// the printer model in the needed state, discards earlier commands with Sent, makes the call and
// compares the exact commands received. Which calls are available depends on SubModelo, so the two
// model names here are loaded to see both the printed and the refused outcome. Refusals by the
// library send nothing, while those of the printer come back in UltimoErro.
constexpr const char* kSubModelo0 = "SARVO_KYT";
constexpr const char* kSubModelo1 = "SARVO_QT4100RP";

// The library is declared last and so destroyed first, while the printer, the folder and the fake
// clock it works with still exist.
class CodigoBarrasCorbexTest : public testing::Test {
 protected:
  // May be called again in one test to change model: the settings are rewritten and the same
  // library object is started anew.
  void Load(const std::string& modelo, const std::string& sistema = "") {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\n" + sistema + "ModeloImp=" + modelo +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=5\r\nHomologar=1\r\n"
                  "ChecaCTS=0\r\n");
    sarvo::InicializaBiblioteca(b);
    // Whatever the start-up reported is cleared, so that later checks see just the error of the
    // call under test.
    b.UltimoErro = 0;
    b.MensagemErro.clear();
  }
  // Takes the commands out of the emulator, so each call returns those sent since the previous
  // one; tests also call it just to discard them.
  std::vector<std::string> Sent() { return testing_support::TakeSentCommands(printer); }
  template <class Change>
  void Model(Change change) {
    // Keeps the emulator's thread out of the model for as long as the change runs.
    auto lock = printer.Lock();
    change(printer.Model());
  }
  // The printed image of the document closed last.
  std::string LastPrinted() {
    auto lock = printer.Lock();
    // A reference into the model, so the lock must last until the image has been copied into the
    // returned string.
    const auto& tape = printer.Model().DetailTape();
    return tape.empty() ? std::string() : tape.back().image;
  }

  testing_support::FakeClock clock;
  testing_support::HostFolder host;
  emulator::Emulator printer;
  sarvo::Biblioteca b;
};

using CodigoBarras = int32_t (*)(sarvo::Biblioteca&, const std::string&);

// --- Barcodes --------------------------------------------------------------------------------

TEST_F(CodigoBarrasCorbexTest, EachKindSendsItsGsKCodeOnlyWhereTheSubModelPrintsIt) {
  struct Tipo {
    const char* nome;
    CodigoBarras imprime;
    // The two hexadecimal digits of the kind code that follows GS k.
    const char* m;
    // True just for ITF, the kind that both sub-models print.
    bool todoSubModelo;
  };
  const Tipo tipos[] = {
      {"Sarvo_CodigoBarrasUPCAMFD", sarvo::CodigoBarrasUPCAMFDCorbex, "00", false},
      {"Sarvo_CodigoBarrasUPCEMFD", sarvo::CodigoBarrasUPCEMFDCorbex, "01", false},
      {"Sarvo_CodigoBarrasEAN13MFD", sarvo::CodigoBarrasEAN13MFDCorbex, "02", false},
      {"Sarvo_CodigoBarrasEAN8MFD", sarvo::CodigoBarrasEAN8MFDCorbex, "03", false},
      {"Sarvo_CodigoBarrasCODE39MFD", sarvo::CodigoBarrasCODE39MFDCorbex, "04", false},
      {"Sarvo_CodigoBarrasITFMFD", sarvo::CodigoBarrasITFMFDCorbex, "05", true},
      {"Sarvo_CodigoBarrasCODABARMFD", sarvo::CodigoBarrasCODABARMFDCorbex, "06", false},
  };
  for (const char* modelo : {kSubModelo0, kSubModelo1}) {
    Load(modelo);
    // Free text is refused outside a document (see the 8010 case below), so a report has to be
    // open first.
    Model([](emulator::PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); });
    Sent();
    for (const Tipo& t : tipos) {
      SCOPED_TRACE(std::string(modelo) + " " + t.nome);
      b.UltimoErro = 0;
      bool imprime = t.todoSubModelo || b.SubModelo == 1;
      int32_t resultado = t.imprime(b, "12345678");
      if (imprime) {
        EXPECT_EQ(resultado, 1);
        // The data is closed by a NUL, which ends a GS k barcode of this form. The backslashes are
        // doubled because the escapes travel as readable text, not as control bytes.
        EXPECT_THAT(Sent(), ElementsAre("ImprimeTexto;TextoLivre=\"\\x1Dk\\x" + std::string(t.m) +
                                        "12345678\\x00\""));
      } else {
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(b.UltimoErro, -2);
        EXPECT_EQ(b.MensagemErro, std::string("Comando Inexistente para este modelo:") + t.nome);
        EXPECT_EQ(b.ST1, 4);
        EXPECT_THAT(Sent(), IsEmpty());
      }
    }
  }
}

TEST_F(CodigoBarrasCorbexTest, KindsNoModelPrintsReportTheirOwnNamesAndSendNothing) {
  using Indisponivel = std::function<int32_t(sarvo::Biblioteca&, const std::string&)>;
  // The trailing space belongs to each name and appears in the message.
  const std::pair<Indisponivel, std::string> casos[] = {
      {sarvo::CodigoBarrasCODE128MFDCorbex, "SarvoKyt_CodigoBarrasCODE128MFD "},
      {sarvo::CodigoBarrasCODE93MFDCorbex, "SarvoKyt_CodigoBarrasCODE93MFD "},
      {sarvo::CodigoBarrasISBNMFDCorbex, "SarvoKyt_CodigoBarrasISBNMFD "},
      {sarvo::CodigoBarrasMSIMFDCorbex, "SarvoKyt_CodigoBarrasMSIMFD "},
      {sarvo::CodigoBarrasPLESSEYMFDCorbex, "SarvoKyt_CodigoBarrasPLESSEYMFD "},
  };
  // Sub-model 1 prints the other kinds, so a refusal here does not come from the sub-model.
  Load(kSubModelo1);
  for (const auto& [imprime, nome] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(imprime(b, "123"), 0);
    EXPECT_EQ(b.UltimoErro, -2);
    EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:" + nome);
  }
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(CodigoBarrasCorbexTest, QuotesAndControlBytesInTheDataTravelEscapedAndArriveWhole) {
  Load(kSubModelo0);
  Model([](emulator::PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); });
  Sent();
  // The ESC byte is added as a separate character: inside one literal, "\x1B56" would be read as a
  // single, longer escape.
  const std::string dados = std::string("12\"34") + '\x1B' + "56\x7F";
  EXPECT_EQ(sarvo::CodigoBarrasITFMFDCorbex(b, dados), 1);
  EXPECT_THAT(Sent(),
              ElementsAre("ImprimeTexto;TextoLivre=\"\\x1Dk\\x0512\\x2234\\x1B56\\x7F\\x00\""));
  // The image reaches the tape when the document is closed, so this must come before LastPrinted.
  Model([](emulator::PrinterModel& m) { m.CloseDocument(""); });
  // The printer has turned the escapes back into bytes, each from exactly two digits: \x0512 is
  // the byte 05 followed by the text 12.
  EXPECT_THAT(LastPrinted(), HasSubstr(std::string("\x1Dk\x05") + "12\"34"));
}

TEST(TextoLivreEscapado, EscapesControlBytesQuotesAndFrameCharactersOnly) {
  // The explicit length is needed because the literal would otherwise end at the NUL.
  EXPECT_EQ(sarvo::TextoLivreEscapado(std::string("a\0b", 3)), "a\\x00b");
  // The space, the backslash and the byte E7 pass unchanged; the control byte, the quote and 7F
  // become escapes.
  EXPECT_EQ(sarvo::TextoLivreEscapado("\x1F \"\\x\xE7\x7F"), "\\x1F \\x22\\x\xE7\\x7F");
  // Braces and semicolons delimit a command, so text that looks like one must not contain them in
  // plain form.
  EXPECT_EQ(sarvo::TextoLivreEscapado("{1;AbreGaveta;;14}"),
            "\\x7B1\\x3BAbreGaveta\\x3B\\x3B14\\x7D");
}

TEST_F(CodigoBarrasCorbexTest, SettingsSendWidthHeightPositionFontInHexAndLogAllFive) {
  struct Caso {
    const char* nome;
    // Height comes first in the arguments, but width goes first in the command.
    int32_t altura, largura, posicao, fonte, margem;
    const char* texto;  // nullptr: refused, nothing sent
  };
  // 162 is 10 x 16 + 2, hence A2. Each sent value must fit one byte, 0 to 255, and one bad value
  // stops the whole command. The margin is exempt, since -9 is accepted: it is not part of what is
  // sent.
  const Caso casos[] = {
      {"usual settings", 162, 3, 2, 0, 10, "\\x1Dw\\x03\\x1Dh\\xA2\\x1DH\\x02\\x1Df\\x00"},
      {"the ends of a byte; the margin is not sent", 255, 0, 255, 0, -9,
       "\\x1Dw\\x00\\x1Dh\\xFF\\x1DH\\xFF\\x1Df\\x00"},
      {"height above a byte", 256, 3, 2, 0, 10, nullptr},
      {"negative width", 162, -1, 2, 0, 10, nullptr},
      {"position above a byte", 162, 3, 300, 0, 10, nullptr},
      {"negative font", 162, 3, 2, -1, 10, nullptr},
  };
  Load(kSubModelo0);
  Model([](emulator::PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); });
  Sent();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    b.UltimoErro = 0;
    int32_t resultado =
        sarvo::ConfiguraCodigoBarrasMFDCorbex(b, c.altura, c.largura, c.posicao, c.fonte, c.margem);
    if (c.texto) {
      EXPECT_EQ(resultado, 1);
      EXPECT_THAT(Sent(), ElementsAre("ImprimeTexto;TextoLivre=\"" + std::string(c.texto) + "\""));
    } else {
      EXPECT_EQ(resultado, 0);
      EXPECT_EQ(b.UltimoErro, -2);
      EXPECT_EQ(b.MensagemErro, "Parametro invalido");
      EXPECT_THAT(Sent(), IsEmpty());
    }
  }
  // The log has the margin too, in the order of the arguments rather than that of the command.
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("Debugando (162) (3) (2) (0) (10)"));
}

TEST_F(CodigoBarrasCorbexTest, BarcodeOutsideADocumentCarriesThePrinterRefusal) {
  Load(kSubModelo0);
  EXPECT_EQ(sarvo::CodigoBarrasITFMFDCorbex(b, "1234"), 0);
  // The library does not check for an open document; the number is the printer's own.
  EXPECT_EQ(b.UltimoErro, 8010);
}

// --- Authentication --------------------------------------------------------------------------

TEST_F(CodigoBarrasCorbexTest, AuthenticationFeedsTheLinesAskedUpToNine) {
  struct Caso {
    const char* linhas;
    int avancos;
  };
  // Negative counts become 0 and those above nine become 9. Text that is not entirely a number
  // also gives 9, as does one too large for 32 bits, while a plus sign is accepted.
  const Caso casos[] = {{"3", 3},   {"0", 0}, {"-2", 0}, {"9", 9},  {"15", 9},
                        {"abc", 9}, {"", 9},  {"3x", 9}, {"+4", 4}, {"99999999999", 9}};
  Load(kSubModelo1);
  Sent();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas);
    EXPECT_EQ(sarvo::AutenticacaoMFDCorbex(b, c.linhas, "PAGO \"OK\""), 1);
    std::string avancos;
    // A backslash and the letter n, two characters, not a line break.
    for (int i = 0; i < c.avancos; ++i) avancos += "\\n";
    EXPECT_THAT(Sent(), ElementsAre("ImprimeAutenticacao;TextoAutenticacao=\"" + avancos +
                                    "PAGO \\x22OK\\x22\""));
  }
  auto lock = printer.Lock();
  // The last case asked for nine lines. In the printer the quotes are back to plain characters,
  // while the line feeds are still in their two-character form.
  EXPECT_EQ(printer.Model().authentications.back(), "\\n\\n\\n\\n\\n\\n\\n\\n\\nPAGO \"OK\"");
}

TEST_F(CodigoBarrasCorbexTest, AuthenticationOnlyOnSubModelOne) {
  Load(kSubModelo1);
  Sent();
  EXPECT_EQ(sarvo::AutenticacaoCorbex(b), 1);
  EXPECT_THAT(Sent(), ElementsAre("ImprimeAutenticacao;"));

  const std::function<int32_t()> chamadas[] = {
      [&] { return sarvo::AutenticacaoCorbex(b); },
      [&] { return sarvo::AutenticacaoMFDCorbex(b, "2", "x"); },
  };
  for (const char* modelo : {kSubModelo0, "SARVO_R4"}) {
    Load(modelo);
    for (const auto& chamada : chamadas) {
      SCOPED_TRACE(modelo);
      b.UltimoErro = 0;
      EXPECT_EQ(chamada(), 0);
      EXPECT_EQ(b.UltimoErro, -2);
      // Both calls report the same name, without MFD.
      EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:SarvoKyt_Autenticacao");
    }
  }
  EXPECT_THAT(Sent(), IsEmpty());
}

// --- Drawer ----------------------------------------------------------------------------------

TEST_F(CodigoBarrasCorbexTest, DrawerOpensAndItsSensorReadsBackInvertedOnRequest) {
  Load(kSubModelo0);
  int32_t estado = -1;
  EXPECT_EQ(sarvo::VerificaEstadoGavetaCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 0);
  EXPECT_EQ(sarvo::AcionaGavetaCorbex(b), 1);
  EXPECT_THAT(Sent(), ElementsAre("LeIndicador;NomeIndicador=\"SensorGaveta\"", "AbreGaveta;"));
  EXPECT_EQ(sarvo::VerificaEstadoGavetaCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 1);

  // From here the reading is inverted: the drawer opened above reads 0, and once closed it reads
  // 1.
  b.ModoGaveta = "1";
  EXPECT_EQ(sarvo::VerificaEstadoGavetaCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 0);
  Model([](emulator::PrinterModel& m) { emulator::CloseDrawer(m); });
  EXPECT_EQ(sarvo::VerificaEstadoGavetaCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 1);
}

// --- Paper -----------------------------------------------------------------------------------

TEST_F(CodigoBarrasCorbexTest, AdvanceAndCutSendWhatTheArgumentsAskAndReportTheRightStep) {
  struct Caso {
    const char* nome;
    int32_t linhas, tipo;
    // Run just before the call, after the faults of the previous case are cleared, so each fault
    // hits its own case.
    std::function<void()> falha;
    int32_t resultado;
    std::vector<std::string> enviados;
    milliseconds pausa;
    int32_t erro = 0;  // UltimoErro afterwards
  };
  // One line is 30 units of advance, so 3 lines send 90. Type 9 means no cut and no pause; another
  // type waits 500 ms and then cuts. A failed advance does not prevent the cut, but its error is
  // the one returned, even when the cut fails as well. 100000000 x 30 = 3000000000 is beyond a
  // signed 32-bit integer and must arrive intact.
  const Caso casos[] = {
      {"advance only", 3, 9, [] {}, 1, {"AvancaPapel;Avanco=90"}, milliseconds(0)},
      {"nothing", 0, 9, [] {}, 1, {}, milliseconds(0)},
      {"cut only", 0, 1, [] {}, 1, {"CortaPapel;TipoCorte=1"}, milliseconds(500)},
      {"both",
       2,
       0,
       [] {},
       1,
       {"AvancaPapel;Avanco=60", "CortaPapel;TipoCorte=0"},
       milliseconds(500)},
      {"failed advance reported, the cut still sent",
       1,
       2,
       [&] { printer.AddFault("AvancaPapel", 1, Fault::Error("8001")); },
       0,
       {"AvancaPapel;Avanco=30", "CortaPapel;TipoCorte=2"},
       milliseconds(500),
       8001},
      {"failed advance reported with type 9",
       1,
       9,
       [&] { printer.AddFault("AvancaPapel", 1, Fault::Error("8001")); },
       0,
       {"AvancaPapel;Avanco=30"},
       milliseconds(0),
       8001},
      {"failed cut reported",
       1,
       3,
       [&] { printer.AddFault("CortaPapel", 1, Fault::Error("8001")); },
       0,
       {"AvancaPapel;Avanco=30", "CortaPapel;TipoCorte=3"},
       milliseconds(500),
       8001},
      {"both failed: the advance reported",
       1,
       3,
       [&] {
         printer.AddFault("AvancaPapel", 1, Fault::Error("8001"));
         printer.AddFault("CortaPapel", 1, Fault::Error("8002"));
       },
       0,
       {"AvancaPapel;Avanco=30", "CortaPapel;TipoCorte=3"},
       milliseconds(500),
       8001},
      {"count beyond 32 bits once multiplied",
       100000000,
       9,
       [] {},
       1,
       {"AvancaPapel;Avanco=3000000000"},
       milliseconds(0)},
  };
  Load(kSubModelo0);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    printer.ClearFaults();
    Sent();
    c.falha();
    auto antes = clock.Elapsed();
    EXPECT_EQ(sarvo::AvancaCortaCorbex(b, c.linhas, c.tipo), c.resultado);
    EXPECT_THAT(Sent(), ElementsAreArray(c.enviados));
    // The clock is fake, so the difference is exactly the pause requested, with no tolerance
    // needed.
    EXPECT_EQ(clock.Elapsed() - antes, c.pausa);
    EXPECT_EQ(b.UltimoErro, c.erro) << b.MensagemErro;
    if (c.erro != 0) EXPECT_EQ(b.ST2, 1);
  }
}

TEST_F(CodigoBarrasCorbexTest, GuillotineSendsTypesAboveNineAsZero) {
  // Here 9 is an ordinary type and is sent, whereas in the advance-and-cut call it suppresses the
  // cut. There is no lower limit: -3 goes out as it is.
  const std::pair<int32_t, std::string> casos[] = {{12, "0"}, {9, "9"}, {4, "4"}, {-3, "-3"}};
  Load(kSubModelo1);
  for (const auto& [tipo, enviado] : casos) {
    SCOPED_TRACE(tipo);
    EXPECT_EQ(sarvo::AcionaGuilhotinaMFDCorbex(b, tipo), 1);
    EXPECT_THAT(Sent(), ElementsAre("CortaPapel;TipoCorte=" + enviado));
  }
}

}  // namespace
