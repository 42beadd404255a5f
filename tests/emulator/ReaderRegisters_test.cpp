// The registers the host's readers look at: the live indicator word and fiscal state, what a Z
// reduction keeps, the last reduction's data text and the name look-ups.
#include "emulator/ReaderRegisters.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/DocumentCommands.h"

namespace {

using emulator::CorbexReply;
using emulator::DocumentType;
using emulator::MoneyFromCents;
using emulator::PrinterModel;
namespace bit = emulator::indicator_bit;

// Looks the command up in the table, parses the parameter text and calls the handler directly on
// the caller's model, so a test sees the reply without any framing. Whatever the handler changes
// stays in that model for the next call.
CorbexReply Answer(PrinterModel& model, const std::string& command, const std::string& parameters) {
  const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
  EXPECT_NE(handler, nullptr);
  return (*handler)(model, *emulator::CorbexParameters::Parse(parameters));
}

TEST(IndicatorWord, LiveBitsCannotBeFrozenByWritingTheWordBack) {
  PrinterModel model;
  model.OpenDocument(DocumentType::FiscalCoupon);
  // What a command does when it opens the day: read the word, add the day bit, store it.
  model.SetInteger("Indicadores", model.Count("Indicadores") | bit::kDayOpen);
  // Count read the word while the coupon was open, so the value just stored carries the document
  // bit as well as the day bit.
  EXPECT_EQ(model.Integer("Indicadores"), bit::kDayOpen | bit::kDocumentOpen);
  model.CloseDocument("");
  // The stored document bit must disappear with the document, because that bit follows the model's
  // live state; the day bit stays since it was really stored.
  EXPECT_EQ(model.Integer("Indicadores"), bit::kDayOpen);
}

TEST(FiscalState, CouponTotalizingAndPaying) {
  PrinterModel model;
  model.OpenDocument(DocumentType::FiscalCoupon);
  EXPECT_EQ(model.Text("NomeEstadoFiscal"), "ESTADO_VENDA");
  model.coupon.sale.discount = 100;
  EXPECT_EQ(model.Text("NomeEstadoFiscal"), "ESTADO_TOTALIZANDO");
  // The discount is still 100 here, so this also checks precedence: paying wins over totalizing.
  // The state text is never set by the test; it follows from the sale at each read.
  model.coupon.sale.paying = true;
  EXPECT_EQ(model.Text("NomeEstadoFiscal"), "ESTADO_PAGAMENTO");
  model.CloseDocument("");
  EXPECT_EQ(model.Text("NomeEstadoFiscal"), "ESTADO_LIVRE");
}

TEST(ZReduction, KeepsTheDayUnderItsNumberAndClosesTheDay) {
  PrinterModel model;
  // CRZ holds the number of the last reduction, so the one recorded below becomes 5 and its
  // figures are kept under index 5.
  model.SetInteger("CRZ", 4);
  model.SetInteger("COO", 321);
  model.SetInteger("GNF", 12);
  // The amounts all differ, so a total copied into the wrong field of the data text shows up. They
  // also agree with each other: 5000 less 70 and 30 leaves the 4900 of the tax rate.
  model.SetMoney("GT", MoneyFromCents(987654));
  model.SetMoney("TotalDiaVendaBruta", MoneyFromCents(5000));
  model.SetMoney("TotalDiaDescontos", MoneyFromCents(70));
  model.SetMoney("TotalDiaCancelamentosICMS", MoneyFromCents(30));
  model.SetInteger("PercentualAliquota[1]", 1200);
  model.SetMoney("TotalDiaValorAliquota[1]", MoneyFromCents(4900));
  model.SetMoney("TotalDiaNaoFiscal[1]", MoneyFromCents(800));
  model.SetInteger("Indicadores", bit::kDayOpen);
  // The day opens on the 4th and the reduction is recorded at 01:02:03 on the 5th, so the date
  // found in the data text tells which of the two was written.
  model.SetDate("DataAbertura", {4, 3, 2024});

  emulator::RecordReduction(model, {{5, 3, 2024}, {1, 2, 3}});

  EXPECT_EQ(model.Count("CRZ"), 5);
  EXPECT_EQ(model.Money("VendaBrutaReducao[5]"), MoneyFromCents(5000));
  EXPECT_EQ(model.Money("DescontosReducao[5]"), MoneyFromCents(70));
  EXPECT_EQ(model.Money("CancelamentosICMSReducao[5]"), MoneyFromCents(30));
  // This total was never set before the reduction, and it must read as zero under the new number.
  EXPECT_EQ(model.Money("AcrescimosISSQNReducao[5]"), 0);
  EXPECT_EQ(model.Count("Indicadores") & bit::kDayOpen, 0);

  // Text may hold no value; the empty fallback then fails the size check instead of being
  // dereferenced.
  const std::string data = model.Text("DadosUltimaReducaoZ").value_or("");
  // A fatal check, since the pieces below are cut at fixed positions and substr throws when it
  // starts past the end.
  ASSERT_EQ(data.size(), 616u);
  // Positions count from 1 and include both ends, so piece(3, 20) is substr(2, 18), a field of 18
  // digits.
  auto piece = [&](int first, int last) { return data.substr(first - 1, last - first + 1); };
  EXPECT_EQ(piece(3, 20), "000000000000987654");
  EXPECT_EQ(piece(21, 34), "00000000000030");
  EXPECT_EQ(piece(35, 48), "00000000000070");
  EXPECT_EQ(piece(53, 56), "1200");              // tax rate of slot 1
  EXPECT_EQ(piece(127, 140), "00000000004900");  // its total
  EXPECT_EQ(piece(421, 434), "00000000000800");  // non-fiscal totalizer 1
  // Two neighbouring counters of six digits, COO 321 and GNF 12, joined so that one comparison
  // covers both.
  EXPECT_EQ(piece(569, 574) + piece(575, 580), "000321000012");
  EXPECT_EQ(piece(583, 588), "040324");  // the day the reduction closed
}

TEST(ZReduction, AFreshModelHasNoReductionDate) {
  PrinterModel model;
  const std::string data = model.Text("DadosUltimaReducaoZ").value_or("");
  ASSERT_EQ(data.size(), 616u);
  // Offset 582 counted from 0 is the date field at positions 583 to 588 of the test above; without
  // a reduction it holds zeros, and the text keeps its full length.
  EXPECT_EQ(data.substr(582, 6), "000000");
}

TEST(LookUps, NonFiscalTotalizersAndManagerialReportsByCodeOrName) {
  PrinterModel model;
  struct Case {
    // The data column is compared only for rows whose code is "0", so it stays empty for refusals.
    std::string command, parameters, code, data;
  };
  // Names match whatever their case, and the reply gives the stored spelling: "SANGRIA" finds
  // "Sangria". A totalizer not found by code or by name gives 8015. For managerial reports, 3 is
  // refused with 8018 but 20 with 8001.
  const Case cases[] = {
      {"LeNaoFiscal", "CodNaoFiscal=0", "0",
       "CodNaoFiscal=0 NomeNaoFiscal=\"Suprimento\" DescricaoNaoFiscal=\"\" TipoNaoFiscal=Y"},
      {"LeNaoFiscal", "NomeNaoFiscal=\"SANGRIA\"", "0",
       "CodNaoFiscal=1 NomeNaoFiscal=\"Sangria\" DescricaoNaoFiscal=\"\" TipoNaoFiscal=N"},
      {"LeNaoFiscal", "CodNaoFiscal=5", "8015", ""},
      {"LeNaoFiscal", "NomeNaoFiscal=\"Troco\"", "8015", ""},
      {"LeGerencial", "CodGerencial=0", "0", "CodGerencial=0 NomeGerencial=\"RELATORIO GERAL\""},
      {"LeGerencial", "CodGerencial=3", "8018", ""},
      {"LeGerencial", "CodGerencial=20", "8001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.parameters);
    CorbexReply reply = Answer(model, c.command, c.parameters);
    EXPECT_EQ(reply.code, c.code);
    if (c.code == "0") {
      EXPECT_EQ(reply.data, c.data);
    }
  }
}

}  // namespace
