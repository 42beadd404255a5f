// The fiscal coupon of the Corbex model, driven through its command table without a device:
// counters and totals as a printer moves them, and the refusals a host must expect.
#include "emulator/CouponCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "support/CorbexModelTest.h"

namespace emulator {
namespace {

using testing::HasSubstr;

// Runs commands straight on the model, without frames or a role. Its members are public because
// the set-up functions of the refusal table, which stand outside the class, call them.
class CouponModelTest : public testing_support::CorbexModelTest {
 public:
  // Leaves the coupon open with one item and nothing paid.
  void OpenAndSell(const std::string& sale) {
    Do("AbreCupomFiscal");
    Do("VendeItem", sale);
  }
};

// One unit at 10,00 in rate slot 0, so totals are easy to follow: each sale adds 1000 cents.
constexpr const char* kTenAtEighteen =
    R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=10,00 Quantidade=1)";

// Follows one coupon through sale, adjustment, cancellation, payment and close. The item values
// are 20,00, 6,00 and 3,00. The order matters, because payment ends the sales and the close needs
// the full amount paid.
TEST_F(CouponModelTest, WholeCouponMovesCountersAndEveryTotalItTouches) {
  model.SetInteger("COO", 41);
  Do("AbreCupomFiscal", R"(IdConsumidor="123" NomeConsumidor="Ana")");
  EXPECT_EQ(model.Count("COO"), 42);
  EXPECT_EQ(model.Count("CCF"), 1);
  EXPECT_EQ(model.Document(), DocumentType::FiscalCoupon);

  // 2 x 10,00 at 18 % ICMS, less 1,00 on the item.
  Do("VendeItem",
     R"(AliquotaICMS=true PercentualAliquota=18,00 CodProduto="7891" NomeProduto="Leite" )"
     R"(PrecoUnitario=10,000 Quantidade=2,000 Unidade="Un")");
  // Without NumItem the adjustment goes to the item sold last. A negative amount is a discount.
  Do("AcresceItemFiscal", "Cancelar=false ValorAcrescimo=-1,00");
  // 1,5 kg at 4,00 in department 0, exempt.
  Do("VendeItem", R"(CodAliquota=-3 CodProduto="2" NomeProduto="Queijo" PrecoUnitario=4,00 )"
                  R"(Quantidade=1,500 Unidade="KG" CodDepartamento=0)");
  // A third item, cancelled.
  Do("VendeItem",
     R"(CodAliquota=T1 CodProduto="3" NomeProduto="X" PrecoUnitario=3,00 Quantidade=1)");
  Do("CancelaItemFiscal", "NumItem=3");
  // Cancelling an item does not give its number back, so the counter stays at 3.
  EXPECT_EQ(model.Count("ContadorDocUltimoItemVendido"), 3);
  // Item 1 is worth 20,00 less 1,00, item 2 is 1,5 x 4,00, and the cancelled third counts for
  // nothing: 25,00 in all.
  EXPECT_EQ(Cents("TotalDocLiquido"), 1900 + 600);

  // 10 % on the subtotal of 25,00, then paid 20,00 cash and 10,00 by card.
  Do("AcresceSubtotal", "Cancelar=false ValorPercentual= 10,00");
  // Code -2 is cash, which LeMeioPagamento names Dinheiro.
  Do("PagaCupom", "CodMeioPagamento=-2 Valor=20,00");
  // The name is found whatever its case: cartao leads to the means in slot 1, stored as Cartao.
  Do("PagaCupom", R"(NomeMeioPagamento="cartao" Valor=10,00 TextoAdicional="Visa")");
  EXPECT_EQ(Cents("TotalDocLiquido"), 2750);
  EXPECT_EQ(Cents("TotalDocValorPago"), 3000);
  Do("EncerraDocumento", R"(Operador="Jo")");

  EXPECT_EQ(model.Document(), DocumentType::None);
  EXPECT_EQ(model.Count("COO"), 42);
  // 30,00 paid against 27,50 leaves 2,50 of change, known only once the coupon is closed.
  EXPECT_EQ(Cents("TotalDocTroco"), 250);
  EXPECT_EQ(Cents("TotalDiaTroco"), 250);
  // Gross sales keep the cancelled item and leave out adjustments. Net sales follow from it as
  // 29,00 - 3,00 - 1,00 + 2,50 = 27,50.
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 2000 + 600 + 300);
  EXPECT_EQ(Cents("GT"), 2900);
  EXPECT_EQ(Cents("TotalDiaDescontos"), 100);
  EXPECT_EQ(Cents("TotalDiaAcrescimos"), 250);
  EXPECT_EQ(Cents("TotalDiaCancelamentosICMS"), 300);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), 2750);
  // The rates hold net values: 19,00 and 6,00 with the 2,50 surcharge apportioned (1,90 and 0,60);
  // their sum is the net sales.
  EXPECT_EQ(Cents("TotalDiaValorAliquota[0]"), 2090);
  EXPECT_EQ(Cents("TotalDiaValorAliquota[1]"), 0);
  EXPECT_EQ(Cents("TotalDiaIsencaoICMS"), 660);
  // 3,60 is 18 % of the 20,00 the item was sold for, before its discount and its share of the
  // surcharge.
  EXPECT_EQ(Cents("TotalDiaImpostoICMS"), 360);
  // The full 20,00 handed over. The 2,50 of change is kept in its own total and not taken off
  // here.
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 2000);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 1000);
  EXPECT_EQ(Cents("TotalDocDinheiro"), 2000);
  EXPECT_EQ(Cents("TotalDiaValorVendasDepartamento[0]"), 600);
  // Quantities have four decimals like money: 1,500 becomes 15000.
  EXPECT_EQ(model.Money("TotalDiaQuantidadeVendasDepartamento[0]"), 15000);
  // The mask looks at one bit, so other indicators in the same register cannot fail this line.
  EXPECT_EQ(model.Count("Indicadores") & 0x40, 0x40);
  EXPECT_EQ(model.Count("COOInicioDia"), 42);

  ASSERT_EQ(model.DetailTape().size(), 1u);
  const std::string& image = model.DetailTape()[0].image;
  EXPECT_THAT(image, HasSubstr("NOME: Ana"));
  EXPECT_THAT(image, HasSubstr("001 7891 Leite"));
  EXPECT_THAT(image, HasSubstr("CANCELADO ITEM 003"));
  EXPECT_THAT(image, HasSubstr("Visa"));
  EXPECT_THAT(image, HasSubstr("OPERADOR: Jo"));
}

