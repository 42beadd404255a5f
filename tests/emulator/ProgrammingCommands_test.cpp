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

// Runs a command's handler directly on the model, with no frame or port between. The command must
// be a known one and the parameters must parse, since both results are dereferenced here.
CorbexReply Answer(PrinterModel& model, const std::string& command, const std::string& parameters) {
  const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
  EXPECT_NE(handler, nullptr) << command;
  return (*handler)(model, *emulator::CorbexParameters::Parse(parameters));
}

TEST(TaxRates, FreshModelOffersTheFirstFreeSlotAndMovesOnAsSlotsFill) {
  PrinterModel model;
  // Slots 0 to 3 come programmed in a fresh model, so 4 is the first free one.
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), 4);
  EXPECT_EQ(Answer(model, "DefineAliquota",
                   "CodAliquotaProgramavel=4 PercentualAliquota=17,00 AliquotaICMS = false")
                .code,
            "0");
  std::optional<emulator::TaxRate> rate = emulator::ProgrammedTaxRate(model, 4);
  ASSERT_TRUE(rate);
  // Rates are kept as whole hundredths of a percent: 17,00 becomes 1700.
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
  // Every command stores the same rate. That is accepted each time, so equal rates do not share a
  // slot, and the loop fills the table to its last one.
  for (int slot = 4; slot < emulator::kTaxRateSlots; ++slot) {
    ASSERT_EQ(Answer(model, "DefineAliquota", "PercentualAliquota=1,00").code, "0");
  }
  // With nothing free the register shows the number of slots, one more than the last valid index.
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), emulator::kTaxRateSlots);
  EXPECT_EQ(Answer(model, "DefineAliquota", "PercentualAliquota=1,00").code, "8001");
  EXPECT_EQ(
      Answer(model, "DefineAliquota", "CodAliquotaProgramavel=16 PercentualAliquota=1,00").code,
      "8001");
  // The percentage is no number, so the command fails with 8001 although the slot exists.
  EXPECT_EQ(Answer(model, "DefineAliquota", "CodAliquotaProgramavel=1 PercentualAliquota=abc").code,
            "8001");
}

TEST(PaymentMeans, KnownNameChangesItsFlagNewNameTakesAFreeCode) {
  PrinterModel model;
  // "CARTAO" matches the programmed "Cartao" whatever its case. The entry keeps its code 1 and its
  // spelling, and only the flag changes.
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
  // No code was given, so the new name went to 2, the first one free.
  EXPECT_EQ(emulator::PaymentMeansName(model, 2), "Ticket");
  EXPECT_EQ(
      Answer(model, "LeMeioPagamento", "CodMeioPagamentoProgram=2").data,
      R"(CodMeioPagamento=2 CodMeioPagamentoProgram=2 NomeMeioPagamento="Ticket" PermiteVinculado=Y)");
  // Not every new name takes a free code: this one is refused.
  EXPECT_EQ(Answer(model, "DefineMeioPagamento", R"(NomeMeioPagamento="dinheiro")").code, "8001");
}

TEST(NameTables, DefinitionsReachTheReadersAndDocuments) {
  PrinterModel model;
  // Description and kind are left out; the reader below shows what they become, an empty text and
  // Y.
  EXPECT_EQ(Answer(model, "DefineNaoFiscal", R"(CodNaoFiscal=3 NomeNaoFiscal="Taxa")").code, "0");
  EXPECT_EQ(Answer(model, "LeNaoFiscal", "CodNaoFiscal=3").data,
            R"(CodNaoFiscal=3 NomeNaoFiscal="Taxa" DescricaoNaoFiscal="" TipoNaoFiscal=Y)");
  EXPECT_EQ(Answer(model, "DefineGerencial", R"(CodGerencial=2 NomeGerencial="Caixa")").code, "0");
  // Opening the report by its new code shows that the documents use the same table, and leaves a
  // document in issue for the next check.
  EXPECT_EQ(Answer(model, "AbreGerencial", "CodGerencial=2").code, "0");
  EXPECT_EQ(model.Document(), DocumentType::ManagerialReport);
  // Tables stay as they are while a document is in issue.
  EXPECT_EQ(Answer(model, "DefineDepartamento", R"(CodDepartamento=1 NomeDepartamento="X")").code,
            "8011");
  // Ends the report directly in the model. The department command just refused with 8011 is then
  // accepted unchanged, so the open document was the only obstacle.
  model.CloseDocument("");
  EXPECT_EQ(Answer(model, "DefineDepartamento", R"(CodDepartamento=1 NomeDepartamento="X")").code,
            "0");
  EXPECT_EQ(model.Text("NomeDepartamento[1]"), "X");
  // The code is outside the department table. The gerencial definition after it has a valid code
  // but an empty name, and gets the same 8001.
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
  // One model serves all the cases, in order, so the checks after the loop see what the accepted
  // writes left and what the refused ones did not touch.
  PrinterModel model;
  for (Case c : {
           Case{"EscreveTexto", R"(NomeTexto="SimboloMoeda" ValorTexto="US$")", "0"},
           Case{"EscreveTexto", R"(NomeTexto="Marca" ValorTexto="X")", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="Arredondamento" ValorInteiro=2)", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="BaudRate" ValorInteiro=19200)", "0"},
           Case{"EscreveInteiro", R"(NomeInteiro="BaudRate" ValorInteiro=4800)", "8001"},
           Case{"EscreveInteiro", R"(NomeInteiro="COO" ValorInteiro=9)", "8001"},
       }) {
    SCOPED_TRACE(c.parameters);
    EXPECT_EQ(Answer(model, c.command, c.parameters).code, c.code);
  }
  EXPECT_EQ(model.Text("SimboloMoeda"), "US$");
  // 19200 was accepted before 4800 was refused, so this shows that a refused value leaves the
  // earlier one in place.
  EXPECT_EQ(model.Integer("BaudRate"), 19200);
  EXPECT_EQ(model.Integer("COO"), 0);
}

