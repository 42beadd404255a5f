// The shared Corbex document operations end to end: our own Biblioteca loaded from a real
// SARVO.INI, the real serial code on a pseudo-terminal, the emulated printer on the other side.
#include "commands/DocumentosCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/DocumentCommands.h"
#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "platform/IniFile.h"
#include "support/FakeClock.h"
#include "support/HostFolder.h"
#include "support/SentCommands.h"

namespace {

using emulator::DocumentType;
using emulator::Fault;
using emulator::MoneyFromCents;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The coupon-ICMS line as the printer should receive it: label left, amount right, 48 columns.
std::string LinhaICMS(const std::string& total) {
  // The label is 19 characters, so "0,56" is padded with 48 - 19 - 4 = 25 spaces. A total longer
  // than 29 characters would wrap the unsigned subtraction, and the string constructor would
  // throw.
  const std::string label = "VALOR TOTAL DE ICMS";
  return label + std::string(48 - label.size() - total.size(), ' ') + total;
}
// The line breaks here are the two characters backslash and n, as they travel inside TextoLivre,
// not line feeds. The block ends with such a mark, so the application line that may follow it
// needs no separator of its own.
std::string BlocoICMS(const std::string& total) {
  return LinhaICMS(total) + "\\n         VALIDO PARA O CUPOM MANIA\\n";
}

// Each test gets its own folder, emulated printer and library object. Load prepares the library,
// Open and SetDayICMS put the printer model into a state directly, and Sent, Flag and Document
// show what a library call did on the wire, in the INI file and in the printer.
class DocumentosTest : public testing::Test {
 protected:
  // Loads b from SARVO.INI: the printer on COM1, Path the host folder, the log on; extra lines
  // go first into [Sistema] (the first of two equal keys wins), then [ECF] and [Flags].
  void Load(const std::string& sistema = "", const std::string& ecf = "",
            const std::string& flags = "") {
    // The INI text below names COM1, so the link to the emulator's device is put in place before
    // the library is initialised from it.
    host.LinkPort("COM1", printer.DevicePath());
    // Each extra string must end with its own line break. Otherwise the next key or section header
    // would be joined to its last line.
    host.WriteIni("[Sistema]\r\n" + sistema +
                  "ModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=5\r\n"
                  "Homologar=1\r\nChecaCTS=0\r\n[ECF]\r\n" +
                  ecf + "[Flags]\r\n" + flags);
    sarvo::InicializaBiblioteca(b);
  }

  // The frames received since the last call, as "command;parameters".
  std::vector<std::string> Sent() { return testing_support::TakeSentCommands(printer); }

  // A coupon or non-fiscal receipt as a close finds it: an item sold (exempt: no ICMS) and paid;
  // any other document just opened.
  void Open(DocumentType type) {
    // The lock is held for as long as the test touches the printer model, which the emulator also
    // uses to answer the library.
    auto lock = printer.Lock();
    // The scenario works on the model itself and not over the serial line, so its commands do not
    // appear in Sent(). Tests can therefore open a document first and still compare the complete
    // list of frames from the library.
    emulator::TapeScenario documento(printer.Model());
    if (type == DocumentType::FiscalCoupon) {
      // A fatal assertion in a helper leaves only the helper. If the setup fails, the calling test
      // is marked as failed but runs on, so later failures in it may just follow from this one.
      ASSERT_TRUE(documento.Do("AbreCupomFiscal") &&
                  documento.Do("VendeItem",
                               "CodAliquota=-3 CodProduto=\"1\" NomeProduto=\"A\" "
                               "PrecoUnitario=1,00 Quantidade=1") &&
                  documento.Do("PagaCupom", "CodMeioPagamento=-2 Valor=1,00"))
          << documento.Failure();
    } else if (type == DocumentType::NonFiscalReceipt) {
      ASSERT_TRUE(documento.Do("AbreCupomNaoFiscal") &&
                  documento.Do("EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=1,00") &&
                  documento.Do("PagaCupom", "CodMeioPagamento=-2 Valor=1,00"))
          << documento.Failure();
    } else {
      printer.Model().OpenDocument(type);
    }
  }
  DocumentType Document() {
    auto lock = printer.Lock();
    return printer.Model().Document();
  }
  void SetDayICMS(long long cents) {
    auto lock = printer.Lock();
    printer.Model().SetMoney("TotalDiaImpostoICMS", MoneyFromCents(cents));
  }
  std::string Flag(const std::string& key) {
    return platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Flags", key, "<none>");
  }