TEST_F(CouponModelTest, ItemValueRoundsOrTruncatesAsTheRoundingRegisterSays) {
  // 0,335 lies exactly between two cents. Register value 0 rounds it up to 0,34, and value 1, set
  // below, cuts it to 0,33.
  OpenAndSell(R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=0,335 Quantidade=1)");
  EXPECT_EQ(Cents("TotalDocLiquido"), 34);
  model.SetInteger("Arredondamento", 1);
  Do("VendeItem",
     R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=0,335 Quantidade=1)");
  EXPECT_EQ(Cents("TotalDocLiquido"), 34 + 33);
}

// Every item line the printer has room for says how it takes an amount past the cent, whether
// this item needed it or not: "A" while it rounds, "T" while it truncates.
TEST_F(CouponModelTest, ItemLinesCarryThePrintersRoundingMark) {
  // marca is the text the item line must contain. With 3 x 0,335 = 1,005 the mark and the value
  // change together: A with 1,01, T with 1,00.
  struct Case {
    int arredondamento, umaLinha;
    const char *preco, *quantidade, *marca;
  } cases[] = {
      {0, 1, "10,00", "2", " A 20,00"},      {1, 1, "10,00", "2", " T 20,00"},
      {0, 1, "0,335", "3", " A 1,01"},       {1, 1, "0,335", "3", " T 1,00"},
      {0, 0, "10,00", "2", "T00 A"},         {1, 0, "10,00", "2", "T00 T"},
      {0, 1, "10,00", "1", "1UN T00 10,00"},  // one line: no room for the mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preco) + " x " + c.quantidade);
    // A new model for each row, because the coupon of the row before is still open and would make
    // AbreCupomFiscal fail.
    model = PrinterModel();
    model.SetInteger("Arredondamento", c.arredondamento);
    model.SetInteger("ImprimeItem1Linha", c.umaLinha);
    OpenAndSell(std::string(R"(CodAliquota=0 CodProduto="1" NomeProduto="A" Unidade="UN" )") +
                "PrecoUnitario=" + c.preco + " Quantidade=" + c.quantidade);
    // The coupon has not been closed, so its text is read from the tape still open and not from
    // the detail tape.
    EXPECT_THAT(model.OpenTape().image, HasSubstr(c.marca));
  }
}

