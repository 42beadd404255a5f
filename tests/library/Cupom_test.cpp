// The coupon exports through the real libsarvo.so: whole coupons against the emulator on a
// pseudo-terminal, checked against the emulator's model, in the Corbex and classic families, and
// the reports of the families that lack an operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace {

using emulator::Emulator;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// The library's last error, as the host reads it.
using RetornoImpressora = int32_t(int32_t* codigo, char* mensagem);

// Fixture that puts the library, the emulated printer and a private host folder together. A test
// calls Load with a model name, drives the exports through EXPORT, then compares return codes, the
// printer's totals and the files left in the host folder. Its members are public because the case
// tables hold lambdas that receive the fixture by reference and call through it.
class CupomTest : public testing::Test {
 public:
  // The default argument lets TEST_F build the fixture with the Corbex emulator; derived fixtures
  // pass another role. The role shapes the emulator only, while the model given to Load picks the
  // library's family, so a test that exchanges frames has to match the two.
  explicit CupomTest(Emulator::Role role = Emulator::Role::Corbex) : printer(role) {}

  // Must run before any export is called, since it creates the library object that Get
  // dereferences. The port link and the ini are put in place first, so they already exist when the
  // library is loaded and first used.
  void Load(const std::string& modelo) {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\nModeloImp=" + modelo +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=5\r\nEspacamentoDocumentos=0"
                  "\r\nDINHEIRO=1\r\n");
    library = std::make_unique<testing_support::LoadedLibrary>();
  }
  // F is a plain function type, so the result is a typed pointer to the export. Nothing checks the
  // signature against the symbol: a wrong F compiles and misbehaves at the call.
  template <class F>
  F* Get(const char* name) {
    return library->Get<F>(name);
  }
  // Returns the code and, as a side effect, stores the text in mensagemErro. That member is
  // therefore current only after this call, and tests read the code first and the message second.
  int32_t UltimoErro() {
    int32_t codigo = 0;
    char mensagem[4096];
    Get<RetornoImpressora>("Sarvo_RetornoImpressora")(&codigo, mensagem);
    mensagemErro = mensagem;
    return codigo;
  }
  // The model keeps money in hundredths of a cent, so the division gives whole cents: 235000
  // becomes 2350, that is 23,50. The lock lasts until the return, so the value is read while the
  // emulator cannot change it.
  std::int64_t Cents(const std::string& name) {
    auto lock = printer.Lock();
    return printer.Model().Money(name).value_or(-1) / 100;
  }
  std::int64_t Count(const std::string& name) {
    auto lock = printer.Lock();
    return printer.Model().Count(name);
  }

  // Declaration order matters here: members are destroyed in reverse, so the library is unloaded
  // first, then the emulator ends, and the folder holding the port link and the ini goes last.
  testing_support::HostFolder host;
  Emulator printer;
  std::unique_ptr<testing_support::LoadedLibrary> library;
  std::string mensagemErro;
};

// Takes the signature from the declaration in sarvo.h and the symbol name from the same token, so
// the two cannot drift apart. It expands to a bare member call, which is why both EXPORT(f)(...)
// inside a test and t.EXPORT(f)(...) inside a lambda work.
#define EXPORT(name) Get<decltype(name)>(#name)