  // Time moves only when someone sleeps, so the pause before a cut costs nothing and can be seen.
  testing_support::FakeClock clock;
  testing_support::HostFolder host;
  // Members are destroyed in reverse order, so b goes first, while the printer, the folder and the
  // clock still exist. Keep b declared after them.
  emulator::Emulator printer;
  sarvo::Biblioteca b;
};

// --- Closing a document --------------------------------------------------------------------

TEST_F(DocumentosTest, CouponICMSFromOpenToCloseIsPrintedOnceAndCleared) {
  // The state is given in lower case and the ICMS block is still expected, so the case of UF must
  // not matter. Zero spacing keeps the paper advance out of the frame lists below.
  Load("HabilitaICMSCupom=1\r\nEspacamentoDocumentos=0\r\n", "UF=rj\r\n");
  Open(DocumentType::FiscalCoupon);
  SetDayICMS(1234);
  // The opening call stores the day total in cents, 1234, and marks it as read. The close later
  // needs both values to work out the ICMS of this coupon alone.
  EXPECT_EQ(sarvo::AtualizaICMSCupom(b, false), 1);
  EXPECT_EQ(Flag("CupomManiaLido"), "1");
  EXPECT_EQ(Flag("CupomManiaValorAux"), "1234");
  // Each item sale asks again; the opening value is already known.
  EXPECT_EQ(sarvo::AtualizaICMSCupom(b, false), 1);
  EXPECT_THAT(Sent(), ElementsAre("LeMoeda;NomeDadoMonetario=\"TotalDiaImpostoICMS\""));

  // The printer only knows a total for the day, so the coupon's share is the difference between
  // the two readings: 1290 - 1234 = 56 cents, printed as "0,56".
  SetDayICMS(1290);
  EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, true, "Obrigado"), 1);
  // The order matters: the closing total has to be read before the text is sent, because the text
  // carries the result, and the text has to be sent while the document is still open.
  EXPECT_THAT(Sent(),
              ElementsAre("LeMoeda;NomeDadoMonetario=\"TotalDiaImpostoICMS\"",
                          "ImprimeTexto;TextoLivre=\"Obrigado\\n" + BlocoICMS("0,56") + "\"",
                          "EncerraDocumento;Operador=\"\""));
  // The total stays in the file after the close, while the mark and the opening value are reset so
  // that the next document can't subtract from an old reading.
  EXPECT_EQ(Flag("CupomManiaTotalImp"), "0,56");
  EXPECT_EQ(Flag("CupomManiaLido"), "0");
  EXPECT_EQ(Flag("CupomManiaValorAux"), "0");
  EXPECT_EQ(Document(), DocumentType::None);

  // A linked receipt closed next knows no opening value: no day total passes for its ICMS.
  Open(DocumentType::LinkedReceipt);
  // The ICMS switch is still on here, and only the cleared mark prevents a reading. The empty text
  // is sent all the same, because the second argument asks for a text.
  EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, true, ""), 1);
  EXPECT_THAT(Sent(),
              ElementsAre("ImprimeTexto;TextoLivre=\"\"", "EncerraDocumento;Operador=\"\""));
}

// The fields describe the library's state just before the close; those a case leaves out keep the
// defaults given here, with the ICMS switches off. The value "9,99" in totalImp means that the
// earlier total must be left untouched.
struct CloseCase {
  const char* name;
  bool icms = false, linhaICMS = false, lido = false;
  std::string valorAux = "0";
  long long dayICMS = 0;
  bool closingReadFails = false;
  std::string idAplicativo;
  std::string text;
  std::vector<std::string> sent;  // the frames before EncerraDocumento
  std::string totalImp;           // [Flags] CupomManiaTotalImp afterwards
};

TEST_F(DocumentosTest, ClosingTextGetsTheICMSBlockAndApplicationLine) {
  const std::string leICMS = "LeMoeda;NomeDadoMonetario=\"TotalDiaImpostoICMS\"";
  auto texto = [](const std::string& t) { return "ImprimeTexto;TextoLivre=\"" + t + "\""; };
  // The ICMS is the day total minus the opening value, not below zero: 1150 - 1000 gives "1,50",
  // while 700 - 800 gives "0,00". A separator mark goes between the text and what is added, except
  // when the text is empty, begins with the mark or ends with a line feed. A quote becomes \x22,
  // since a bare one would end the parameter; backslashes pass unchanged, so marks written by the
  // caller keep working.
  const std::vector<CloseCase> cases = {
      {.name = "plain text",
       .text = "Volte sempre",
       .sent = {texto("Volte sempre")},
       .totalImp = "9,99"},
      {.name = "ICMS line after a text",
       .icms = true,
       .linhaICMS = true,
       .lido = true,
       .valorAux = "1000",
       .dayICMS = 1150,
       .text = "Obrigado",
       .sent = {leICMS, texto("Obrigado\\n" + BlocoICMS("1,50"))},
       .totalImp = "1,50"},
      {.name = "ICMS block and application id with an empty text",
       .icms = true,
       .linhaICMS = true,
       .lido = true,
       .valorAux = "0",
       .dayICMS = 12345,
       .idAplicativo = "PDV 2.1",
       .sent = {leICMS, texto(BlocoICMS("123,45") + "Aplicativo:PDV 2.1")},
       .totalImp = "123,45"},
      {.name = "a text that begins with a line break mark takes no separator",
       .icms = true,
       .linhaICMS = true,
       .lido = true,
       .valorAux = "500",
       .dayICMS = 505,
       .idAplicativo = "X",
       .text = "\\nFim",
       .sent = {leICMS, texto("\\nFim" + BlocoICMS("0,05") + "Aplicativo:X")},
       .totalImp = "0,05"},
      {.name = "a text that ends with a line feed takes no separator",
       .idAplicativo = "X",
       .text = "Fim\n",
       .sent = {texto("Fim\nAplicativo:X")},
       .totalImp = "9,99"},
      {.name = "application id after a text",
       .idAplicativo = "X",
       .text = "Fim",
       .sent = {texto("Fim\\nAplicativo:X")},
       .totalImp = "9,99"},
      {.name = "a day total below the opening value gives zero",
       .icms = true,
       .linhaICMS = true,
       .lido = true,
       .valorAux = "800",
       .dayICMS = 700,
       .text = "T",
       .sent = {leICMS, texto("T\\n" + BlocoICMS("0,00"))},
       .totalImp = "0,00"},
      {.name = "outside RJ the total is read and kept, nothing printed",
       .icms = true,
       .lido = true,
       .valorAux = "100",
       .dayICMS = 175,
       .text = "T",
       .sent = {leICMS, texto("T")},
       .totalImp = "0,75"},
      {.name = "no opening value: no reading, no block",
       .icms = true,
       .linhaICMS = true,
       .dayICMS = 5000,
       .text = "T",
       .sent = {texto("T")},
       .totalImp = "9,99"},
      {.name = "closing read failed: the last coupon's value is not printed",
       .icms = true,
       .linhaICMS = true,
       .lido = true,
       .valorAux = "100",
       .dayICMS = 175,
       .closingReadFails = true,
       .text = "T",
       .sent = {leICMS, texto("T")},
       .totalImp = "9,99"},
      {.name = "quotes are escaped, backslashes kept",
       .text = "Diga \"oi\"\\n\\x41",
       .sent = {texto("Diga \\x22oi\\x22\\n\\x41")},
       .totalImp = "9,99"},
  };
  Load("EspacamentoDocumentos=0\r\n");
  // One library object and one printer serve all the cases, so each pass must set again every
  // field that a close reads or changes. A new field in CloseCase needs its own assignment here.
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker value goes into both the file and the object, so a total kept from an earlier
    // coupon is there to be found. If the close printed or stored it wrongly, the frames or the
    // file would differ from the case.
    platform::IniFile(host.Host() + "/SARVO.INI")
        .WriteString("Flags", "CupomManiaTotalImp", "9,99");
    b.CupomManiaTotalImp = "9,99";
    b.HabilitaICMSCupom = c.icms;
    b.LinhaICMSCupom = c.linhaICMS;
    b.CupomManiaLido = c.lido;
    b.CupomManiaValorAux = c.valorAux;
    b.IdAplicativo = c.idAplicativo;
    SetDayICMS(c.dayICMS);
    printer.ClearFaults();
    // The count of 1 makes only the next LeMoeda fail, which is the closing reading, because Open
    // issues none.
    if (c.closingReadFails) printer.AddFault("LeMoeda", 1, Fault::Error("8003"));
    Open(DocumentType::FiscalCoupon);

    // Even when the closing reading fails, the result is 1: the missing ICMS block does not turn a
    // good close into an error.
    EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, true, c.text), 1);
    std::vector<std::string> expected = c.sent;
    expected.push_back("EncerraDocumento;Operador=\"\"");
    EXPECT_THAT(Sent(), ElementsAreArray(expected));
    EXPECT_EQ(Flag("CupomManiaTotalImp"), c.totalImp);
    // With the switch on, the mark is cleared whether or not the reading succeeded, in memory as
    // well as in the file. A mark left behind would make the next close use an opening value from
    // another coupon.
    if (c.icms) {
      EXPECT_EQ(Flag("CupomManiaLido"), "0");
      EXPECT_FALSE(b.CupomManiaLido);
    }
  }
}