// A close the printer refuses for short payment prints nothing: the free text that goes before it
// is refused too, and the coupon, once paid and closed, holds it once.
TEST_F(CouponModelTest, ARefusedClosePrintsNothing) {
  // The coupon is worth 10,00 and the first payment covers half of it, which makes both the text
  // and the close come too early.
  OpenAndSell(kTenAtEighteen);
  Do("PagaCupom", "CodMeioPagamento=-2 Valor=5,00");
  EXPECT_EQ(Run("ImprimeTexto", R"(TextoLivre="Volte sempre")").code, "8044");
  EXPECT_EQ(Run("EncerraDocumento").code, "8044");
  Do("PagaCupom", "CodMeioPagamento=-2 Valor=5,00");
  Do("ImprimeTexto", R"(TextoLivre="Volte sempre")");
  Do("EncerraDocumento");
  const PrinterModel::PrintedDocument& coupon = model.DetailTape().back();
  // The closed document keeps its printout twice, as the plain image and on its tape, and both
  // must hold the text.
  for (const std::string* image : {&coupon.image, &coupon.tape.image}) {
    const std::size_t first = image->find("Volte sempre");
    ASSERT_NE(first, std::string::npos) << *image;
    // Searching again from one character further on finds any second copy, so this proves that the
    // text was printed once.
    EXPECT_EQ(image->find("Volte sempre", first + 1), std::string::npos) << *image;
  }
}

// One command the printer must refuse: setUp brings the model to the state in question, and code
// is the error expected there.
struct Refusal {
  const char* name;
  std::function<void(CouponModelTest&, PrinterModel&)> setUp;
  const char* command;
  const char* parameters;
  int code;
};

class CouponRefusals : public CouponModelTest, public testing::WithParamInterface<Refusal> {};

TEST_P(CouponRefusals, AnswerTheErrorAndChangeNothing) {
  const Refusal& refusal = GetParam();
  refusal.setUp(*this, model);
  // Taken after setUp, so the comparison covers the refused command alone and not the sales that
  // prepared it.
  const std::int64_t total = Cents("TotalDocLiquido"), gross = Cents("TotalDiaVendaBruta");
  const std::int64_t coo = model.Count("COO");
  EXPECT_EQ(Run(refusal.command, refusal.parameters).code, std::to_string(refusal.code));
  EXPECT_EQ(Cents("TotalDocLiquido"), total);
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), gross);
  // A refused command must not take a document number either, not even one that would have opened
  // or printed a document.
  EXPECT_EQ(model.Count("COO"), coo);
}

// For commands that are refused because no coupon was ever opened.
void Nothing(CouponModelTest&, PrinterModel&) {}
// Coupon in issue with one item of 10,00, nothing paid.
void Open(CouponModelTest& test, PrinterModel&) {
  test.OpenAndSell(kTenAtEighteen);
}
// Half of the 10,00 is paid. That is enough to stop sales and subtotal adjustments, but not enough
// to close.
void Paid(CouponModelTest& test, PrinterModel& model) {
  Open(test, model);
  test.Do("PagaCupom", "CodMeioPagamento=-2 Valor=5,00");
}
// The second 5,00 completes the payment, so the coupon closes and becomes the last one issued.
void Closed(CouponModelTest& test, PrinterModel& model) {
  Paid(test, model);
  test.Do("PagaCupom", "CodMeioPagamento=-2 Valor=5,00");
  test.Do("EncerraDocumento");
}

