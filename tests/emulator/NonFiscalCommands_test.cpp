// The non-fiscal documents of the Corbex model, driven through its command table without a
// device: what a receipt and a linked receipt move, and the refusals a host must expect.
#include "emulator/NonFiscalCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emulator/CorbexCommands.h"
#include "emulator/CouponCommands.h"
#include "emulator/ReaderRegisters.h"
#include "support/CorbexModelTest.h"

namespace emulator {
namespace {

using testing::HasSubstr;

// The helper is public because the lambdas in the refusal table call it from outside the class,
// through a reference to the fixture.
class NonFiscalModelTest : public testing_support::CorbexModelTest {
 public:
  // A coupon of 10,00 paid by card (means 1), closed; its COO.
  std::int64_t CouponPaidByCard() {
    Do("AbreCupomFiscal");
    Do("VendeItem",
       R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=10,00 Quantidade=1)");
    // Pays exactly the item's price, so nothing is left owing and the coupon can be closed.
    Do("PagaCupom", "CodMeioPagamento=1 Valor=10,00");
    Do("EncerraDocumento");
    return model.Count("COO");
  }
};

TEST_F(NonFiscalModelTest, ReceiptBooksItsLiveItemsIntoTheTotalizersAtClose) {
  // Opening a document takes the next COO, so this receipt becomes number 10.
  model.SetInteger("COO", 9);
  Do("AbreCupomNaoFiscal", R"(IdConsumidor="" EnderecoConsumidor="" NomeConsumidor="Ana")");
  EXPECT_EQ(model.Document(), DocumentType::NonFiscalReceipt);
  EXPECT_EQ(model.Count("COO"), 10);
  EXPECT_EQ(model.Count("GNF"), 1);
  Do("EmiteItemNaoFiscal", "CodNaoFiscal=1 Valor=20,00");
  Do("AcresceItemNaoFiscal", "Cancelar=false ValorPercentual=-10,00");  // -2,00
  Do("EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=5,00");
  Do("CancelaItemNaoFiscal", "NumItem=2");
  Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=1,00");
  // 20,00 less its 2,00 discount, plus the 1,00 on the subtotal, makes 19,00; the cancelled 5,00
  // is out.
  EXPECT_EQ(Cents("TotalDocLiquido"), 1900);
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[1]"), 0);  // booked only when closed
  Do("PagaCupom", "CodMeioPagamento=-2 Valor=20,00");
  Do("EncerraDocumento", R"(Operador="Joao")");

  EXPECT_EQ(model.Document(), DocumentType::None);
  // The totalizer gets the item after its own discount, 18,00. The 1,00 added to the subtotal is
  // not booked to it.
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[1]"), 1800);
  EXPECT_EQ(model.Count("CON[1]"), 1);
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[0]"), 0);
  // A cancelled item moves neither the value nor the counter of its totalizer.
  EXPECT_EQ(model.Count("CON[0]"), 0);
  EXPECT_EQ(Cents("TotalDocTroco"), 100);
  // The day's cash shows the 20,00 handed over, not reduced by the 1,00 of change.
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 2000);
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 0);
  const std::string& image = model.DetailTape().back().image;
  EXPECT_THAT(image, HasSubstr("NOME: Ana"));
  EXPECT_THAT(image, HasSubstr("Suprimento"));
  EXPECT_THAT(image, HasSubstr("CANCELADO ITEM 002"));
}

TEST_F(NonFiscalModelTest, LinkedReceiptReversalReprintAndCopy) {
  const std::int64_t coupon = CouponPaidByCard();
  // Here the means is given by name instead of code, and blanks around '=' are accepted.
  Do("AbreCreditoDebito",
     "NomeMeioPagamento=\"CARTAO\" Valor = 10,00 COO = " + std::to_string(coupon));
  EXPECT_EQ(model.Document(), DocumentType::LinkedReceipt);
  EXPECT_EQ(model.Count("CDC"), 1);
  Do("ImprimeTexto", R"(TextoLivre="Autorizacao 77")");
  Do("EncerraDocumento");
  // Taken before the copies below, because they move the counter on and the reversal must name the
  // original voucher.
  const std::int64_t voucher = model.Count("COO");

  Do("EmiteViaCreditoDebito");
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("SEGUNDA VIA"));
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("Autorizacao 77"));
  Do("ReimprimeViaCreditoDebito");
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("REIMPRESSAO"));
  Do("EstornaCreditoDebito", "COO=" + std::to_string(voucher));
  // The second copy, the reprint and the reversal each took a COO.
  EXPECT_EQ(model.Count("COO"), voucher + 3);
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("COO: " + std::to_string(voucher)));
}