// Two different absences are kept apart: a missing file sends no frame, whereas a file with only
// blank lines still sends the command with no parameters.
struct ConsumerCase {
  const char* name;
  std::optional<std::string> idTxt;  // nullopt: no ID.TXT
  std::optional<std::string> sent;   // the IdentificaConsumidor frame; nullopt: none
};

TEST_F(DocumentosTest, ConsumerLinesOfIdTxtAreSentAndTheFileDeleted) {
  // The position of a line decides its parameter: first the id, then the name, then the address. A
  // blank line drops its parameter without moving the others up, so "  \r\nAna" gives only a name,
  // with the space that comes before it still in the frame. Lines that aren't blank keep their
  // outer spaces and their single-byte accented characters; both kinds of line ending are
  // accepted.
  const std::vector<ConsumerCase> cases = {
      {"three lines", "123.456.789-09\r\nAna Souza\r\nRua 1, 10\r\n",
       "IdentificaConsumidor;IdConsumidor=\"123.456.789-09\" NomeConsumidor=\"Ana Souza\" "
       "EnderecoConsumidor=\"Rua 1, 10\""},
      {"only a name", "  \r\nAna\r\n", "IdentificaConsumidor; NomeConsumidor=\"Ana\""},
      {"lines kept as read, quotes escaped", " 1 \nJo\xE3o \"Zeca\"\n\n",
       "IdentificaConsumidor;IdConsumidor=\" 1 \" NomeConsumidor=\"Jo\xE3o \\x22Zeca\\x22\""},
      {"a fourth line is not read", "1\r\n2\r\n3\r\n4\r\n",
       "IdentificaConsumidor;IdConsumidor=\"1\" NomeConsumidor=\"2\" EnderecoConsumidor=\"3\""},
      {"blank lines only", " \r\n\r\n", "IdentificaConsumidor;"},
      {"no file", std::nullopt, std::nullopt},
  };
  Load("EspacamentoDocumentos=0\r\n");
  for (const ConsumerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is placed in the working folder and not under the Path setting, since that is where
    // the close looks for it.
    if (c.idTxt) host.Write("cwd/ID.TXT", *c.idTxt);
    Open(DocumentType::FiscalCoupon);
    EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, true, "T"), 1);
    std::vector<std::string> expected = {"ImprimeTexto;TextoLivre=\"T\""};
    if (c.sent) expected.push_back(*c.sent);
    // The consumer frame comes between the text and the close, while the coupon is still open to
    // take it.
    expected.push_back("EncerraDocumento;Operador=\"\"");
    EXPECT_THAT(Sent(), ElementsAreArray(expected));
    // The file must be gone even if it held only blank lines. Left in place, it would put this
    // consumer's data on the next coupon.
    EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  }
}