// A sale of 1,00 that names no rate. Callers put the rate in front of it.
const char* kSale = R"(CodProduto="1" NomeProduto="A" PrecoUnitario=1,00 Quantidade=1 )";

// The limits are tested at their edge: a discount equal to the whole item or total is already
// refused, and so is a reversal of 10,01 when 10,00 was paid. The 5,00 % rate exists as a service
// tax only, so asking for it as ICMS gets the same 8005 as a percentage that was not programmed.
INSTANTIATE_TEST_SUITE_P(
    Table, CouponRefusals,
    testing::Values(
        Refusal{"SaleWithoutCoupon", Nothing, "VendeItem", kTenAtEighteen, 8010},
        Refusal{"IcmsPercentageNotProgrammed", Open, "VendeItem",
                "AliquotaICMS=true PercentualAliquota=25,00 CodProduto=\"1\" NomeProduto=\"A\" "
                "PrecoUnitario=1 Quantidade=1",
                8005},
        Refusal{"ServiceTaxAskedAsIcms", Open, "VendeItem",
                "AliquotaICMS=true PercentualAliquota=5,00 CodProduto=\"1\" NomeProduto=\"A\" "
                "PrecoUnitario=1 Quantidade=1",
                8005},
        Refusal{"IcmsCodeOfAServiceRate", Open, "VendeItem",
                "CodAliquota=T3 CodProduto=\"1\" NomeProduto=\"A\" PrecoUnitario=1 Quantidade=1",
                8005},
        Refusal{"EmptySlot", Open, "VendeItem",
                "CodAliquota=9 CodProduto=\"1\" NomeProduto=\"A\" PrecoUnitario=1 Quantidade=1",
                8005},
        Refusal{"DepartmentNotProgrammed", Open, "VendeItem",
                "CodAliquota=0 CodProduto=\"1\" NomeProduto=\"A\" PrecoUnitario=1 Quantidade=1 "
                "CodDepartamento=7",
                8031},
        Refusal{"SaleAfterPayment", Paid, "VendeItem", kTenAtEighteen, 8041},
        Refusal{"NoSuchItem", Open, "CancelaItemFiscal", "NumItem=2", 8042},
        Refusal{"SecondItemAdjustment",
                [](CouponModelTest& test, PrinterModel& model) {
                  // The item takes one adjustment at a time, so the discount that follows this
                  // surcharge is refused, although it has the opposite sign.
                  Open(test, model);
                  test.Do("AcresceItemFiscal", "Cancelar=false ValorAcrescimo=1,00");
                },
                "AcresceItemFiscal", "Cancelar=false NumItem=1 ValorAcrescimo=-1,00", 8043},
        Refusal{"ItemDiscountOfTheWholeItem", Open, "AcresceItemFiscal",
                "Cancelar=false ValorAcrescimo=-10,00", 8047},
        Refusal{"SubtotalDiscountOfTheWholeTotal", Open, "AcresceSubtotal",
                "Cancelar=false ValorPercentual=-100,00", 8047},
        Refusal{"SubtotalAdjustmentAfterPayment", Paid, "AcresceSubtotal",
                "Cancelar=false ValorAcrescimo=1,00", 8041},
        Refusal{"UnknownMeans", Open, "PagaCupom", "NomeMeioPagamento=\"Vale\" Valor=1,00", 8014},
        Refusal{"MeansSlotEmpty", Open, "PagaCupom", "CodMeioPagamento=9 Valor=1,00", 8014},
        Refusal{"CloseUnpaid", Paid, "EncerraDocumento", "", 8044},
        Refusal{"FreeTextBeforeTheCouponIsPaid", Paid, "ImprimeTexto", "TextoLivre=\"Obrigado\"",
                8044},
        Refusal{"PayACouponWithoutItems",
                [](CouponModelTest& test, PrinterModel&) { test.Do("AbreCupomFiscal"); },
                "PagaCupom", "CodMeioPagamento=-2 Valor=1,00", 8042},
        Refusal{"CloseACouponWithoutItems",
                [](CouponModelTest& test, PrinterModel&) { test.Do("AbreCupomFiscal"); },
                "EncerraDocumento", "", 8042},
        Refusal{"PayACouponWhoseItemsAreCancelled",
                [](CouponModelTest& test, PrinterModel& model) {
                  // The item is still listed on the coupon but cancelled, and a coupon with
                  // nothing left to pay for is treated like one without items.
                  Open(test, model);
                  test.Do("CancelaItemFiscal", "NumItem=1");
                },
                "PagaCupom", "CodMeioPagamento=-2 Valor=1,00", 8042},
        Refusal{"CancelWithNothingToCancel", Nothing, "CancelaCupom", "", 8045},
        Refusal{"CopyWithoutLastCoupon", Nothing, "ImprimeCupomAdicional", "", 8046},
        Refusal{"ReversalAboveThePaidAmount", Closed, "EstornaMeioPagamento",
                "CodMeioPagamentoOrigem=-2 CodMeioPagamentoDestino=0 Valor=10,01", 8047},
        Refusal{"OpenWhileADocumentIsOpen", Open, "AbreCupomFiscal", "", 8011},
        Refusal{"OpenAfterTheDayClosed",
                [](CouponModelTest&, PrinterModel& model) { model.SetIndicator("DiaFechado", 1); },
                "AbreCupomFiscal", "", 8040}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(CouponModelTest, ServiceTaxPercentageSellsWhenAskedAsServiceTax) {
  Do("AbreCupomFiscal");
  Do("VendeItem", std::string("AliquotaICMS=false PercentualAliquota=5,00 ") + kSale);
  Do("VendeItem", std::string("CodAliquota=S3 ") + kSale);
  // Both sales of 1,00 land in slot 3, one found by its percentage and one by its code, which
  // makes 200 cents.
  EXPECT_EQ(Cents("TotalDiaValorAliquota[3]"), 200);
  EXPECT_EQ(Cents("TotalDiaImpostoICMS"), 0);
}

TEST_F(CouponModelTest, CancelledCouponsLeaveNetSalesAndMeansAsTheyWere) {
  // Open coupon with adjustments and a payment.
  OpenAndSell(kTenAtEighteen);
  // The item falls to 9,00, the surcharge below brings the coupon to 11,00, and 5,00 of that is
  // paid when it is cancelled.
  Do("AcresceItemFiscal", "Cancelar=false ValorPercentual=-10,00");
  Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=2,00");
  Do("PagaCupom", "CodMeioPagamento=1 Valor=5,00");
  Do("CancelaCupom", R"(Operador="Jo")");
  EXPECT_EQ(model.Document(), DocumentType::None);
  EXPECT_EQ(model.Count("CFC"), 1);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), 0);
  // The cancellation takes the net 11,00. The discount and the surcharge stay in their day totals,
  // so 10,00 - 11,00 - 1,00 + 2,00 gives net sales of 0.
  EXPECT_EQ(Cents("TotalDiaCancelamentosICMS"), 1100);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 0);
  EXPECT_EQ(Cents("TotalDiaImpostoICMS"), 0);
  // The cancelled coupon does not become the last coupon, so there is nothing left to cancel.
  EXPECT_EQ(Run("CancelaCupom").code, "8045");

  // The last coupon, closed with change, while no document followed it.
  Closed(*this, model);
  const std::int64_t coo = model.Count("COO");
  Do("CancelaCupom");
  // Cancelling a closed coupon prints a document of its own, which takes the next number.
  EXPECT_EQ(model.Count("COO"), coo + 1);
  EXPECT_EQ(model.Count("CFC"), 2);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), 0);
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 0);
  // The same coupon cannot be cancelled a second time.
  EXPECT_EQ(Run("CancelaCupom").code, "8045");
}