TEST_F(CupomTest, WholeCouponOnTheCorbexFamilyMovesThePrintersTotals) {
  Load("SARVO_KYT");
  // Numbers are compared with this starting value, because the emulator's document counter need
  // not begin at zero.
  const std::int64_t coo = Count("COO");
  // A leftover file from an earlier coupon; opening a new one has to remove it.
  host.Write("cwd/ID.TXT", "antigo\r\n");

  EXPECT_EQ(EXPORT(Sarvo_AbreCupom)("111.222.333-96"), 1);
  EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  EXPECT_EQ(EXPORT(Sarvo_IdentificaConsumidor)("111.222.333-96", "Ana", "Rua 1"), 1);
  // Sets the description for the next sale only; the tape is later searched for this text, not for
  // the short "x" passed with the item.
  EXPECT_EQ(EXPORT(Sarvo_AumentaDescricaoItem)("Leite integral"), 1);
  // 2 x 10,00 at 18 % ICMS with 10 % off; 1,5 kg at 4,00 exempt; 3,00 sold and cancelled.
  EXPECT_EQ(EXPORT(Sarvo_VendeItem)("7891", "x", "1800", "I", "2", 2, "1000", "%", "10"), 1);
  EXPECT_EQ(
      EXPORT(Sarvo_VendeItemDepartamento)("2", "Queijo", "II", "4", "1,5", "0", "0", "0", "KG"), 1);
  EXPECT_EQ(EXPORT(Sarvo_VendeItem)("3", "Pao", "T1", "I", "1", 2, "300", "", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_CancelaItemGenerico)("3"), 1);
  EXPECT_EQ(EXPORT(Sarvo_AcrescimoDescontoItemMFD)("2", "A", "$", "50"), 1);
  // A subtotal discount of 1,00: with "D" the last argument carries the amount and the surcharge
  // argument stays at 0.
  EXPECT_EQ(EXPORT(Sarvo_IniciaFechamentoCupomMFD)("D", "$", "0", "100"), 1);
  EXPECT_EQ(EXPORT(Sarvo_EfetuaFormaPagamento)("Dinheiro", "2000"), 1);
  EXPECT_EQ(EXPORT(Sarvo_EfetuaFormaPagamentoDescricaoForma)("Cartao", "500", "Visa"), 1);
  EXPECT_EQ(EXPORT(Sarvo_TerminaFechamentoCupom)("Obrigado"), 1);

  // In cents: 20,00 less its 2,00 discount, plus 6,00 for 1,5 kg, plus the 0,50 surcharge on item
  // 2, less the 1,00 subtotal discount, gives 2350. The cancelled 3,00 is left out.
  const std::int64_t total = 2000 - 200 + 600 + 50 - 100;
  EXPECT_EQ(Count("COO"), coo + 1);
  EXPECT_EQ(Count("CCF"), 1);
  EXPECT_EQ(Cents("TotalDocLiquido"), total);
  // Payments of 2000 and 500 make 2500, so the change is 150.
  EXPECT_EQ(Cents("TotalDocTroco"), 2500 - total);
  // The gross total keeps the cancelled item: 2000 + 600 + 300. Taking off 300 of discounts and
  // 300 of cancellations and adding 50 of surcharge leads back to the net 2350.
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 2900);
  EXPECT_EQ(Cents("GT"), 2900);
  EXPECT_EQ(Cents("TotalDiaDescontos"), 300);
  EXPECT_EQ(Cents("TotalDiaAcrescimos"), 50);
  EXPECT_EQ(Cents("TotalDiaCancelamentosICMS"), 300);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), total);
  // 18 % of the full 2000 of item 1, before its discount. The exempt item and the cancelled one
  // add nothing.
  EXPECT_EQ(Cents("TotalDiaImpostoICMS"), 360);
  // The cash total holds the amount handed over, with the 150 of change not taken off.
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 2000);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 500);
  EXPECT_EQ(Cents("TotalDiaValorVendasDepartamento[0]"), 600);
  {
    // The image is a reference into the model, so the lock has to outlive its use; the braces
    // release it before the file checks.
    auto lock = printer.Lock();
    const std::string& image = printer.Model().DetailTape().back().image;
    EXPECT_THAT(image, HasSubstr("Leite integral"));
    EXPECT_THAT(image, HasSubstr("NOME: Ana"));
    EXPECT_THAT(image, HasSubstr("Obrigado"));
  }
  EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  // The description set ahead of the first sale must not stay on disk, where it could reach a
  // later item.
  EXPECT_FALSE(host.Exists("cwd/AUMENTA.TXT"));
}