TEST_F(DocumentosTest, AFailedCloseStillPrintsTextDeletesIdTxtAndSkipsAdvance) {
  // Spacing is not set to zero here, so a successful close would also send AvancaPapel. Its
  // absence from the expected frames shows that a failed close skips the advance.
  Load("HabilitaICMSCupom=1\r\n");
  host.Write("cwd/ID.TXT", "1\r\n");
  b.NomeOperador = "Rita";
  printer.AddFault("ImprimeTexto", 1, Fault::Error("8010"));
  printer.AddFault("EncerraDocumento", 1, Fault::Error("8010", "ErroCMDSemDocumento", "Sem doc"));
  // The result and the error code come from the close command. The failed text before it stops
  // neither the consumer frame nor the close itself.
  EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, true, "T"), 0);
  EXPECT_EQ(b.UltimoErro, 8010);
  EXPECT_THAT(Sent(), ElementsAre("ImprimeTexto;TextoLivre=\"T\"",
                                  "IdentificaConsumidor;IdConsumidor=\"1\"",
                                  "EncerraDocumento;Operador=\"Rita\""));
  EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  EXPECT_EQ(Flag("CupomManiaLido"), "0");
}

TEST_F(DocumentosTest, CloseWithoutTextSendsOnlyTheCloseAndAdvance) {
  Load("HabilitaICMSCupom=1\r\n", "UF=RJ\r\n");
  host.Write("cwd/ID.TXT", "1\r\n");
  b.IdAplicativo = "X";
  b.NomeOperador = "Ze \"Bola\"";
  Open(DocumentType::NonFiscalReceipt);
  // With false as the second argument the close ignores the text, the application id and ID.TXT,
  // although all three are present. The operator's name is still sent, with its quotes escaped.
  EXPECT_EQ(sarvo::EncerraDocumentoCompleto(b, false, "ignored"), 1);
  EXPECT_THAT(Sent(), ElementsAre("EncerraDocumento;Operador=\"Ze \\x22Bola\\x22\"",
                                  "AvancaPapel;Avanco=210"));
  // The file was not used, so it is not deleted either.
  EXPECT_TRUE(host.Exists("cwd/ID.TXT"));
}

TEST_F(DocumentosTest, OpeningICMSReadingFailsOrIsSwitchedOff) {
  Load("HabilitaICMSCupom=1\r\n");
  printer.AddFault("LeMoeda", 1, Fault::Error("8003"));
  EXPECT_EQ(sarvo::AtualizaICMSCupom(b, false), 0);
  EXPECT_EQ(b.UltimoErro, 8003);
  EXPECT_FALSE(b.CupomManiaLido);
  // A failed reading writes no flag at all, so the coupon is treated as having no opening value
  // and a later call may try again.
  EXPECT_EQ(Flag("CupomManiaLido"), "<none>");

  b.HabilitaICMSCupom = false;
  // With the switch off both forms of the call succeed without a frame. The single LeMoeda
  // expected below belongs to the failed reading above.
  EXPECT_EQ(sarvo::AtualizaICMSCupom(b, false), 1);
  EXPECT_EQ(sarvo::AtualizaICMSCupom(b, true), 1);
  EXPECT_THAT(Sent(), ElementsAre("LeMoeda;NomeDadoMonetario=\"TotalDiaImpostoICMS\""));
}

// --- Advance and cut -----------------------------------------------------------------------

struct AdvanceCase {
  std::string sistema;
  std::vector<std::string> sent;
  std::chrono::milliseconds pause;
};

TEST_F(DocumentosTest, AdvanceAndCutBySubModelAndSwitch) {
  // An advance is 30 units per line: a setting of 3 gives 90, and the default 210 equals 7 lines.
  // Negative or zero spacing sends no advance at all. SARVO_KYT gets neither pause nor cut even
  // with the cut enabled, while the other two models pause 500 ms whether or not a cut follows.
  // HabilitaCorte=2 still sends TipoCorte=0.
  const std::vector<AdvanceCase> cases = {
      {"ModeloImp=SARVO_KYT\r\nHabilitaCorte=1\r\n",
       {"AvancaPapel;Avanco=210"},
       std::chrono::milliseconds(0)},
      {"ModeloImp=SARVO_QT4100RP\r\nHabilitaCorte=1\r\nEspacamentoDocumentos=3\r\n",
       {"AvancaPapel;Avanco=90", "CortaPapel;TipoCorte=0"},
       std::chrono::milliseconds(500)},
      {"ModeloImp=SARVO_R4\r\nHabilitaCorte=0\r\n",
       {"AvancaPapel;Avanco=210"},
       std::chrono::milliseconds(500)},
      {"ModeloImp=SARVO_R4\r\nHabilitaCorte=2\r\nEspacamentoDocumentos=0\r\n",
       {"CortaPapel;TipoCorte=0"},
       std::chrono::milliseconds(500)},  // A setting past the largest advance (and past 32 bits
                                         // once times 30) is capped at 30 lines.
      {"ModeloImp=SARVO_KYT\r\nEspacamentoDocumentos=31\r\n",
       {"AvancaPapel;Avanco=900"},
       std::chrono::milliseconds(0)},
      {"ModeloImp=SARVO_KYT\r\nEspacamentoDocumentos=100000000\r\n",
       {"AvancaPapel;Avanco=900"},
       std::chrono::milliseconds(0)},
      {"ModeloImp=SARVO_KYT\r\nEspacamentoDocumentos=-5\r\n", {}, std::chrono::milliseconds(0)},
  };
  for (const AdvanceCase& c : cases) {
    SCOPED_TRACE(c.sistema);
    // The settings under test come from the INI file, so each case loads a fresh library object
    // from its own file. The fixture's b stays unused here.
    sarvo::Biblioteca own;
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\n" + c.sistema + "Porta=COM1\r\nPath=C:\\\r\nChecaCTS=0\r\n");
    sarvo::InicializaBiblioteca(own);
    // The start time is taken after initialisation, so only sleeps made by the advance and cut
    // itself are counted.
    auto before = clock.Elapsed();
    sarvo::AvancaCortaDocumento(own);
    EXPECT_EQ(clock.Elapsed() - before, c.pause);
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
  }
}