TEST_F(CouponModelTest, CancelItemAdjustmentAndSubtotalAdjustments) {
  OpenAndSell(kTenAtEighteen);
  Do("AcresceItemFiscal", "Cancelar=false NumItem=1 ValorAcrescimo= 1,00");
  Do("AcresceItemFiscal", "Cancelar=true NumItem=1");
  // Taking the adjustment back leaves the item without one, so there is nothing more to cancel.
  EXPECT_EQ(Run("AcresceItemFiscal", "Cancelar=true NumItem=1").code, "8043");
  // A subtotal takes one surcharge and one discount; sales stop until they are cancelled.
  Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=1,00");
  // The surcharge and the discount stand side by side: 10,00 + 1,00 - 2,00 = 9,00.
  Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=-2,00");
  EXPECT_EQ(Cents("TotalDocLiquido"), 900);
  EXPECT_EQ(Run("VendeItem", kTenAtEighteen).code, "8041");
  // Takes back both adjustments at once, which restores 10,00 and lets sales go on.
  Do("AcresceSubtotal", "Cancelar=true");
  EXPECT_EQ(Cents("TotalDocLiquido"), 1000);
  Do("VendeItem", kTenAtEighteen);
  // Adjustments taken back leave the day totals too, unlike those of a cancelled coupon.
  EXPECT_EQ(Cents("TotalDiaAcrescimos"), 0);
  EXPECT_EQ(Cents("TotalDiaDescontos"), 0);
  EXPECT_EQ(Cents("TotalDiaVendaLiquida"), 2000);
}