TEST_F(CupomTest, ShortCloseCopyReversalAndCancelOfTheLastCoupon) {
  Load("SARVO_KYT");
  EXPECT_EQ(EXPORT(Sarvo_AbreCupomMFD)("", "Bia", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_VendeItem)("1", "Cafe", "FF", "I", "1", 2, "500", "", ""), 1);
  // Closes in one call: the single means named here takes the whole 5,00, as the next check shows.
  EXPECT_EQ(EXPORT(Sarvo_FechaCupomResumido)("Cartao", "Volte sempre"), 1);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 500);
  // Taken after the coupon has closed, so only the documents that follow are counted.
  const std::int64_t coo = Count("COO");

  EXPECT_EQ(EXPORT(Sarvo_CupomAdicionalMFD)(), 1);
  // Moves 5,00 from card to cash, which the two totals below confirm. The means is matched
  // although "dinheiro" is in lower case, and the amount is written with a decimal comma, unlike
  // the plain cents of the sale.
  EXPECT_EQ(EXPORT(Sarvo_EstornoFormasPagamento)("Cartao", "dinheiro", "5,00"), 1);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 0);
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 500);
  EXPECT_EQ(EXPORT(Sarvo_CancelaCupomMFD)("a", "b", "c"), 1);
  // The additional copy, the payment reversal and the cancellation each take a document number,
  // hence three more.
  EXPECT_EQ(Count("COO"), coo + 3);
  EXPECT_EQ(Count("CFC"), 1);
  // Cancelling undoes the payment where the reversal had put it, in cash, and not on the card
  // first used.
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 0);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), 0);

  // Nothing left to cancel: the printer's refusal comes back.
  EXPECT_EQ(EXPORT(Sarvo_CancelaCupom)(), 0);
  EXPECT_EQ(UltimoErro(), 8045);
  EXPECT_EQ(mensagemErro, "ErroCMDCancelamentoNaoPermitido - Cancelamento nao permitido");
}

// Both calls are made without an open coupon and have to fail inside the library. The frame check
// comes last so that it covers the two refusals and the error queries between them.
TEST_F(CupomTest, XFlagIsAMissingCommandAndBadValuesAreRefused) {
  Load("SARVO_KYT");
  EXPECT_EQ(EXPORT(Sarvo_IniciaFechamentoCupomMFD)("X", "%", "1", "1"), 0);
  EXPECT_EQ(UltimoErro(), -2);
  EXPECT_EQ(
      mensagemErro,
      "Comando Inexistente para este modelo:IniciaFechamentoCupomMFD com Desconto e Acrescimo");
  // The semicolon separates fields in a command frame, so an item number containing one is refused
  // instead of being sent.
  EXPECT_EQ(EXPORT(Sarvo_CancelaItemGenerico)("1;"), 0);
  EXPECT_EQ(UltimoErro(), -7);
  EXPECT_EQ(mensagemErro, "Parametro invalido: NumItem");
  EXPECT_THAT(printer.ReceivedFrames(), IsEmpty());
}