// --- Readings by code ------------------------------------------------------------------------

TEST_F(DocumentosTest, LeContadorReadsTheRegisterOfEachCode) {
  // Each register holds a value of its own: integers 1000 + the code, amounts 100000 + the code
  // cents, texts "T" and the code, the indicator on (the digits of both its values: "11").
  struct Case {
    int code;
    std::string sent, value;
  };
  const std::vector<Case> cases = {
      {0, "LeTexto;NomeTexto=\"NumeroSerieECF\"", "T0"},
      {1, "LeTexto;NomeTexto=\"VersaoSW\"", "T1"},
      {3, "LeMoeda;NomeDadoMonetario=\"GT\"", "100003"},
      {4, "LeMoeda;NomeDadoMonetario=\"TotalDiaCancelamentosICMS\"", "100004"},
      {5, "LeMoeda;NomeDadoMonetario=\"TotalDiaDescontos\"", "100005"},
      {6, "LeInteiro;NomeInteiro=\"COO\"", "1006"},
      {7, "LeInteiro;NomeInteiro=\"GNF\"", "1007"},
      {8, "LeInteiro;NomeInteiro=\"CFC\"", "1008"},
      {9, "LeInteiro;NomeInteiro=\"CRZ\"", "1009"},
      {10, "LeInteiro;NomeInteiro=\"CRO\"", "1010"},
      {12, "LeInteiro;NomeInteiro=\"ContadorDocUltimoItemVendido\"", "1012"},
      {14, "LeInteiro;NomeInteiro=\"ECF\"", "1014"},
      {15, "LeInteiro;NomeInteiro=\"Loja\"", "1015"},
      {18, "LeInteiro;NomeInteiro=\"TempoOperacional\"", "1018"},
      {19, "LeInteiro;NomeInteiro=\"TempoEmitindoDocFiscal\"", "1019"},
      {52, "LeInteiro;NomeInteiro=\"CDC\"", "1052"},
      {53, "LeInteiro;NomeInteiro=\"NFC\"", "1053"},
      {54, "LeInteiro;NomeInteiro=\"GRG\"", "1054"},
      {55, "LeInteiro;NomeInteiro=\"CCF\"", "1055"},
      {56, "LeInteiro;NomeInteiro=\"CFD\"", "1056"},
      {100, "LeMoeda;NomeDadoMonetario=\"TotalDocLiquido\"", "100100"},
      {101, "LeTexto;NomeTexto=\"Marca\"", "T101"},
      {102, "LeTexto;NomeTexto=\"Modelo\"", "T102"},
      {103, "LeTexto;NomeTexto=\"TipoECF\"", "T103"},
      {104, "LeInteiro;NomeInteiro=\"NCN\"", "1104"},
      {105, "LeInteiro;NomeInteiro=\"ContadorProprietarios\"", "1105"},
      {106, "LeTexto;NomeTexto=\"CNPJ\"", "T106"},
      {107, "LeTexto;NomeTexto=\"IE\"", "T107"},
      {108, "LeTexto;NomeTexto=\"IM\"", "T108"},
      {109, "LeTexto;NomeTexto=\"NumeroSerieMFD\"", "T109"},
      {110, "LeInteiro;NomeInteiro=\"CRZRestantes\"", "1110"},
      {111, "LeInteiro;NomeInteiro=\"MFDLivre\"", "1111"},
      {112, "LeInteiro;NomeInteiro=\"PercentualMFDUtilizada\"", "1112"},
      {113, "LeInteiro;NomeInteiro=\"AliquotaDisponivel\"", "1113"},
      {114, "LeInteiro;NomeInteiro=\"Arredondamento\"", "1114"},
      {115, "LeTexto;NomeTexto=\"SimboloMoeda\"", "T115"},
      {116, "LeIndicador;NomeIndicador=\"HorarioVerao\"", "11"},
  };
  Load();
  {
    // All registers are filled before the first reading, so a code tied to the wrong register
    // would return a value that belongs to another code. The lock ends with this block, before the
    // library starts asking the emulator for answers.
    auto lock = printer.Lock();
    emulator::PrinterModel& m = printer.Model();
    for (const Case& c : cases) {
      const std::string kind = c.sent.substr(0, c.sent.find(';'));
      const std::size_t quote = c.sent.find('"');
      // The register name is cut out of the expected frame, so the table needs no extra column. In
      // LeInteiro;NomeInteiro="COO" the first quote is at index 22 and the length is 27, so 27 -
      // 22 - 2 = 3 characters are taken: COO.
      const std::string name = c.sent.substr(quote + 1, c.sent.size() - quote - 2);
      if (kind == "LeInteiro") m.SetInteger(name, 1000 + c.code);
      if (kind == "LeMoeda") m.SetMoney(name, MoneyFromCents(100000 + c.code));
      if (kind == "LeTexto") m.SetText(name, "T" + std::to_string(c.code));
      if (kind == "LeIndicador") m.SetIndicator(name, 1);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The old content shows that each call really replaces the output string.
    std::string valor = "stale";
    EXPECT_EQ(sarvo::LeContador(b, c.code, valor), 1);
    EXPECT_EQ(valor, c.value);
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
  }
}

TEST_F(DocumentosTest, LeContadorValuesUnknownCodesAndFailures) {
  Load();
  {
    auto lock = printer.Lock();
    printer.Model().SetInteger("COO", 4711);
    printer.Model().SetMoney("GT", MoneyFromCents(123456));
    printer.Model().SetText("Marca", "SARVO");
  }
  std::string valor;
  EXPECT_EQ(sarvo::LeContador(b, 6, valor), 1);
  EXPECT_EQ(valor, "4711");
  EXPECT_EQ(sarvo::LeContador(b, 3, valor), 1);
  EXPECT_EQ(valor, "123456");
  EXPECT_EQ(sarvo::LeContador(b, 101, valor), 1);
  EXPECT_EQ(valor, "SARVO");
  // The frames of the three good readings are dropped here, so that the empty list expected below
  // speaks only for the unknown codes.
  Sent();

  // These marker values show that an unknown code is refused without touching the error state. The
  // caller sees just the result 0 and an emptied string, and no frame goes out.
  b.UltimoErro = 77;
  b.MensagemErro = "kept";
  for (int code : {2, 11, 13, 117, -1}) {
    SCOPED_TRACE(code);
    valor = "stale";
    EXPECT_EQ(sarvo::LeContador(b, code, valor), 0);
    EXPECT_EQ(valor, "");
  }
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(b.UltimoErro, 77);
  EXPECT_EQ(b.MensagemErro, "kept");

  // A known code whose reading fails also returns 0 and empties the string, but unlike an unknown
  // code it records the printer's error.
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  valor = "stale";
  EXPECT_EQ(sarvo::LeContador(b, 6, valor), 0);
  EXPECT_EQ(valor, "");
  EXPECT_EQ(b.UltimoErro, 8003);
}

TEST_F(DocumentosTest, ClicheAndLastReductionDateAndTime) {
  Load();
  {
    auto lock = printer.Lock();
    printer.Model().SetText("Cliche", "MERCADO BOM PRECO");
    // Two reductions are recorded so that the library has to choose the latest. It first reads
    // CRZ, here 2, and uses that number as the index of the date and time registers; the first
    // reduction must not show up in the result.
    emulator::RecordReduction(printer.Model(), {{5, 3, 2024}, {10, 20, 30}});
    emulator::RecordReduction(printer.Model(), {{6, 3, 2024}, {23, 1, 2}});
  }
  std::string cliche;
  EXPECT_EQ(sarvo::LeCliche(b, cliche), 1);
  EXPECT_EQ(cliche, "MERCADO BOM PRECO");

  std::string data, hora;
  EXPECT_EQ(sarvo::DataHoraUltimaReducao(b, data, hora), 1);
  // The date is returned as day, month and two-digit year, and the time as hours, minutes and
  // seconds, without separators: 6 March 2024 gives "060324" and 23:01:02 gives "230102".
  EXPECT_EQ(data, "060324");
  EXPECT_EQ(hora, "230102");
  EXPECT_THAT(Sent(), ElementsAre("LeTexto;NomeTexto=\"Cliche\"", "LeInteiro;NomeInteiro=\"CRZ\"",
                                  "LeData;NomeData=\"DataReducao[2]\"",
                                  "LeHora;NomeHora=\"HoraReducao[2]\""));

  // The time is set only by a good reading.
  printer.AddFault("LeHora", 1, Fault::Error("8003"));
  // The date is read before the time, so when only the time fails the date has already been
  // replaced. A caller must check the result before using the two together.
  data = hora = "old";
  EXPECT_EQ(sarvo::DataHoraUltimaReducao(b, data, hora), 0);
  EXPECT_EQ(data, "060324");
  EXPECT_EQ(hora, "old");
  EXPECT_EQ(b.UltimoErro, 8003);
}

// --- X reading and managerial reports ----------------------------------------------------------

TEST_F(DocumentosTest, XReadingWithOperatorThenAdvance) {
  Load();
  b.NomeOperador = "Ana";
  EXPECT_EQ(sarvo::LeituraXCorbex(b), 1);
  // The second reading is refused, and the expected list then ends with its own frame: paper is
  // advanced only after a reading that succeeded.
  printer.AddFault("EmiteLeituraX", 1, Fault::Error("8011"));
  EXPECT_EQ(sarvo::LeituraXCorbex(b), 0);
  EXPECT_THAT(Sent(), ElementsAre("EmiteLeituraX;Operador=\"Ana\"", "AvancaPapel;Avanco=210",
                                  "EmiteLeituraX;Operador=\"Ana\""));
}

TEST_F(DocumentosTest, ManagerialReportIndexSearch) {
  struct Case {
    const char* name;
    int firstDefined;  // -1: none defined
    int32_t result;
    int tries;
  };
  // The search starts at index 0 and goes up, so the number of tries is the first defined index
  // plus one: index 3 takes 4 tries. With none defined it gives up after index 19, which is 20
  // tries.
  const std::vector<Case> cases = {
      {"the first defined is taken", 0, 1, 1},
      {"refused indices are skipped", 3, 1, 4},
      {"the last index", 19, 1, 20},
      {"none defined: twenty refusals", -1, 0, 20},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto lock = printer.Lock();
      for (int i = 0; i < emulator::kManagerialReports; ++i) {
        // An empty name leaves the index undefined. All indices are written on each pass, which
        // also removes the report defined by the case before.
        emulator::DefineManagerialReport(printer.Model(), i, i == c.firstDefined ? "VENDAS" : "");
      }
    }
    EXPECT_EQ(sarvo::AbreGerencialCorbex(b), c.result);
    std::vector<std::string> expected;
    for (int i = 0; i < c.tries; ++i)
      expected.push_back("AbreGerencial;CodGerencial=" + std::to_string(i));
    EXPECT_THAT(Sent(), ElementsAreArray(expected));
    if (c.result == 1) {
      EXPECT_EQ(Document(), DocumentType::ManagerialReport);
      auto lock = printer.Lock();
      // The report is closed in the model and not through the library, which adds no frame and
      // leaves the printer free to open a report in the next case.
      printer.Model().CloseDocument("");
    } else {
      // This is the code for an undefined index, left by the last refusal. It is the one error
      // that lets the search go on.
      EXPECT_EQ(b.UltimoErro, 8018);
    }
  }

  // Any other refusal ends the search at once.
  Open(DocumentType::FiscalCoupon);
  // No report is defined at this point, as the last case left them all empty, yet just index 0 is
  // tried. The open coupon causes a different refusal, and that ends the search.
  EXPECT_EQ(sarvo::AbreGerencialCorbex(b), 0);
  EXPECT_THAT(Sent(), ElementsAre("AbreGerencial;CodGerencial=0"));
}