// The rate totalizers hold net values, as a printer keeps them: after every step their sum is the
// day's net sales (gross - cancellations - discounts + surcharges), whatever is adjusted, taken
// back or cancelled.
TEST_F(CouponModelTest, RateTotalsAddUpToTheNetSalesAfterEveryStep) {
  // Adds up the sixteen numbered slots and the six totals for sales without a rate of their own.
  // Leaving one out would make the sum fall short as soon as a sale goes there.
  auto rateTotals = [&] {
    std::int64_t sum = 0;
    for (int slot = 0; slot < 16; ++slot) sum += Cents(Indexed("TotalDiaValorAliquota", slot));
    for (const char* special : {"TotalDiaSubstituicaoTributariaICMS", "TotalDiaIsencaoICMS",
                                "TotalDiaNaoTributadoICMS", "TotalDiaSubstituicaoTributariaISSQN",
                                "TotalDiaIsencaoISSQN", "TotalDiaNaoTributadoISSQN"}) {
      sum += Cents(special);
    }
    return sum;
  };
  // Worked out from the other day totals and not read from TotalDiaVendaLiquida, so the two sides
  // of the comparison are kept separately by the model.
  auto netSales = [&] {
    return Cents("TotalDiaVendaBruta") - Cents("TotalDiaCancelamentosICMS") -
           Cents("TotalDiaCancelamentosISSQN") - Cents("TotalDiaDescontos") +
           Cents("TotalDiaAcrescimos");
  };
  // The steps build on each other and cannot be reordered freely. Prices such as 3,33 and 7,01 and
  // a discount of 0,01 cannot be shared out evenly, so a cent lost or gained in apportioning would
  // show. After item 1 is cancelled, 10,34 remains for the subtotal steps.
  const std::pair<const char*, std::string> steps[] = {
      {"AbreCupomFiscal", ""},
      {"VendeItem", kTenAtEighteen},
      {"VendeItem", R"(CodAliquota=-3 CodProduto="2" NomeProduto="B" PrecoUnitario=3,33 )"
                    R"(Quantidade=1)"},
      {"VendeItem", R"(CodAliquota=-2 CodProduto="3" NomeProduto="C" PrecoUnitario=7,01 )"
                    R"(Quantidade=1)"},
      {"AcresceItemFiscal", "Cancelar=false NumItem=1 ValorAcrescimo=-1,00"},
      {"AcresceItemFiscal", "Cancelar=false NumItem=2 ValorPercentual=10,00"},
      {"AcresceItemFiscal", "Cancelar=true NumItem=2"},
      {"CancelaItemFiscal", "NumItem=1"},
      {"AcresceSubtotal", "Cancelar=false ValorAcrescimo=-1,00"},
      {"AcresceSubtotal", "Cancelar=false ValorPercentual=3,00"},
      {"AcresceSubtotal", "Cancelar=true"},
      {"AcresceSubtotal", "Cancelar=false ValorAcrescimo=-0,01"},
      {"PagaCupom", "CodMeioPagamento=-2 Valor=20,00"},
      {"EncerraDocumento", ""},
      {"CancelaCupom", ""},  // the coupon just closed
      {"AbreCupomFiscal", ""},
      {"VendeItem", kTenAtEighteen},
      {"VendeItem", kTenAtEighteen},
      {"AcresceSubtotal", "Cancelar=false ValorAcrescimo=-3,33"},
      {"CancelaCupom", ""},  // the coupon in issue
  };
  for (const auto& [command, parameters] : steps) {
    // Names the step in a failure message, since all steps fail on the same line.
    SCOPED_TRACE(std::string(command) + " " + parameters);
    Do(command, parameters);
    EXPECT_EQ(rateTotals(), netSales());
  }
  // Both coupons were cancelled, so equal sums are not enough here: nothing may be left in any
  // rate.
  EXPECT_EQ(rateTotals(), 0);
}