// A caller's text that holds a whole frame must reach the printer as text of its own command:
// the embedded frame is not run (the coupon stays open, the drawer shut) and is printed as given.
TEST_F(CupomTest, FramesInsideCallerTextsAreNeverRun) {
  // The leading "X" puts the frame in the middle of a text, while the drawer frame below starts
  // its text at once, so both positions are tried.
  const std::string cancela = "X{1;CancelaCupom;;16}";
  const std::string gaveta = "{1;AbreGaveta;;14}";
  struct Caso {
    const char* nome;
    std::function<int32_t(CupomTest&)> chamada;
    // The one command the printer may receive for this call.
    std::string comando;
  };
  // Order matters, as all cases share one coupon: three sales of 1,00 come first, then a payment
  // of 10,00 that covers them, so the coupon can be closed after the loop. The lambdas capture the
  // two frame texts by reference, which is fine because the texts outlive the table.
  const Caso casos[] = {
      {"item description",
       [&](CupomTest& t) {
         return t.EXPORT(Sarvo_VendeItem)("1", cancela.c_str(), "FF", "I", "1", 2, "100", "", "");
       },
       "VendeItem"},
      {"item code and unit",
       [&](CupomTest& t) {
         return t.EXPORT(Sarvo_VendeItem)(gaveta.c_str(), "Pao", "FF", gaveta.c_str(), "1", 2,
                                          "100", "", "");
       },
       "VendeItem"},
      {"department item",
       [&](CupomTest& t) {
         return t.EXPORT(Sarvo_VendeItemDepartamento)(gaveta.c_str(), cancela.c_str(), "FF", "1",
                                                      "1", "0", "0", "0", "UN");
       },
       "VendeItem"},
      {"payment text",
       [&](CupomTest& t) {
         return t.EXPORT(Sarvo_EfetuaFormaPagamentoDescricaoForma)("Dinheiro", "1000",
                                                                   cancela.c_str());
       },
       "PagaCupom"},
  };
  Load("SARVO_KYT");
  ASSERT_EQ(EXPORT(Sarvo_AbreCupom)(""), 1);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Without this the list compared below would also hold the commands of earlier cases.
    printer.ClearReceived();
    // The message operands are evaluated only on failure, and UltimoErro runs before mensagemErro
    // is printed, so the text belongs to this call.
    EXPECT_EQ(caso.chamada(*this), 1) << UltimoErro() << " " << mensagemErro;
    // Compares the whole list, so an embedded frame that ran as a second command would fail here
    // even if it changed no state.
    EXPECT_EQ(printer.ReceivedCommands(), std::vector<std::string>{caso.comando});
    auto lock = printer.Lock();
    EXPECT_EQ(printer.Model().Document(), emulator::DocumentType::FiscalCoupon);
    EXPECT_EQ(printer.Model().Indicator("SensorGaveta"), 0);
  }
  ASSERT_EQ(EXPORT(Sarvo_TerminaFechamentoCupom)(gaveta.c_str()), 1);
  auto lock = printer.Lock();
  EXPECT_EQ(printer.Model().Indicator("SensorGaveta"), 0);
  // Read after the close, when the finished coupon is the newest entry on the tape.
  const std::string& image = printer.Model().DetailTape().back().image;
  EXPECT_THAT(image, HasSubstr(cancela));
  // The department item's code and description, printed side by side with one blank between them.
  EXPECT_THAT(image, HasSubstr(gaveta + " " + cancela));
  EXPECT_THAT(image, HasSubstr(gaveta));
}

// --- The classic families ------------------------------------------------------------------

std::string Quadro(const std::string& texto) {
  return "\x02\x1B$" + texto + "\x03";
}

class CupomClassicoTest : public CupomTest {
 public:
  CupomClassicoTest() : CupomTest(Emulator::Role::Classic) {}
};

// One call of a longer session, with the frames and the return value it must produce. Steps are
// not independent: each one starts from the coupon state left by the one before.
struct PassoClassico {
  const char* nome;
  std::function<int32_t(CupomClassicoTest&)> chamada;
  std::vector<std::string> textos;  // command texts sent
  int32_t resultado;
};