TEST_F(DocumentosTest, ManagerialReportTextOpensAReportOnlyWhenNoneIsInEmission) {
  Load();
  // The first call finds no document open and opens a report before printing; the second finds
  // that report and prints straight into it. Neither closes it, so texts can be added call by
  // call.
  EXPECT_EQ(sarvo::RelatorioGerencialCorbex(b, "Linha \"1\""), 1);
  EXPECT_EQ(sarvo::RelatorioGerencialCorbex(b, "Linha 2\\n"), 1);
  EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"",
                                  "AbreGerencial;CodGerencial=0",
                                  "ImprimeTexto;TextoLivre=\"Linha \\x221\\x22\"",
                                  "LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"",
                                  "ImprimeTexto;TextoLivre=\"Linha 2\\n\""));
  EXPECT_EQ(Document(), DocumentType::ManagerialReport);

  // A failed state reading or opening ends it before the text.
  {
    auto lock = printer.Lock();
    printer.Model().CloseDocument("");
  }
  // The first fault stops the call at the state reading, before any attempt to open. The next call
  // gets past that reading and is stopped by the refused opening, which explains the three frames
  // below.
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  EXPECT_EQ(sarvo::RelatorioGerencialCorbex(b, "x"), 0);
  printer.AddFault("AbreGerencial", 1, Fault::Error("8011"));
  EXPECT_EQ(sarvo::RelatorioGerencialCorbex(b, "x"), 0);
  EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"",
                                  "LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"",
                                  "AbreGerencial;CodGerencial=0"));
}

