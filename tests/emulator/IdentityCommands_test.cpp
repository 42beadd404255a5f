// The header, owner, sealing and clock commands of the Corbex model: what they store, what the
// readers then give back, and what the printer refuses.
#include <gtest/gtest.h>

#include <string>

#include "emulator/CorbexCommands.h"
#include "support/CorbexModelTest.h"

namespace emulator {
namespace {

using IdentityCommandsTest = testing_support::CorbexModelTest;

TEST_F(IdentityCommandsTest, HeaderIsStoredAsReceivedAndReadBackAsStored) {
  // The literal is broken after some escapes because \x takes every hexadecimal digit that
  // follows: without the break, the E, 1 and A would become part of the escape.
  const std::string header =
      "LOJA \x1B!\x20X\x1B!\x01\nRUA \x1B"
      "E1A\x1B"
      "E0\r\nFIM";
  // The text ends in the four characters \x22, which are stored as one quote. The reading
  // therefore shows two quotes at the end: the stored one and the closing one.
  Do("DefineDadosCabecalho", "Loja=12 ECF=3 TextoCabecalho=\"" + header + "\\x22\"");
  EXPECT_EQ(Run("LeTexto", "NomeTexto=\"Cliche\"").data, "ValorTexto=\"" + header + "\"\"");
  EXPECT_EQ(model.Integer("Loja"), 12);
  EXPECT_EQ(model.Integer("ECF"), 3);
  EXPECT_EQ(Run("DefineDadosCabecalho", "Loja=1 TextoCabecalho=\"A\"").code, "8001");
  EXPECT_EQ(Run("DefineDadosCabecalho", "Loja=1 ECF=1").code, "8001");
}

TEST_F(IdentityCommandsTest, OwnerAndSealingOnlyInTechnicalIntervention) {
  const std::string owner =
      R"(CNPJ="11.222.333/0001-81" InscricaoEstadual="ISENTO" Senha=123 InscricaoMunicipal="77")";
  const std::string sealing =
      R"(NumSerie="MFD01" CNPJ="11.222.333/0001-81" InscricaoEstadual="ISENTO" Senha=9)";
  // Blanked first so that the check after the two refusals can tell that neither stored its CNPJ.
  model.SetText("CNPJ", "");
  EXPECT_EQ(Run("DefineProprietario", owner).code, "8070");
  EXPECT_EQ(Run("IniciaFitaDetalhe", sealing).code, "8070");
  EXPECT_EQ(model.Text("CNPJ"), "");
  EXPECT_EQ(model.Integer("ContadorProprietarios"), 1);

  model.SetIndicator("IntervencaoTecnica", 1);
  // Goes through with the same parameters refused above, and moves the owner counter from 1 to 2.
  Do("DefineProprietario", owner);
  EXPECT_EQ(Run("LeTexto", "NomeTexto=\"CNPJ\"").data, R"(ValorTexto="11.222.333/0001-81")");
  EXPECT_EQ(model.Text("IE"), "ISENTO");
  EXPECT_EQ(model.Text("IM"), "77");
  EXPECT_EQ(model.Integer("ContadorProprietarios"), 2);
  Do("IniciaFitaDetalhe", sealing);
  EXPECT_EQ(model.Text("NumeroSerieMFD"), "MFD01");
  EXPECT_EQ(model.Text("IM"), "77");  // not given: kept
  // Senha is missing, and that is refused even during an intervention.
  EXPECT_EQ(Run("DefineProprietario", R"(CNPJ="1" InscricaoEstadual="2")").code, "8001");
}

TEST_F(IdentityCommandsTest, ClockIsSetButNeverBeforeTheLastDocument) {
  model.SetClock({{5, 3, 2024}, {10, 0, 0}});
  // Opening and cancelling a receipt leaves a last document at 10:00:00 on 5 March, the limit for
  // the settings below.
  Do("AbreCupomNaoFiscal");
  Do("CancelaCupom");
  EXPECT_EQ(Run("ProgramaRelogio", "Data=#05/03/24# Hora=#09:59:59#").code, "8071");
  // The hour is later than the document's but the day is earlier, so date and time must be
  // compared as one moment.
  EXPECT_EQ(Run("ProgramaRelogio", "Data=#04/03/24# Hora=#11:00:00#").code, "8071");
  Do("ProgramaRelogio", "Data=#05/03/24# Hora=#10:30:00#");
  // The two-digit year 24 is taken as 2024.
  EXPECT_EQ(model.Now(), (DateTime{{5, 3, 2024}, {10, 30, 0}}));
  EXPECT_EQ(Run("ProgramaRelogio", "Data=#05/03/24#").code, "8001");
}

TEST_F(IdentityCommandsTest, DetailTapeReadingPrintsOnPaperWhenSentToThePrinter) {
  // Covers a reading with no Destino, one by COO range and one by dates; all three must go to
  // paper.
  for (const char* parameters : {"COOInicial=0", R"(Destino="i" COOInicial=1 COOFinal=2)",
                                 R"(Destino="i" DataInicial=#01/03/24# DataFinal=#05/03/24#)"}) {
    SCOPED_TRACE(parameters);
    // Read again on each pass, because every reading takes a COO of its own.
    std::int64_t coo = model.Count("COO");
    Do("EmiteLeituraFitaDetalhe", parameters);
    ASSERT_FALSE(model.reports.empty());
    EXPECT_FALSE(model.reports.back().toSerialLine);
    EXPECT_EQ(model.Count("COO"), coo + 1);
  }
}

}  // namespace
}  // namespace emulator
