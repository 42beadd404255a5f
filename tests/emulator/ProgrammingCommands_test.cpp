// The programming commands of the Corbex model: each changes the printer tables that the sales,
// payments, documents and readers then use, and refuses what a printer refuses.
#include "emulator/ProgrammingCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/ReaderRegisters.h"

namespace {

using emulator::CorbexReply;
using emulator::DocumentType;
using emulator::PrinterModel;

CorbexReply Answer(PrinterModel& model, const std::string& command, const std::string& parameters) {
  const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
  EXPECT_NE(handler, nullptr) << command;
  return (*handler)(model, *emulator::CorbexParameters::Parse(parameters));
}

TEST(TaxRates, FreshModelOffersTheFirstFreeSlotAndMovesOnAsSlotsFill) {
  PrinterModel model;
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), 4);
  EXPECT_EQ(Answer(model, "DefineAliquota",
                   "CodAliquotaProgramavel=4 PercentualAliquota=17,00 AliquotaICMS = false")
                .code,
            "0");
  std::optional<emulator::TaxRate> rate = emulator::ProgrammedTaxRate(model, 4);
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->hundredths, 1700);
  EXPECT_FALSE(rate->icms);
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), 5);
  // Without a slot the next free one takes it; the manager's Yes/No form of the kind.
  EXPECT_EQ(Answer(model, "DefineAliquota", "PercentualAliquota=2,50 AliquotaICMS=Yes").code, "0");
  EXPECT_TRUE(emulator::ProgrammedTaxRate(model, 5)->icms);
  // A sale at the new rate now finds it.
  EXPECT_EQ(Answer(model, "AbreCupomFiscal", "").code, "0");
  EXPECT_EQ(
      Answer(model, "VendeItem",
             R"(CodAliquota=5 CodProduto="1" NomeProduto="A" PrecoUnitario=1,00 Quantidade=1)")
          .code,
      "0");
}

TEST(TaxRates, FullTableAndBadValuesAreRefused) {
  PrinterModel model;
  for (int slot = 4; slot < emulator::kTaxRateSlots; ++slot) {
    ASSERT_EQ(Answer(model, "DefineAliquota", "PercentualAliquota=1,00").code, "0");
  }
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), emulator::kTaxRateSlots);
  EXPECT_EQ(Answer(model, "DefineAliquota", "PercentualAliquota=1,00").code, "8001");
  EXPECT_EQ(
      Answer(model, "DefineAliquota", "CodAliquotaProgramavel=16 PercentualAliquota=1,00").code,
      "8001");
  EXPECT_EQ(Answer(model, "DefineAliquota", "CodAliquotaProgramavel=1 PercentualAliquota=abc").code,
            "8001");
}

TEST(PaymentMeans, KnownNameChangesItsFlagNewNameTakesAFreeCode) {
  PrinterModel model;
  EXPECT_EQ(
      Answer(model, "DefineMeioPagamento", R"(NomeMeioPagamento="CARTAO" PermiteVinculado=false)")
          .code,
      "0");
  EXPECT_EQ(emulator::PaymentMeansName(model, 1), "Cartao");
  EXPECT_EQ(model.Indicator("PermiteVinculado[1]"), 0);
  EXPECT_EQ(
      Answer(model, "DefineMeioPagamento", R"(NomeMeioPagamento="Ticket" PermiteVinculado=true)")
          .code,
      "0");
  EXPECT_EQ(emulator::PaymentMeansName(model, 2), "Ticket");
  EXPECT_EQ(
      Answer(model, "LeMeioPagamento", "CodMeioPagamentoProgram=2").data,
      R"(CodMeioPagamento=2 CodMeioPagamentoProgram=2 NomeMeioPagamento="Ticket" PermiteVinculado=Y)");
  EXPECT_EQ(Answer(model, "DefineMeioPagamento", R"(NomeMeioPagamento="dinheiro")").code, "8001");
}

TEST(NameTables, DefinitionsReachTheReadersAndDocuments) {
  PrinterModel model;
  EXPECT_EQ(Answer(model, "DefineNaoFiscal", R"(CodNaoFiscal=3 NomeNaoFiscal="Taxa")").code, "0");
  EXPECT_EQ(Answer(model, "LeNaoFiscal", "CodNaoFiscal=3").data,
            R"(CodNaoFiscal=3 NomeNaoFiscal="Taxa")");
  EXPECT_EQ(Answer(model, "DefineGerencial", R"(CodGerencial=2 NomeGerencial="Caixa")").code, "0");
  EXPECT_EQ(Answer(model, "AbreGerencial", "CodGerencial=2").code, "0");
  EXPECT_EQ(model.Document(), DocumentType::ManagerialReport);
  // Tables stay as they are while a document is in issue.
  EXPECT_EQ(Answer(model, "DefineDepartamento", R"(CodDepartamento=1 NomeDepartamento="X")").code,
            "8011");
  model.CloseDocument("");
  EXPECT_EQ(Answer(model, "DefineDepartamento", R"(CodDepartamento=1 NomeDepartamento="X")").code,
            "0");
  EXPECT_EQ(model.Text("NomeDepartamento[1]"), "X");
  EXPECT_EQ(Answer(model, "DefineDepartamento", R"(CodDepartamento=20 NomeDepartamento="Y")").code,
            "8001");
  EXPECT_EQ(Answer(model, "DefineGerencial", R"(CodGerencial=1 NomeGerencial="")").code, "8001");
}

TEST(Registers, WritableRegistersTakeOnlyTheirValues) {
  struct Case {
    const char* command;
    const char* parameters;
    const char* code;
  };
  PrinterModel model;
  for (Case c : {
           Case{"EscreveTexto", R"(NomeTexto="SimboloMoeda" ValorTexto="US$")", "0"},
           Case{"EscreveTexto", R"(NomeTexto="Marca" ValorTexto="X")", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="Arredondamento" ValorInteiro=1)", "0"},
           Case{"EscreveInteiro", R"(NomeInteiro="Arredondamento" ValorInteiro=2)", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="BaudRate" ValorInteiro=19200)", "0"},
           Case{"EscreveInteiro", R"(NomeInteiro="BaudRate" ValorInteiro=4800)", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="COO" ValorInteiro=9)", "8001"},
       }) {
    SCOPED_TRACE(c.parameters);
    EXPECT_EQ(Answer(model, c.command, c.parameters).code, c.code);
  }
  EXPECT_EQ(model.Text("SimboloMoeda"), "US$");
  EXPECT_EQ(model.Integer("Arredondamento"), 1);
  EXPECT_EQ(model.Integer("BaudRate"), 19200);
  EXPECT_EQ(model.Integer("COO"), 0);
}

TEST(DaylightSaving, EntersAndLeaves) {
  PrinterModel model;
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "EntradaHV=1").code, "0");
  EXPECT_EQ(model.Indicator("HorarioVerao"), 1);
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "EntradaHV=0").code, "0");
  EXPECT_EQ(model.Indicator("HorarioVerao"), 0);
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "").code, "8001");
}

}  // namespace