TEST_F(DocumentosTest, ClosingAManagerialReportClearsTheFlagFirst) {
  // A report left open by an earlier run: closing it must not close it twice.
  Load("", "", "Gerencial=1\r\n");
  Open(DocumentType::ManagerialReport);
  EXPECT_EQ(sarvo::FechaRelatorioGerencialCorbex(b), 1);
  EXPECT_EQ(b.Gerencial, 0);
  EXPECT_EQ(Flag("Gerencial"), "0");
  // Exactly one close is expected although the flag was set when the library was loaded. The file
  // and the object must both hold 0 afterwards, or a later start would again believe that a report
  // is open.
  EXPECT_THAT(Sent(), ElementsAre("EncerraDocumento;Operador=\"\"", "AvancaPapel;Avanco=210"));
  EXPECT_EQ(Document(), DocumentType::None);
}

// --- Fiscal-memory readings ------------------------------------------------------------------

using Leitura = int32_t (*)(sarvo::Biblioteca&, std::string_view, std::string_view,
                            std::string_view);

// All four readings share one signature, so a function pointer lets a single loop run them. The
// serial field tells whether the report comes back into a file or is printed, which decides the
// checks after the call.
struct ReadingCase {
  const char* name;
  Leitura leitura;
  std::string first, last, kind;
  std::string parameters;
  bool serial;
};