TEST_F(CupomClassicoTest, CouponOnThe640GoesThroughTheClassicCommands) {
  Load("SARVO_640");
  host.Write("cwd/ID.TXT", "1\r\n");
  // The discount field when none is given: the "&" mark and a 15-digit amount, also seen with a
  // value in the subtotal step, where "10" becomes 000000000000010.
  const std::string semDesconto = "&" + std::string(15, '0');
  // The sale as one fixed-width text: quantity 1000 as 001000, price 150 padded to 11 digits, rate
  // "01" as T01, the empty discount, the unit, the code padded to 13 digits and the description
  // filled with blanks to 20 characters. The quantity is in thousandths, so 1000 at 1,50 sells for
  // 150 cents.
  const std::string leite =
      "11-001000"
      "00000000150"
      "T01" +
      semDesconto +
      "UN"
      "0000000007891"
      "0" +
      "LEITE" + std::string(15, ' ');
  const std::string queijo =
      "11-001000"
      "00000001000"
      "T02" +
      semDesconto +
      "UN"
      "0000000000042"
      "0" +
      "QUEIJO" + std::string(14, ' ');
  const std::string quinzeZeros(15, '0');
  // Covers three coupons in a row. The first sells 150 and 1000, cancels item 1, takes 10 off and
  // pays 1000 against 990. The second is opened and cancelled empty. The third fails to close
  // unpaid, stays open and is then cancelled. Closing texts carry their length, as in 08S008 for
  // the eight letters of "Obrigado".
  const std::vector<PassoClassico> passos = {
      {"open", [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_AbreCupom)("123"); }, {"10"}, 1},
      {"sell",
       [](CupomClassicoTest& t) {
         return t.EXPORT(Sarvo_VendeItem)("7891", "LEITE", "01", "UN", "1000", 2, "150", "$", "0");
       },
       {leite},
       1},
      {"sell again",
       [](CupomClassicoTest& t) {
         return t.EXPORT(Sarvo_VendeItem)("42", "QUEIJO", "02", "UN", "1000", 2, "1000", "$", "0");
       },
       {queijo},
       1},
      {"cancel item 1",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_CancelaItemGenerico)("1"); },
       {"12001"},
       1},
      {"subtotal discount",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_IniciaFechamentoCupom)("D", "$", "10"); },
       {"06&000000000000010"},
       1},
      {"pay with means 3",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_EfetuaFormaPagamento)("3", "1000"); },
       {"0703"
        "000000000001000"
        "1"},
       1},
      {"close",
       [](CupomClassicoTest& t) {
         return t.EXPORT(Sarvo_FechaCupom)("1", "", "", "", "", "Obrigado");
       },
       {"0701" + quinzeZeros + "0", "08S008Obrigado"},
       1},
      {"open with the MFD export: the id only",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_AbreCupomMFD)("55", "Ana", "Rua"); },
       {"10"},
       1},
      {"cancel the open coupon",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_CancelaCupomMFD)("", "", ""); },
       {"14"},
       1},
      {"open", [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_AbreCupom)(""); }, {"10"}, 1},
      {"sell",
       [](CupomClassicoTest& t) {
         return t.EXPORT(Sarvo_VendeItem)("7891", "LEITE", "01", "UN", "1000", 2, "150", "$", "0");
       },
       {leite},
       1},
      {"end with a message only: the close is refused unpaid",
       [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_TerminaFechamentoCupom)("Fim"); },
       {"0700" + quinzeZeros + "0", "08S003Fim"},
       0},
      {"cancel", [](CupomClassicoTest& t) { return t.EXPORT(Sarvo_CancelaCupom)(); }, {"14"}, 1},
  };
  for (const PassoClassico& passo : passos) {
    SCOPED_TRACE(passo.nome);
    printer.ClearReceived();
    EXPECT_EQ(passo.chamada(*this), passo.resultado);
    std::vector<std::string> quadros;
    // Both texts of a two-command step are expected in order, even in the step whose result is 0.
    for (const std::string& texto : passo.textos) quadros.push_back(Quadro(texto));
    EXPECT_THAT(printer.ReceivedFrames(), ElementsAreArray(quadros));
  }
  EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  // The gross total counts the cancelled item of the first coupon and the sale of the cancelled
  // third one: 1300 in all.
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 150 + 1000 + 150);
  EXPECT_EQ(Cents("TotalDiaDescontos"), 10);
  // The empty second coupon and the unpaid third one.
  EXPECT_EQ(Count("CFC"), 2);
}

TEST_F(CupomClassicoTest, The650SendsTheConsumerWithTheOpening) {
  Load("SARVO_650");
  EXPECT_EQ(EXPORT(Sarvo_AbreCupomMFD)("123", "Ana", "Rua"), 1);
  // Unlike the 640, which sends a bare "10", this model appends the id filled with blanks to 28
  // characters: 3 for "123" and 25 blanks. Name and address are not sent.
  EXPECT_THAT(printer.ReceivedFrames(), ElementsAre(Quadro("10123" + std::string(25, ' '))));
}

// --- Families without the operation --------------------------------------------------------

struct SemOperacao {
  const char* texto;  // the name text of the report
  bool classico;      // served by the classic families
  std::function<int32_t(CupomTest&)> chamada;
};