// One row of the table: the steps that bring the printer to the state wanted, then the command
// that must be refused there and the code expected.
struct Refusal {
  const char* name;
  std::function<void(NonFiscalModelTest&)> before;
  const char* command;
  std::string parameters;
  const char* code;
};

TEST_F(NonFiscalModelTest, Refusals) {
  // Shared by the rows that need an open receipt with one unpaid item of 1,00. Some rows capture
  // it by reference, so it has to outlive the table.
  auto receiptWithItem = [](NonFiscalModelTest& t) {
    t.Do("AbreCupomNaoFiscal");
    t.Do("EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=1,00");
  };
  // Several rows share a code for one rule. 8010 covers no document as well as one of the wrong
  // kind, 8011 a document still open, and 8047 a value of zero as well as a discount that leaves
  // zero, 1,00 less 1,00. 8046 answers a COO or voucher that does not fit the request.
  const std::vector<Refusal> cases = {
      {"item without a receipt", [](NonFiscalModelTest&) {}, "EmiteItemNaoFiscal",
       "CodNaoFiscal=0 Valor=1,00", "8010"},
      {"item in a fiscal coupon", [](NonFiscalModelTest& t) { t.Do("AbreCupomFiscal"); },
       "EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=1,00", "8010"},
      {"totalizer not defined", [](NonFiscalModelTest& t) { t.Do("AbreCupomNaoFiscal"); },
       "EmiteItemNaoFiscal", "CodNaoFiscal=7 Valor=1,00", "8015"},
      {"zero value", [](NonFiscalModelTest& t) { t.Do("AbreCupomNaoFiscal"); },
       "EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=0,00", "8047"},
      {"code missing", [](NonFiscalModelTest& t) { t.Do("AbreCupomNaoFiscal"); },
       "EmiteItemNaoFiscal", "Valor=1,00", "8001"},
      {"item after a payment",
       [&](NonFiscalModelTest& t) {
         // Once a payment has been made, the receipt takes no further items.
         receiptWithItem(t);
         t.Do("PagaCupom", "CodMeioPagamento=-2 Valor=1,00");
       },
       "EmiteItemNaoFiscal", "CodNaoFiscal=0 Valor=1,00", "8041"},
      {"second item adjustment",
       [&](NonFiscalModelTest& t) {
         // The first adjustment is accepted; the same one repeated on that item is not.
         receiptWithItem(t);
         t.Do("AcresceItemNaoFiscal", "Cancelar=false ValorAcrescimo=0,10");
       },
       "AcresceItemNaoFiscal", "Cancelar=false ValorAcrescimo=0,10", "8043"},
      {"discount of the whole item", receiptWithItem, "AcresceItemNaoFiscal",
       "Cancelar=false ValorAcrescimo=-1,00", "8047"},
      {"cancel an item not there", receiptWithItem, "CancelaItemNaoFiscal", "NumItem=2", "8042"},
      {"close unpaid", receiptWithItem, "EncerraDocumento", "", "8044"},
      {"open while a document is open", receiptWithItem, "AbreCupomNaoFiscal", "", "8011"},
      {"linked receipt for a COO that is no coupon", [](NonFiscalModelTest&) {},
       "AbreCreditoDebito", "CodMeioPagamento=1 COO=99", "8046"},
      {"linked receipt of a means not programmed", [](NonFiscalModelTest&) {}, "AbreCreditoDebito",
       "CodMeioPagamento=9", "8014"},
      {"linked receipt of a means without linked receipts",
       [](NonFiscalModelTest& t) { ProgramPaymentMeans(t.model, 2, "Vale", false); },
       "AbreCreditoDebito", "CodMeioPagamento=2", "8014"},
      {"reversal of a COO that is no voucher", [](NonFiscalModelTest& t) { t.CouponPaidByCard(); },
       "EstornaCreditoDebito", "COO=1", "8046"},
      {"copy with no voucher printed", [](NonFiscalModelTest&) {}, "EmiteViaCreditoDebito", "",
       "8046"},
      {"reprint while a document is open", receiptWithItem, "ReimprimeViaCreditoDebito", "",
       "8011"},
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    // Rows leave documents open, so each starts from a new printer. Assigning keeps the same
    // object, and the fixture's commands go on working on it.
    model = PrinterModel{};
    // Steps made with Do set the scene; the refusal itself is judged on the Run that follows.
    refusal.before(*this);
    EXPECT_EQ(Run(refusal.command, refusal.parameters).code, refusal.code);
  }
}

}  // namespace
}  // namespace emulator