TEST_F(DocumentosTest, FiscalMemoryReadingsParameterTexts) {
  // The two families treat kind in opposite ways. Printed readings are complete only for C in
  // either case, so an empty kind is simplified; serial readings are simplified only for S in
  // either case, so "x" is complete. Dates may have a two-digit or a four-digit year: "010224"
  // becomes #01/02/2024# and "29022024" becomes #29/02/2024#. Reduction numbers are sent as given,
  // leading zeros included.
  const std::vector<ReadingCase> cases = {
      {"printed by date, complete", sarvo::LeituraMemoriaFiscalDataCorbex, "010224", "29022024",
       "c", "LeituraSimplificada=false DataInicial=#01/02/2024# DataFinal=#29/02/2024#", false},
      {"printed by date, simplified", sarvo::LeituraMemoriaFiscalDataCorbex, "010224", "290224",
       "S", "LeituraSimplificada=true DataInicial=#01/02/2024# DataFinal=#29/02/2024#", false},
      {"printed by Z, complete", sarvo::LeituraMemoriaFiscalReducaoCorbex, "1", "0012", "C",
       "LeituraSimplificada=false ReducaoInicial=1 ReducaoFinal=0012", false},
      {"printed by Z, simplified", sarvo::LeituraMemoriaFiscalReducaoCorbex, "1", "12", "",
       "LeituraSimplificada=true ReducaoInicial=1 ReducaoFinal=12", false},
      {"serial by date, simplified", sarvo::LeituraMemoriaFiscalSerialDataCorbex, "010224",
       "290224", "s",
       "Destino=\"S\" LeituraSimplificada=true DataInicial=#01/02/2024# DataFinal=#29/02/2024#",
       true},
      {"serial by date, complete", sarvo::LeituraMemoriaFiscalSerialDataCorbex, "010224", "290224",
       "C",
       "Destino=\"S\" LeituraSimplificada=false DataInicial=#01/02/2024# DataFinal=#29/02/2024#",
       true},
      {"serial by Z, simplified", sarvo::LeituraMemoriaFiscalSerialReducaoCorbex, "3", "7", "S",
       "Destino=\"S\" LeituraSimplificada=true ReducaoInicial=3 ReducaoFinal=7", true},
      {"serial by Z, complete", sarvo::LeituraMemoriaFiscalSerialReducaoCorbex, "3", "7", "x",
       "Destino=\"S\" LeituraSimplificada=false ReducaoInicial=3 ReducaoFinal=7", true},
  };
  Load();
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the file first removes the report of an earlier case, so a printed reading can be
    // seen to leave it empty.
    host.Write("host/IMPRESSAO.TXT", "");
    {
      auto lock = printer.Lock();
      printer.Model().SetReportImage("EmiteLeituraMF", "LEITURA DA MEMORIA FISCAL\n");
    }
    EXPECT_EQ(c.leitura(b, c.first, c.last, c.kind), 1);
    std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "EmiteLeituraMF;" + c.parameters);
    if (c.serial) {
      // A serial reading fetches the report with LeImpressao after asking for it. The image's
      // single line feed ends up in the file as a carriage return and line feed.
      EXPECT_EQ(sent.at(1), "LeImpressao;");
      EXPECT_EQ(host.Read("host/IMPRESSAO.TXT"), "LEITURA DA MEMORIA FISCAL\r\n");
    } else {
      // Comparing the whole list with its own first frame proves that just the advance follows,
      // and so no report was fetched.
      EXPECT_THAT(sent, ElementsAre(sent.front(), "AvancaPapel;Avanco=210"));
      EXPECT_EQ(host.Read("host/IMPRESSAO.TXT"), "");
    }
  }
}

TEST_F(DocumentosTest, FiscalMemoryReadingFailures) {
  Load();
  // Z numbers travel without quotes: anything but digits is refused before sending.
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalReducaoCorbex(b, "1 Destino=\"S\"", "2", "C"), 0);
  EXPECT_EQ(b.UltimoErro, -7);
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalSerialReducaoCorbex(b, "1", "2;", "S"), 0);
  // An empty number would leave "ReducaoInicial= ReducaoFinal=2".
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalReducaoCorbex(b, "", "2", "C"), 0);
  EXPECT_EQ(b.MensagemErro, "Parametro invalido: Reducao");
  // The code is reset so that the -7 below must come from the serial call and not from the
  // refusals before it.
  b.UltimoErro = 0;
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalSerialReducaoCorbex(b, "1", "", "S"), 0);
  EXPECT_EQ(b.UltimoErro, -7);
  EXPECT_THAT(Sent(), IsEmpty());

  // A count of 0 keeps the fault in force, so it refuses both calls that follow. Each must stop
  // after its own frame, with no advance and no fetch of the report.
  printer.AddFault("EmiteLeituraMF", 0, Fault::Error("8089"));
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalDataCorbex(b, "010224", "020224", "C"), 0);
  EXPECT_EQ(sarvo::LeituraMemoriaFiscalSerialDataCorbex(b, "010224", "020224", "S"), 0);
  EXPECT_EQ(b.UltimoErro, 8089);
  EXPECT_THAT(Sent(), ElementsAre(testing::StartsWith("EmiteLeituraMF;"),
                                  testing::StartsWith("EmiteLeituraMF;")));
}

// --- National identification code ----------------------------------------------------------

TEST(CodigoNacionalIdentificacao, ModelTable) {
  struct Case {
    std::string model, firmware, code;
  };
  // Model and firmware must match as a pair: "01.00.07" is known for other models but gives an
  // empty code for SARVO KYT. The model is compared without regard to case but otherwise exactly,
  // so a trailing space fails. The firmware is compared as text, so "1.0.8" does not equal
  // "01.00.08".
  const std::vector<Case> cases = {
      {"SARVO KYT", "01.00.08", "770301"},
      {"QT 4100RP", "01.00.08", "770402"},
      {"KM4", "01.00.07", "770503"},
      {"R4", "01.00.07", "770604"},
      {"QVN/1KYT LOGGER", "03.03.04", "880105"},
      {"QVN/2KAD LOGGER", "03.03.04", "880206"},
      {"sarvo kyt", "01.00.08", "770301"},
      {"Qvn/2kad Logger", "03.03.04", "880206"},
      {"SARVO KYT", "1.0.8", ""},
      {"SARVO KYT", "01.00.07", ""},
      {"SARVO KYT ", "01.00.08", ""},
      {"R5", "01.00.07", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + "/" + c.firmware);
    EXPECT_EQ(sarvo::CodigoNacionalIdentificacao(c.model, c.firmware), c.code);
  }
}

}  // namespace
