// The detail tape of the printer model, rendered by the library's own renderer: every line at the
// columns a reader of the tape looks at, in each document kind, item form and footer variant.
#include "emulator/DetailTape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/ReaderRegisters.h"
#include "emulator/TapeScenario.h"
#include "support/TapeLines.h"

namespace {

using emulator::PrinterModel;
using emulator::TapeKind;
using emulator::TapeScenario;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing_support::Digits;
using testing_support::Normalized;
using testing_support::RenderedLines;
using testing_support::Trimmed;

// The degree sign in Latin-1, the encoding of the rendered lines; it closes the value of each item
// sold.
const std::string kDegree = "\xB0";

// left, blanks, right: columns wide.
std::string LR(const std::string& left, const std::string& right, std::size_t columns = 48) {
  // The two texts together must fit in the columns: the subtraction is unsigned, so a longer pair
  // would wrap to a huge count and throw. For example, TROCO and 5,00 get 39 blanks.
  return left + std::string(columns - left.size() - right.size(), ' ') + right;
}

// The banner line of a SARVO printer: brand, model and type in their columns.
std::string Banner(const std::string& modelo, const std::string& tipo) {
  // The model starts at offset 11 and the type at offset 32, whatever the model's length, as long
  // as it has at most 21 characters.
  return "SARVO" + std::string(6, ' ') + modelo + std::string(21 - modelo.size(), ' ') + tipo;
}

// Fixture with one printer model and a scenario that drives it. Tests issue commands through the
// scenario, then read the finished documents back from the model's detail tape as rendered lines.
class DetailTapeTest : public testing::Test {
 protected:
  void SetUp() override { scenario.StartDay({5, 3, 2024}); }

  // The assertion returns from this helper only, so after a refused command the test body carries
  // on. The streamed failure text tells which step went wrong first.
  void Do(const std::string& command, const std::string& parameters = "") {
    ASSERT_TRUE(scenario.Do(command, parameters)) << scenario.Failure();
  }

  // The index counts documents from zero in the order they were printed; at() throws for one that
  // does not exist.
  std::vector<std::string> Lines(std::size_t document) const {
    return RenderedLines(model.DetailTape().at(document).tape.image);
  }
  // Needs at least one document on the tape: with none, the index wraps around and at() throws.
  std::vector<std::string> LastLines() const { return Lines(model.DetailTape().size() - 1); }