// Outside technical intervention a new entry may be defined, a programmed one neither changed nor
// deleted, nor the totalization mode changed (the header may); in intervention all, and the readers
// then show the change.
TEST(TechnicalIntervention, GuardsChangesAndDeletionsOfProgrammedEntries) {
  // One command with the reply it must get in each of the two states; both replies come from a
  // model that nothing else has changed.
  struct Case {
    const char* command;
    const char* parameters;
    const char* outside;  // reply code outside intervention
    const char* inside;   // reply code in intervention, on a fresh model
  };
  // Outside intervention each deletion gives 8070, even with a wrong key or an empty slot, so that
  // check comes before the others. Inside, a wrong key gives 8001, and an empty slot gives the
  // code of its own table: 8005 for rates, 8014 for payment means, 8031 for departments, 8018 for
  // gerencial reports and 8015 for the naoFiscal entries.
  const Case cases[] = {
      // new entries, and a programmed one defined again as it is
      {"DefineAliquota", "CodAliquotaProgramavel=9 PercentualAliquota=3,00", "0", "0"},
      {"DefineAliquota", "CodAliquotaProgramavel=0 PercentualAliquota=18,00", "0", "0"},
      {"DefineDepartamento", R"(CodDepartamento=4 NomeDepartamento="Padaria")", "0", "0"},
      {"DefineDepartamento", R"(CodDepartamento=0 NomeDepartamento="GERAL")", "0", "0"},
      {"DefineGerencial", R"(CodGerencial=5 NomeGerencial="Caixa")", "0", "0"},
      {"DefineNaoFiscal", R"(CodNaoFiscal=6 NomeNaoFiscal="Taxa")", "0", "0"},
      {"DefineMeioPagamento", R"(CodMeioPagamentoProgram=7 NomeMeioPagamento="Vale")", "0", "0"},
      {"EscreveInteiro", R"(NomeInteiro="Arredondamento" ValorInteiro=0)", "0", "0"},
      {"DefineDadosCabecalho", R"(Loja=1 ECF=1 TextoCabecalho="Outra loja")", "0", "0"},
      // changes
      {"EscreveInteiro", R"(NomeInteiro="Arredondamento" ValorInteiro=1)", "8070", "0"},
      {"DefineAliquota", "CodAliquotaProgramavel=0 PercentualAliquota=17,00", "8070", "0"},
      {"DefineAliquota",
       R"(CodAliquotaProgramavel=0 PercentualAliquota=18,00 DescricaoAliquota="X")", "8070", "0"},
      {"DefineDepartamento", R"(CodDepartamento=0 NomeDepartamento="Geral 2")", "8070", "0"},
      {"DefineGerencial", R"(CodGerencial=0 NomeGerencial="Outro")", "8070", "0"},
      {"DefineNaoFiscal", R"(CodNaoFiscal=0 NomeNaoFiscal="Suprimento" TipoNaoFiscal=No)", "8070",
       "0"},
      {"DefineMeioPagamento", R"(CodMeioPagamentoProgram=0 NomeMeioPagamento="Vale")", "8070", "0"},
      // deletions, with the key as programmed, a wrong key, an empty slot
      {"ExcluiAliquota", "CodAliquotaProgramavel=1 PercentualAliquota=12,00", "8070", "0"},
      {"ExcluiAliquota", "CodAliquotaProgramavel=1 PercentualAliquota=11,00", "8070", "8001"},
      {"ExcluiAliquota", "CodAliquotaProgramavel=9", "8070", "8005"},
      {"ExcluiMeioPagamento", R"(CodMeioPagamentoProgram=0 NomeMeioPagamento="CHEQUE")", "8070",
       "0"},
      {"ExcluiMeioPagamento", "CodMeioPagamentoProgram=9", "8070", "8014"},
      {"ExcluiDepartamento", R"(CodDepartamento=0 NomeDepartamento="GERAL")", "8070", "0"},
      {"ExcluiDepartamento", R"(CodDepartamento=0 NomeDepartamento="OUTRO")", "8070", "8001"},
      {"ExcluiDepartamento", "CodDepartamento=3", "8070", "8031"},
      {"ExcluiGerencial", R"(CodGerencial=0 NomeGerencial="RELATORIO GERAL")", "8070", "0"},
      {"ExcluiGerencial", "CodGerencial=3", "8070", "8018"},
      {"ExcluiNaoFiscal", R"(CodNaoFiscal=1 NomeNaoFiscal="Sangria")", "8070", "0"},
      {"ExcluiNaoFiscal", "CodNaoFiscal=9", "8070", "8015"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.parameters);
    // Two models, because a command that succeeds on one would change the entry the second call is
    // meant to find.
    PrinterModel outside;
    EXPECT_EQ(Answer(outside, c.command, c.parameters).code, c.outside);
    PrinterModel inside;
    inside.SetIndicator("IntervencaoTecnica", 1);
    EXPECT_EQ(Answer(inside, c.command, c.parameters).code, c.inside);
  }
}