// Keeps the default Corbex emulator for every model, which does no harm because these tests expect
// that no frame is sent at all.
class FamiliesWithoutTheOperation : public CupomTest,
                                    public testing::WithParamInterface<const char*> {};

TEST_P(FamiliesWithoutTheOperation, ReportNotImplementedWithTheExportsNameText) {
  Load(GetParam());
  // Among the models instantiated below, those without "KIRO" in the name are the classic ones.
  const bool classica = std::string(GetParam()).find("KIRO") == std::string::npos;
  const std::vector<SemOperacao> linhas = {
      {" Sarvo_AbreCupom", true, [](CupomTest& t) { return t.EXPORT(Sarvo_AbreCupom)("1"); }},
      {"Sarvo_AbreCupomMFD", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_AbreCupomMFD)("1", "", ""); }},
      {" Sarvo_IdentificaConsumidor", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_IdentificaConsumidor)("1", "", ""); }},
      {" Sarvo_AumentaDescricaoItem", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_AumentaDescricaoItem)("x"); }},
      {" Sarvo_VendeItem", true,
       [](CupomTest& t) {
         return t.EXPORT(Sarvo_VendeItem)("1", "A", "FF", "I", "1", 2, "1", "", "");
       }},
      {" Sarvo_VendeItemDepartamento", false,
       [](CupomTest& t) {
         return t.EXPORT(Sarvo_VendeItemDepartamento)("1", "A", "FF", "1", "1", "0", "0", "0",
                                                      "UN");
       }},
      {" Sarvo_AcrescimoDescontoItemMFD ", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_AcrescimoDescontoItemMFD)("1", "A", "$", "1"); }},
      {" Sarvo_CancelaAcrescimoDescontoItemMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaAcrescimoDescontoItemMFD)("A", "1"); }},
      {" Sarvo_CancelaItemAnterior", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaItemAnterior)(); }},
      {" Sarvo_CancelaItemGenerico", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaItemGenerico)("1"); }},
      {" Sarvo_IniciaFechamentoCupom", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_IniciaFechamentoCupom)("A", "$", "1"); }},
      {" Sarvo_IniciaFechamentoCupomMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_IniciaFechamentoCupomMFD)("X", "$", "1", "1"); }},
      {" Sarvo_AcrescimoDescontoSubTotalMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_AcrescimoDescontoSubtotalMFD)("A", "$", "1"); }},
      {" Sarvo_CancelaAcrescimoDescontoSubTotalMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaAcrescimoDescontoSubtotalMFD)("A"); }},
      {" Sarvo_EfetuaFormaPagamento", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_EfetuaFormaPagamento)("1", "1"); }},
      {" Sarvo_EfetuaFormaPagamentoDescricaoForma", false,
       [](CupomTest& t) {
         return t.EXPORT(Sarvo_EfetuaFormaPagamentoDescricaoForma)("1", "1", "x");
       }},
      {" Sarvo_EfetuaFormaPagamentoMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_EfetuaFormaPagamentoMFD)("1", "1", "1", "x"); }},
      {" Sarvo_EstornoFormasPagamento", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_EstornoFormasPagamento)("1", "2", "1,00"); }},
      {" Sarvo_FechaCupom", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_FechaCupom)("1", "", "", "", "", "x"); }},
      {" Sarvo_FechaCupomResumido", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_FechaCupomResumido)("1", "x"); }},
      {" Sarvo_FechaCupom", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_TerminaFechamentoCupom)("x"); }},
      {" Sarvo_CupomAdicionalMFD", false,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CupomAdicionalMFD)(); }},
      {" Sarvo_CancelaCupom", true, [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaCupom)(); }},
      {" Sarvo_CancelaCupom", true,
       [](CupomTest& t) { return t.EXPORT(Sarvo_CancelaCupomMFD)("", "", ""); }},
  };
  // The classic families name the exports their command set only reports without the blank.
  const std::map<std::string, std::string> textosClassicos = {
      {" Sarvo_AumentaDescricaoItem", "Sarvo_AumentaDescricaoItem"},
      {" Sarvo_VendeItemDepartamento", "Sarvo_VendeItemDepartamento"},
      {" Sarvo_AcrescimoDescontoItemMFD ", "Sarvo_AcrescimoDescontoItemMFD"},
      {" Sarvo_CancelaAcrescimoDescontoItemMFD", "Sarvo_CancelaAcrescimoDescontoItemMFD"},
      {" Sarvo_CancelaItemAnterior", "Sarvo_CancelaItemAnterior"},
      {" Sarvo_IniciaFechamentoCupomMFD", "Sarvo_IniciaFechamentoCupomMFD"},
      {" Sarvo_AcrescimoDescontoSubTotalMFD", "Sarvo_AcrescimoDescontoSubTotalMFD"},
      {" Sarvo_CancelaAcrescimoDescontoSubTotalMFD", "Sarvo_CancelaAcrescimoDescontoSubTotalMFD"},
      {" Sarvo_EfetuaFormaPagamentoDescricaoForma", "Sarvo_EfetuaFormaPagamentoDescricaoForma"},
      {" Sarvo_EfetuaFormaPagamentoMFD", "Sarvo_EfetuaFormaPagamentoMFD"},
      {" Sarvo_EstornoFormasPagamento", "Sarvo_EstornoFormasPagamento"},
      {" Sarvo_FechaCupomResumido", "Sarvo_FechaCupomResumido"},
      {" Sarvo_CupomAdicionalMFD", "Sarvo_CupomAdicionalMFD"},
  };
  int reportadas = 0;
  for (const SemOperacao& linha : linhas) {
    // These rows work on the classic families, so they have no report to check there.
    if (classica && linha.classico) continue;
    SCOPED_TRACE(linha.texto);
    // Written anew for each row, so that every call is shown to leave a pending description alone
    // when it is not implemented.
    host.Write("cwd/AUMENTA.TXT", "x\r\n");
    EXPECT_EQ(linha.chamada(*this), 0);
    // The report comes before any look at the arguments: the "X" flag, which gives -2 on the
    // Corbex family, gives -3 here.
    EXPECT_EQ(UltimoErro(), -3);
    // A row missing from the map keeps its text unchanged on the classic families too;
    // Sarvo_IdentificaConsumidor is such a row and keeps its leading blank.
    const auto classico = textosClassicos.find(linha.texto);
    EXPECT_EQ(mensagemErro,
              std::string("Nao Implementado:") +
                  (classica && classico != textosClassicos.end() ? classico->second : linha.texto));
    EXPECT_TRUE(host.Exists("cwd/AUMENTA.TXT"));
    ++reportadas;
  }
  // Guards against rows being skipped by mistake: of the 24 rows, 10 are served by the classic
  // families, which leaves 14. A new row has to change these numbers as well.
  EXPECT_EQ(reportadas, classica ? 14 : 24);
  EXPECT_THAT(printer.ReceivedFrames(), IsEmpty());

  // The openings delete ID.TXT all the same (the classic openings: CupomClassicoTest).
  if (classica) return;
  // The unary plus turns each lambda into a plain function pointer; without it the two would have
  // different types and could not share one list.
  for (auto abre : {+[](CupomTest& t) { return t.EXPORT(Sarvo_AbreCupom)("1"); },
                    +[](CupomTest& t) { return t.EXPORT(Sarvo_AbreCupomMFD)("1", "", ""); }}) {
    host.Write("cwd/ID.TXT", "1\r\n");
    // The result is ignored, as the loop above has already checked that both openings return 0.
    abre(*this);
    EXPECT_FALSE(host.Exists("cwd/ID.TXT"));
  }
}

// Two classic models and two KIRO ones, so both sides of the text lookup and both row counts are
// exercised.
INSTANTIATE_TEST_SUITE_P(Families, FamiliesWithoutTheOperation,
                         testing::Values("SARVO_640", "SARVO_650", "SARVO_KIRO_SERIAL",
                                         "SARVO_KIRO_LPT"));

}  // namespace