  // Must stay declared before the scenario, which is constructed from it; members are initialised
  // in declaration order.
  PrinterModel model;
  TapeScenario scenario{model};
};

// One coupon takes in the three item forms, a cancelled item, item and subtotal adjustments, two
// payments with change, and a named buyer. The whole rendered document is compared, so a line
// added, lost or moved fails the test.
TEST_F(DetailTapeTest, CouponLinesSitWhereTheReaderLooks) {
  model.SetInteger("ImprimeItem1Linha", 1);
  scenario.NextMinute();
  Do("AbreCupomFiscal");
  for (
      const char* item : {
          R"(CodProduto="789" NomeProduto="ARROZ" Unidade="KG" Quantidade=1 PrecoUnitario=21,90 CodAliquota=0)",
          R"(CodProduto="7891000053508" NomeProduto="FEIJAO CARIOCA" Unidade="UN" Quantidade=2 PrecoUnitario=8,49 CodAliquota=T01)",
          R"(CodProduto="123" NomeProduto="DETERGENTE" Unidade="UN" Quantidade=3 PrecoUnitario=2,333 CodAliquota=2)",
          R"(CodProduto="4567" NomeProduto="REFRIGERANTE COLA GARRAFA PET 2 LITROS" Unidade="L" Quantidade=1,5 PrecoUnitario=4,99 CodAliquota=-2)",
      }) {
    Do("VendeItem", item);
  }
  // Cancelling does not renumber: the next commands still reach the second and third items as 2
  // and 3.
  Do("CancelaItemFiscal", "NumItem=1");
  Do("AcresceItemFiscal", "Cancelar=false NumItem=2 ValorAcrescimo=-1,00");
  // 3 x 2,333 is 6,999, rounded to 7,00, and the surcharge makes it 7,50.
  Do("AcresceItemFiscal", "Cancelar=false NumItem=3 ValorAcrescimo=0,50");
  // The subtotal is 15,98 + 7,50 + 7,49 = 30,97, the cancelled 21,90 being left out; this discount
  // brings the total to a round 30,00.
  Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=-0,97");
  Do("IdentificaConsumidor", R"(IdConsumidor="123.456.789-09" NomeConsumidor="Ana")");
  Do("PagaCupom", "NomeMeioPagamento=\"Cheque\" Valor=10,00");
  // The payments add up to 35,00 against 30,00, hence the change of 5,00. The additional text is
  // printed after the buyer's lines, not beside the payment.
  Do("PagaCupom", "NomeMeioPagamento=\"Dinheiro\" Valor=25,00 TextoAdicional=\"obrigado\"");
  Do("EncerraDocumento", "Operador=\"Ana\"");

  const std::string dashes(48, '-');
  // Condensed item lines are 57 columns wide, the others 48. The fourth description leaves no room
  // for the figures, so they go on a second line. Its 1,5 x 4,99 is 7,485, rounded to 7,49 and
  // marked A.
  EXPECT_EQ(LastLines(),
            (std::vector<std::string>{
                "LOJA EXEMPLO",
                "RUA DO EMULADOR, 1",
                "CNPJ:11.222.333/0001-81",
                "IE:111.111.111.111",
                "IM:",
                dashes,
                "05/03/2024 08:01:00   CCF:000001      COO:000001",
                std::string(18, ' ') + "CUPOM FISCAL",
                "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM",
                LR("001 789 ARROZ", "1KG T00 21,90" + kDegree),
                LR("002 7891000053508 FEIJAO CARIOCA", "2UNx8,49 T01 A 16,98" + kDegree, 57),
                LR("003 123 DETERGENTE", "3UNx2,333 T02 A 7,00" + kDegree, 57),
                "004 4567 REFRIGERANTE COLA GARRAFA PET 2 LITROS",
                LR("1,500L X 4,99 F1 A", "7,49" + kDegree),
                LR("item cancelado:001", "-21,90"),
                LR("desconto item 002", "-1,00"),
                LR("acr\x82scimo item 003", "+0,50"),
                LR("SUBTOTAL R$", "30,97"),
                LR("DESCONTO", "-0,97"),
                LR("TOTAL R$", "30,00"),
                LR("Cheque", "10,00"),
                LR("Dinheiro", "25,00"),
                LR("TROCO", "5,00"),
                dashes,
                "CNPJ/CPF consumidor: 123.456.789-09",
                "NOME: Ana",
                "obrigado",
                "OPERADOR: Ana",
                dashes,
                LR("VERS\xC3O:01.00.08", "ECF:001 LJ:0001"),
                Banner("SARVO KYT", "ECF-IF"),
                "BR" + std::string(26, ' ') + "05/03/2024 08:01:00",
                "FAB:SV010000000000000001 "}));

  const emulator::TapeCoupon& coupon = model.DetailTape().back().tape.coupon;
  // The cancelled item keeps its place in the list with a flag set, so the indexes remain the
  // printed item numbers minus one.
  ASSERT_EQ(coupon.items.size(), 4u);
  EXPECT_EQ(coupon.items[0].form, emulator::ItemForm::OneLine);
  EXPECT_EQ(coupon.items[1].form, emulator::ItemForm::Condensed);
  EXPECT_EQ(coupon.items[3].form, emulator::ItemForm::TwoLines);
  EXPECT_TRUE(coupon.items[0].cancelled);
  // Amounts are in cents, and a negative ValorAcrescimo is stored as a positive discount: -1,00
  // becomes 100.
  EXPECT_EQ(coupon.items[1].discount, 100);
  EXPECT_EQ(coupon.items[2].surcharge, 50);
  EXPECT_EQ(coupon.subtotal, 3097);
  EXPECT_EQ(coupon.total, 3000);
  EXPECT_EQ(coupon.change, 500);
  EXPECT_EQ(coupon.buyerId, "123.456.789-09");
}

TEST_F(DetailTapeTest, TruncatingPrinterMarksItemsT) {
  // Has to be set before the sale, since the value is worked out as the item is sold. The same 1,5
  // x 4,99 = 7,485 that rounds to 7,49 is now cut to 7,48, and the mark changes from A to T.
  model.SetInteger("Arredondamento", 1);
  ASSERT_TRUE(scenario.Coupon({{"4567", "REFRIGERANTE", "L", "1,5", "4,99", "-2"}}));
  EXPECT_THAT(LastLines(), Contains(LR("1,500L X 4,99 F1 T", "7,48" + kDegree)));
}

// Prints ten documents in a fixed order, then checks each against the row of the same index. A
// command that adds or drops a document needs the same change in the table.
TEST_F(DetailTapeTest, EachDocumentKindCarriesItsTitles) {
  struct Case {
    const char* name;
    TapeKind kind;
    std::string label;  // beside the number on the document line
    std::vector<std::string> titles;
  };
  ASSERT_TRUE(scenario.Coupon({{"1", "A", "UN", "1", "5,00", "0"}}, {{"Cartao", ""}}));
  // Read before the next document takes a number, because the linked receipt must name the coupon
  // it belongs to.
  const std::string coupon = std::to_string(model.Count("COO"));
  Do("AbreCreditoDebito", "NomeMeioPagamento=\"Cartao\" Valor=5,00 COO=" + coupon);
  Do("EncerraDocumento");
  Do("AbreGerencial", "CodGerencial=0");
  Do("ImprimeTexto", "TextoLivre=\"linha\"");
  Do("EncerraDocumento");
  ASSERT_TRUE(scenario.NonFiscalReceipt(0, "10,00"));
  ASSERT_TRUE(scenario.Coupon({{"1", "A", "UN", "1", "5,00", "0"}}));
  // The coupon is already closed, so its cancellation is a document of its own and the tape gains
  // two entries.
  Do("CancelaCupom");
  Do("AbreCupomFiscal");
  Do("VendeItem",
     "CodProduto=\"1\" NomeProduto=\"A\" Quantidade=1 PrecoUnitario=5,00 CodAliquota=0");
  // Here the coupon is still open, so it ends as a single document of the cancelled kind.
  Do("CancelaCupom");
  Do("EmiteLeituraX");
  Do("EmiteLeituraMF", "ReducaoInicial=1 ReducaoFinal=1");
  scenario.Reduction();

  const std::vector<Case> cases = {
      {"coupon", TapeKind::Coupon, "CCF:", {"CUPOM FISCAL"}},
      {"linked receipt",
       TapeKind::LinkedReceipt,
       "GNF:",
       {"COMPROVANTE CREDITO OU DEBITO", "CDC:000001"}},
      {"managerial report",
       TapeKind::ManagerialReport,
       "GNF:",
       {"RELATORIO GERENCIAL", "GRG:000001"}},
      {"non-fiscal receipt", TapeKind::NonFiscalReceipt, "GNF:", {"COMPROVANTE NAO-FISCAL"}},
      {"coupon", TapeKind::Coupon, "CCF:", {"CUPOM FISCAL"}},
      {"its cancellation", TapeKind::CouponCancellation, "CCF:", {"CUPOM FISCAL", "CANCELAMENTO"}},
      {"coupon cancelled while open", TapeKind::CancelledCoupon, "CCF:", {"CUPOM FISCAL"}},
      {"X reading", TapeKind::XReading, "GNF:", {"LEITURA  X"}},
      {"fiscal-memory reading", TapeKind::FiscalMemoryReading, "GNF:", {"LEITURA MEMORIA FISCAL"}},
      {"Z reduction", TapeKind::Reduction, "GNF:", {"REDU\xC7\xC3O  Z", "MOVIMENTO DO DIA:"}},
  };
  // Guards the indexing below: a different count would pair documents with the wrong rows.
  ASSERT_EQ(model.DetailTape().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const emulator::TapeRecord& tape = model.DetailTape()[i].tape;
    EXPECT_EQ(tape.kind, cases[i].kind);
    std::vector<std::string> lines = Lines(i);
    // Six header lines come first, then the document line at index 6 and the titles from index 7.
    // This check keeps those indexes in range.
    ASSERT_GT(lines.size(), 6u + cases[i].titles.size());
    const std::string& documentLine = lines[6];
    ASSERT_EQ(documentLine.size(), 48u);
    // On the 48-column document line the label is at offset 22, its six-digit number at 26, the
    // COO label at 38 and the COO number at 42.
    EXPECT_EQ(documentLine.substr(22, 4), cases[i].label);
    // The number is padded with zeros to six digits, so 1 is expected as 000001.
    EXPECT_EQ(documentLine.substr(26, 6), std::string(6 - std::to_string(tape.number).size(), '0') +
                                              std::to_string(tape.number));
    EXPECT_EQ(documentLine.substr(38, 4), "COO:");
    EXPECT_EQ(std::stoll(documentLine.substr(42, 6)), model.DetailTape()[i].coo);
    for (std::size_t t = 0; t < cases[i].titles.size(); ++t) {
      // Titles are centred, hence the trimming, and only the start is compared because a line may
      // go on, as the movement line does with its date.
      EXPECT_THAT(Trimmed(lines[7 + t]), testing::StartsWith(cases[i].titles[t]));
    }
    EXPECT_THAT(lines, Not(Contains(""))) << "no blank line the printer did not print";
    EXPECT_EQ(lines.back().substr(0, 4), "FAB:");
  }
  // Index 6 is the coupon cancelled while open. The cancellation notice must come directly after
  // its subtotal.
  std::vector<std::string> cancelled = Lines(6);
  auto subtotal = std::find(cancelled.begin(), cancelled.end(), LR("SUBTOTAL R$", "5,00"));
  ASSERT_NE(subtotal, cancelled.end());
  EXPECT_EQ(Trimmed(*(subtotal + 1)), "CUPOM FISCAL CANCELADO");
}

// Checks two footer layouts: four lines with the date on a BR line of its own, or three lines with
// the date at the end of the FAB line.
TEST_F(DetailTapeTest, FooterFollowsBannerAndFirmware) {
  struct Case {
    const char* marca;
    const char* modelo;
    const char* tipo;
    const char* versao;
    const char* letra;
    std::vector<std::string> footer;  // the lines after the dashes
  };
  const std::string when = "05/03/2024 08:01:00";
  // With no additional letter, the serial number is followed by a blank in the letter's place;
  // with A, the letter stands there and two blanks separate it from the date.
  const std::vector<Case> cases = {
      {"SARVO",
       "R4",
       "ECF-IF",
       "01.02.03",
       "",
       {LR("VERS\xC3O:01.02.03", "ECF:001 LJ:0001"), Banner("R4", "ECF-IF"),
        "BR" + std::string(26, ' ') + when, "FAB:SV010000000000000001 "}},
      {"SARVO",
       "KM4",
       "ECF-PDV",
       "01.00.00",
       "A",
       {LR("VERS\xC3O:01.00.00", "ECF:001 LJ:0001"), Banner("KM4", "ECF-PDV"),
        "FAB:SV010000000000000001A  " + when}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelo);
    // A fresh printer for each case starts the counters and the clock again, so both footers carry
    // the same 08:01:00.
    PrinterModel printer;
    TapeScenario day(printer);
    day.StartDay({5, 3, 2024});
    // The identity is set before the receipt is printed, as the footer is taken from the tape
    // image made at that time.
    printer.SetText("Marca", c.marca);
    printer.SetText("Modelo", c.modelo);
    printer.SetText("TipoECF", c.tipo);
    printer.SetText("VersaoSW", c.versao);
    printer.SetText("MFAdicional", c.letra);
    ASSERT_TRUE(day.NonFiscalReceipt(0, "1,00")) << day.Failure();
    std::vector<std::string> lines = RenderedLines(printer.DetailTape().back().tape.image);
    ASSERT_GT(lines.size(), c.footer.size());
    // Takes as many lines from the end as the case expects, so a footer with an extra line at its
    // top would shift nothing here; the lines themselves are still compared exactly.
    std::vector<std::string> footer(lines.end() - static_cast<long>(c.footer.size()), lines.end());
    EXPECT_EQ(footer, c.footer);
    // The columns a reader takes the date and time from: 29-38 and 40-47 of the line before
    // FAB:, or 28-37 and 39-46 of FAB: itself on the oldest firmware.
    const std::string& dated = c.footer.size() == 4 ? footer[2] : footer.back();
    // Offsets count from zero, so column 29 is 28 and column 28 is 27. The time begins 11 further
    // on, after the ten characters of the date and one blank.
    const std::size_t at = c.footer.size() == 4 ? 28 : 27;
    EXPECT_EQ(dated.substr(at, 10), "05/03/2024");
    EXPECT_EQ(dated.substr(at + 11, 8), "08:01:00");
  }
}

// Sells at three kinds of rate and takes one non-fiscal receipt, then checks the Z line by line at
// fixed offsets. Fiscal and non-fiscal money must stay apart: 28,00 of sales against 100,00 of
// receipts.
TEST_F(DetailTapeTest, ReductionLinesSitWhereTheReaderLooks) {
  DefineNonFiscalTotalizer(model, 2, "Recebimento de conta");
  // 2 x 10,00 + 5,00 + 3,00 = 28,00, paid with 30,00, so the day has 2,00 of change to report.
  ASSERT_TRUE(scenario.Coupon({{"1", "A", "UN", "2", "10,00", "0"},
                               {"2", "B", "UN", "1", "5,00", "3"},
                               {"3", "C", "UN", "1", "3,00", "-2"}},
                              {{"Cheque", "20,00"}, {"Dinheiro", "10,00"}}));
  ASSERT_TRUE(scenario.NonFiscalReceipt(0, "100,00"));
  scenario.Reduction();
  std::vector<std::string> lines = LastLines();
  // Finds the first line that begins with the prefix. When there is none, it records a failure and
  // returns 48 blanks, so that the callers' substr offsets stay in range and the other checks
  // still run.
  auto line = [&](const std::string& prefix) {
    for (const std::string& l : lines) {
      if (l.rfind(prefix, 0) == 0) return l;
    }
    ADD_FAILURE() << "no line starting with " << prefix;
    return std::string(48, ' ');
  };
  EXPECT_EQ(Trimmed(line("MOVIMENTO DO DIA:").substr(33)), "05/03/2024");
  EXPECT_EQ(line("CONTADOR DE REDU").substr(42, 6), "000001");
  EXPECT_EQ(line("CONTADOR DE REIN").substr(42, 6), "000001");
  EXPECT_EQ(Digits(line("VENDA BRUTA DI\xC1RIA:").substr(19)), "2800");
  EXPECT_EQ(Digits(Trimmed(line("TOTALIZADOR GERAL:").substr(19))), "2800");
  EXPECT_EQ(line("T00=").substr(0, 9), "T00=18,00");
  // The amount sold at a rate sits in the 15 columns from offset 15; with the punctuation dropped,
  // 20,00 reads as 2000.
  EXPECT_EQ(Digits(Trimmed(line("T00=").substr(15, 15))), "2000");
  EXPECT_EQ(Digits(Trimmed(line("S03=").substr(15, 15))), "500");
  // One literal is split after \xD5 because a hex escape takes in every hex digit that follows,
  // and the E of the next letters would become part of it.
  for (const char* prefix :
       {"SUBSTITUI\xC7\xC3O TRIBUT\xC1RIA ICMS:", "ISENTO ICMS:", "N\xC3O INCID\xD2NCIA ICMS:",
        "SUBSTITUI\xC7\xC3O TRIBUT\xC1RIA ISSQN:", "ISENTO ISSQN:", "N\xC3O INCID\xD2NCIA ISSQN:",
        "CANCELAMENTO ICMS:", "DESCONTO ICMS:",
        "TOTAL OPERA\xC7\xD5"
        "ES N\xC3O-FISCAIS",
        "CANCELAMENTO ISSQN:", "ACR\xC9SCIMO ICMS:"}) {
    SCOPED_TRACE(prefix);
    EXPECT_EQ(line(prefix).size(), 48u);
  }
  // The item sold with code -2 for 3,00 lands in this total instead of on a rate line.
  EXPECT_EQ(Digits(line("SUBSTITUI\xC7\xC3O TRIBUT\xC1RIA ICMS:").substr(32)), "300");
  EXPECT_EQ(Digits(line("TOTAL OPERA").substr(32)), "10000");
  EXPECT_EQ(line("00 ").substr(3, 16), "Suprimento      ");
  EXPECT_EQ(Digits(line("00 ").substr(29)), "10000");
  // Names take exactly 16 columns: a longer one is cut and a shorter one padded. The totalizer is
  // printed although nothing was received under it.
  EXPECT_EQ(line("02 ").substr(3, 16), "Recebimento de c");
  EXPECT_EQ(line("    Dinheiro").substr(4, 16), "Dinheiro        ");
  // Cash is counted before change: 10,00 from the coupon and 100,00 from the receipt make 110,00.
  // The 2,00 given back appears only on the TROCO line.
  EXPECT_EQ(Digits(line("    Dinheiro").substr(23)), "11000");
  EXPECT_EQ(Digits(line("    Cheque").substr(23)), "2000");
  EXPECT_EQ(Digits(line("    TROCO").substr(23)), "200");

  // A reader takes any line holding REDUÇÃO and Z (blanks aside) for the Z's title.
  const std::string title = "REDU\xC7\xC3OZ";
  // Counted over the whole tape, not only the Z, because a second match, even on a counter line,
  // would look like another reduction.
  int titles = 0;
  for (const emulator::PrinterModel::PrintedDocument& document : model.DetailTape()) {
    for (const std::string& l : RenderedLines(document.tape.image)) {
      if (Normalized(l).find(title) != std::string::npos) ++titles;
    }
  }
  EXPECT_EQ(titles, 1);
  // The first Z is stored under index 1 with its own document number, which is that of the last
  // document on the tape.
  EXPECT_EQ(model.Integer("COOReducao[1]"), model.DetailTape().back().coo);
  EXPECT_EQ(model.Money("TotalDiaVendaBruta"), 0) << "the next day starts from zero";
}

TEST_F(DetailTapeTest, PercentRateLinesOnFirmwareThatPrintsThem) {
  // In this form the line begins with the rate itself, as in T18,00%, in place of the slot number
  // and equals sign of T00=18,00.
  model.SetText("FormaLinhaAliquota", "%");
  ASSERT_TRUE(scenario.Coupon({{"1", "A", "UN", "1", "5,00", "3"}}));
  scenario.Reduction();
  std::vector<std::string> lines = LastLines();
  std::vector<std::string> rates;
  for (const std::string& l : lines) {
    // The percent sign at offset 6 tells rate lines from the rest: one letter and five characters
    // of rate come before it.
    if (l.size() > 7 && l[6] == '%')
      rates.push_back(l.substr(0, 7) + "|" + Digits(l.substr(15, 15)));
  }
  // All four programmed rates are printed in slot order, those without sales as 0,00, which leaves
  // the digits 000. The sale used code 3, the fourth slot.
  EXPECT_THAT(rates, ElementsAre("T18,00%|000", "T12,00%|000", "T07,00%|000", "S05,00%|500"));
}

TEST_F(DetailTapeTest, HostTextKeepsItsAccentsThroughThePrinterCodePage) {
  // Latin-1 text with letters the printer encodes differently, two characters whose bytes mean
  // other letters there, a backslash, and two letters that pass through unchanged.
  const std::string description = "A\xC7\xC3O \xC9 \xC1 \xE3 \xD3 \xD5 \xB5 \xC6 \\ \xCA \xE9";
  ASSERT_TRUE(scenario.Coupon({{"9", description, "UN", "1", "1,00", "0"}}));
  std::string image = model.DetailTape().back().tape.image;
  // Ç becomes \x80, for example. The bytes \xB5 and \xC6 are the printer's codes for Á and ã, so
  // when the host sends them as characters they get a backslash in front, and a backslash itself
  // is doubled. Without that, rendering could not tell them apart.
  EXPECT_THAT(image, HasSubstr("A\x80\xC7O \x90 \xB5 \xC6 \xE0 \xE5 \\\xB5 \\\xC6 \\\\ \xCA \xE9"));
  // Rendering undoes the conversion and the escapes, giving back the exact host bytes.
  EXPECT_THAT(LastLines(), Contains("001 9 " + description));
}

// What the conversion of a Z reads from the printer besides the tape.
TEST_F(DetailTapeTest, RegistersOfAReductionAndTheXReadingHeader) {
  ASSERT_TRUE(scenario.Coupon({{"1", "A", "UN", "1", "5,00", "0"}}));
  scenario.Reduction();
  // Nothing has been printed since the Z, so the current count is still the Z's own number.
  const std::string zCoo = std::to_string(model.Count("COO"));
  struct Case {
    const char* command;
    const char* parameters;
    std::string code, data;
  };
  // The index in brackets is the reduction number. The indicator is 1 for rate 00, a T rate, and 0
  // for rate 03, an S rate. Money has four implied decimals, so 18,00 is 180000. A slot with no
  // rate answers 0 rather than an error.
  const std::vector<Case> cases = {
      {"LeInteiro", "NomeInteiro=\"COOReducao[1]\"", "0", "ValorInteiro=" + zCoo},
      {"LeIndicador", "NomeIndicador=\"Aliquota00ICMSReducao[1]\"", "0",
       "ValorNumericoIndicador=1 ValorIndicador=1"},
      {"LeIndicador", "NomeIndicador=\"Aliquota03ICMSReducao[1]\"", "0",
       "ValorNumericoIndicador=0 ValorIndicador=0"},
      {"LeMoeda", "NomeDadoMonetario=\"Aliquota00Reducao[1]\"", "0", "ValorMoeda=180000"},
      {"LeMoeda", "NomeDadoMonetario=\"Aliquota15Reducao[1]\"", "0", "ValorMoeda=0"},
      {"LeInteiro", "NomeInteiro=\"PermiteISS\"", "0", "ValorInteiro=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    // Handlers are called directly, without the scenario, so that the exact code and data of each
    // reply can be compared.
    const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(c.command);
    ASSERT_NE(handler, nullptr);
    emulator::CorbexReply reply =
        (*handler)(model, *emulator::CorbexParameters::Parse(c.parameters));
    EXPECT_EQ(reply.code, c.code);
    EXPECT_EQ(reply.data, c.data);
  }
  const emulator::CorbexHandler* readInteger = emulator::CorbexCommands().Find("LeInteiro");
  emulator::CorbexReply notYet =
      (*readInteger)(model, *emulator::CorbexParameters::Parse("NomeInteiro=\"COOReducao[2]\""));
  EXPECT_EQ(notYet.code, "1001") << "a Z not made yet";
  // The reply also carries a quoted message naming the reduction that was asked for.
  EXPECT_NE(notYet.data.find("\"Reducao 2 inexistente\""), std::string::npos) << notYet.data;

  Do("EmiteLeituraX", "Destino=\"S\"");
  std::string image;
  // The image comes in pieces that must be joined before rendering, since a line may be split
  // between two; an empty piece marks the end.
  for (std::string piece; !(piece = model.NextPrintImagePiece()).empty();) image += piece;
  std::vector<std::string> x = RenderedLines(image);
  std::vector<std::string> z = LastLines();
  ASSERT_GT(x.size(), 6u);
  // The first six lines are the shop's name, address and registrations, closed by the dashes. The
  // document line after them differs between the two and is left out.
  EXPECT_EQ(std::vector<std::string>(x.begin(), x.begin() + 6),
            std::vector<std::string>(z.begin(), z.begin() + 6))
      << "the X reading starts with the user header of the tape";
}

}  // namespace