TEST(TechnicalIntervention, ChangesAndDeletionsReachTheReaders) {
  PrinterModel model;
  // Without this the changes and deletions of programmed entries below would all be answered with
  // 8070.
  model.SetIndicator("IntervencaoTecnica", 1);
  // Slot 2 is already programmed, so this is a change. AliquotaICMS is left out, and the reader
  // then shows Y.
  ASSERT_EQ(Answer(model, "DefineAliquota",
                   R"(CodAliquotaProgramavel=2 PercentualAliquota=7,50 DescricaoAliquota="Sete")")
                .code,
            "0");
  EXPECT_EQ(
      Answer(model, "LeAliquota", "CodAliquotaProgramavel=2").data,
      R"(AliquotaICMS=Y CodAliquotaProgramavel=2 DescricaoAliquota="Sete" PercentualAliquota=7,50)");
  ASSERT_EQ(Answer(model, "ExcluiAliquota", "CodAliquotaProgramavel=2").code, "0");
  EXPECT_EQ(Answer(model, "LeAliquota", "CodAliquotaProgramavel=2").code, "8005");
  // Deleting slot 2 makes it the first free one, ahead of slot 4, the first free in a fresh model.
  EXPECT_EQ(model.Integer("AliquotaDisponivel"), 2);

  ASSERT_EQ(
      Answer(model, "DefineNaoFiscal",
             R"(CodNaoFiscal=0 NomeNaoFiscal="Retirada" DescricaoNaoFiscal="D" TipoNaoFiscal=No)")
          .code,
      "0");
  // The kind was given as No and comes back as N, so the long form is accepted on input while the
  // reader gives the single letter.
  EXPECT_EQ(Answer(model, "LeNaoFiscal", "CodNaoFiscal=0").data,
            R"(CodNaoFiscal=0 NomeNaoFiscal="Retirada" DescricaoNaoFiscal="D" TipoNaoFiscal=N)");
  ASSERT_EQ(Answer(model, "ExcluiMeioPagamento", "CodMeioPagamentoProgram=1").code, "0");
  // A deleted entry reads like a slot that was never programmed, with the code of its own table:
  // 8014 here, 8018 for the report below.
  EXPECT_EQ(Answer(model, "LeMeioPagamento", "CodMeioPagamentoProgram=1").code, "8014");
  ASSERT_EQ(Answer(model, "ExcluiGerencial", "CodGerencial=0").code, "0");
  EXPECT_EQ(Answer(model, "LeGerencial", "CodGerencial=0").code, "8018");
}

// Entering summer time moves the clock an hour on (across midnight too), leaving an hour back;
// asking for the state the printer is in moves nothing.
TEST(DaylightSaving, EntersAndLeavesMovingTheClock) {
  PrinterModel model;
  // Half an hour before midnight on the last day of a month, so an hour more has to change the day
  // and the month too.
  model.SetClock({{31, 3, 2024}, {23, 30, 0}});
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "EntradaHV=1").code, "0");
  EXPECT_EQ(model.Indicator("HorarioVerao"), 1);
  EXPECT_EQ(model.Now(), (emulator::DateTime{{1, 4, 2024}, {0, 30, 0}}));
  // The request is accepted with 0 although the printer is already in summer time; a second hour
  // would have made it 01:30.
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "EntradaHV=1").code, "0");
  EXPECT_EQ(model.Now(), (emulator::DateTime{{1, 4, 2024}, {0, 30, 0}}));
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "EntradaHV=0").code, "0");
  EXPECT_EQ(model.Indicator("HorarioVerao"), 0);
  // The hour back crosses midnight the other way, from 1 April 00:30 to 31 March 23:30, exactly
  // where the clock began.
  EXPECT_EQ(model.Now(), (emulator::DateTime{{31, 3, 2024}, {23, 30, 0}}));
  // EntradaHV has no default: without it the printer cannot tell entering from leaving, and
  // refuses.
  EXPECT_EQ(Answer(model, "AcertaHorarioVerao", "").code, "8001");
}

}  // namespace