TEST_F(CouponModelTest, ReversalAndAdditionalCopyOfTheLastCoupon) {
  Closed(*this, model);
  const std::int64_t coo = model.Count("COO");
  // Moves 4,00 of the 10,00 paid in cash to means 1, which leaves 6,00 and 4,00 in the day totals.
  Do("EstornaMeioPagamento", "CodMeioPagamentoOrigem=-2 CodMeioPagamentoDestino=1 Valor=4,00");
  EXPECT_EQ(Cents("TotalDiaDinheiro"), 600);
  EXPECT_EQ(Cents("TotalDiaMeioPagamento[1]"), 400);
  Do("ImprimeCupomAdicional");
  // The reversal and the copy are documents of their own, and each takes a number.
  EXPECT_EQ(model.Count("COO"), coo + 2);
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("CUPOM ADICIONAL"));
  // The copy repeats the items of the coupon and not just its heading.
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("001 1 A"));
  // Once another coupon opens, the last one is out of reach.
  Do("AbreCupomFiscal");
  Do("CancelaCupom");
  // Cancelling the new coupon does not bring the earlier one back as the last coupon.
  EXPECT_EQ(Run("ImprimeCupomAdicional").code, "8046");
}

TEST_F(CouponModelTest, PaymentMeansAreReadByCodeOrByName) {
  EXPECT_EQ(Run("LeMeioPagamento", "CodMeioPagamentoProgram=1").data,
            R"(CodMeioPagamento=1 CodMeioPagamentoProgram=1 NomeMeioPagamento="Cartao" )"
            "PermiteVinculado=Y");
  // The reply gives the name as it is stored, not as it was asked for.
  EXPECT_EQ(Run("LeMeioPagamento", R"(NomeMeioPagamento="DINHEIRO")").data,
            R"(CodMeioPagamento=-2 CodMeioPagamentoProgram=-2 NomeMeioPagamento="Dinheiro" )"
            "PermiteVinculado=N");
  EXPECT_EQ(Run("LeMeioPagamento", R"(NomeMeioPagamento="Vale")").code, "8014");
  // The same name was refused one line earlier, so it is the programming that makes it known. The
  // last argument comes back as PermiteVinculado=N.
  ProgramPaymentMeans(model, 5, "Vale", false);
  EXPECT_EQ(Run("LeMeioPagamento", R"(NomeMeioPagamento="vale")").data,
            R"(CodMeioPagamento=5 CodMeioPagamentoProgram=5 NomeMeioPagamento="Vale" )"
            "PermiteVinculado=N");
}

}  // namespace
}  // namespace emulator
