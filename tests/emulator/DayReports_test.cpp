// The Z reduction of the Corbex model (clock, counters, the day closed) and the departments report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "emulator/CouponCommands.h"
#include "emulator/ReaderRegisters.h"
#include "support/CorbexModelTest.h"
#include "support/WaitFor.h"

namespace {

using emulator::DocumentType;
using emulator::MoneyFromCents;
using testing::HasSubstr;

// An empty derivation that only gives these tests their own suite name; the model and the helpers
// come from the base fixture. Run hands back the reply, so the tests use it where they expect a
// refusal code.
class DayReportsTest : public testing_support::CorbexModelTest {};

TEST_F(DayReportsTest, ReductionSetsTheClockAndClosesTheDay) {
  model.SetClock({{5, 3, 2024}, {22, 0, 0}});
  // The counters start from odd values so that a plain increment shows: CRZ goes from 6 to 7 and
  // COO from 40 to 41, the Z being a numbered document itself.
  model.SetInteger("CRZ", 6);
  model.SetInteger("COO", 40);
  model.SetInteger("Indicadores", emulator::indicator_bit::kDayOpen);
  model.SetDate("DataAbertura", {4, 3, 2024});  // opened yesterday: a Z is pending
  model.SetMoney("TotalDiaVendaBruta", MoneyFromCents(1500));
  ASSERT_EQ(model.Integer("Indicadores").value() & emulator::indicator_bit::kReductionPending,
            emulator::indicator_bit::kReductionPending);

  Do("EmiteReducaoZ", "Hora=#22:05:00# Operador=\"Ana\"");

  EXPECT_EQ(model.Now(), (emulator::DateTime{{5, 3, 2024}, {22, 5, 0}}));
  EXPECT_EQ(model.Count("CRZ"), 7);
  EXPECT_EQ(model.Count("CRZRestantes"), 2999);
  EXPECT_EQ(model.Count("COO"), 41);
  // The per-reduction registers are indexed by the CRZ after the increment, so this Z is found
  // under 7, not 6.
  EXPECT_EQ(model.DateRegister("DataReducao[7]"), (emulator::Date{5, 3, 2024}));
  EXPECT_EQ(model.TimeRegister("HoraReducao[7]"), (emulator::TimeOfDay{22, 5, 0}));
  EXPECT_EQ(Cents("VendaBrutaReducao[7]"), 1500);
  EXPECT_EQ(model.Indicator("DiaFechado"), 1);
  EXPECT_EQ(model.Integer("Indicadores").value() &
                (emulator::indicator_bit::kReductionPending | emulator::indicator_bit::kDayOpen),
            0);
  // The image holds printer code page bytes: \x80 is Ç and \xC7 is Ã.
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("REDU\x80\xC7O Z"));
  EXPECT_THAT(model.DetailTape().back().image, HasSubstr("OPERADOR: Ana"));
  EXPECT_EQ(model.reports.back().parameters, "Hora=#22:05:00# Operador=\"Ana\"");

  // The day is closed: a second Z is refused and changes nothing.
  EXPECT_EQ(Run("EmiteReducaoZ").code, "8040");
  EXPECT_EQ(model.Count("CRZ"), 7);
}

// A Z may not be dated before the last document, as the clock may not be set there.
TEST_F(DayReportsTest, ReductionTimedBeforeTheLastDocumentIsRefused) {
  model.SetClock({{5, 3, 2024}, {10, 0, 0}});
  Do("AbreCupomFiscal");
  Do("VendeItem",
     R"(CodAliquota=-3 CodProduto="1" NomeProduto="A" PrecoUnitario=1,00 Quantidade=1)");
  Do("PagaCupom", "CodMeioPagamento=-2 Valor=1,00");
  Do("EncerraDocumento");
  // One second before the coupon's 10:00:00 is refused, and the refusal leaves both CRZ and the
  // clock alone. The same second is accepted below, so the bound is inclusive.
  EXPECT_EQ(Run("EmiteReducaoZ", "Hora=#09:59:59#").code, "8071");
  EXPECT_EQ(model.Count("CRZ"), 0);
  EXPECT_EQ(model.Now().time, (emulator::TimeOfDay{10, 0, 0}));
  Do("EmiteReducaoZ", "Hora=#10:00:00#");
  EXPECT_EQ(model.Count("CRZ"), 1);
}

TEST_F(DayReportsTest, ReductionWithoutTimeKeepsTheClockAndIsRefusedDuringADocument) {
  model.SetClock({{5, 3, 2024}, {9, 0, 0}});
  model.OpenDocument(DocumentType::ManagerialReport);
  EXPECT_EQ(Run("EmiteReducaoZ").code, "8011");
  model.CloseDocument("");
  // A malformed time has its own code, distinct from the 8011 of an open document. The final CRZ
  // of 1 shows that neither refusal was counted.
  EXPECT_EQ(Run("EmiteReducaoZ", "Hora=#9h#").code, "8001");
  Do("EmiteReducaoZ");
  EXPECT_EQ(model.Now().time, (emulator::TimeOfDay{9, 0, 0}));
  EXPECT_EQ(model.Count("CRZ"), 1);
}

TEST_F(DayReportsTest, RealClockRunsOnFromTheTimeSet) {
  model.SetTimeOfDay({10, 0, 0});
  auto seconds = [this] {
    const emulator::TimeOfDay now = model.Now().time;
    return now.hour * 3600 + now.minute * 60 + now.second;
  };
  // A clock that stood still would never leave 10:00:00.
  testing_support::WaitFor([&] { return seconds() != 10 * 3600; });
  // Each call reads the clock afresh. The upper bound leaves a minute for a slow run while still
  // catching a clock that jumped elsewhere.
  EXPECT_GT(seconds(), 10 * 3600);
  EXPECT_LT(seconds(), 10 * 3600 + 60);
}

TEST_F(DayReportsTest, DepartmentsReportPrintsEachProgrammedDepartment) {
  // The report needs an open managerial report to print into; without one the command is refused.
  EXPECT_EQ(Run("ImprimeDadosDepartamento").code, "8010");
  emulator::ProgramDepartment(model, 3, "BEBIDAS");
  model.SetMoney("TotalDiaValorVendasDepartamento[3]", MoneyFromCents(1234));
  // The register carries four implied decimals, so 15000 is 1.5, which the report prints with
  // three decimals as 1,500.
  model.SetMoney("TotalDiaQuantidadeVendasDepartamento[3]", 15000);  // 1,5
  Do("AbreGerencial", "CodGerencial=0");
  Do("ImprimeDadosDepartamento");
  Do("EncerraDocumento", "Operador=\"\"");
  const std::string& image = model.DetailTape().back().image;
  EXPECT_THAT(image, HasSubstr("000 GERAL"));
  std::string line = "003 BEBIDAS";
  // Both texts are 11 characters, leaving 26 blanks in the 48 columns. The closing newline pins
  // the amount to the right edge.
  line += std::string(48 - line.size() - std::string("1,500 12,34").size(), ' ') + "1,500 12,34\n";
  EXPECT_THAT(image, HasSubstr(line));
}

}  // namespace
