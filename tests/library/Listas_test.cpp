// The table readers through the real libsarvo.so, the emulated printer on a pseudo-terminal: the
// records each builds from the printer's tables, the empty slots it accepts, the failures that end
// it, its fixed length (nothing written past it) and RETORNO.TXT, and the other families.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/ReaderRegisters.h"
#include "sarvo.h"
#include "support/CommaFields.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Fault;
using emulator::MoneyFromCents;
using emulator::PrinterModel;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::SizeIs;
using testing::StartsWith;
using testing_support::GuardedBuffer;
using testing_support::SplitAtCommas;

using Leitor = int32_t(char*);

// Pads on the left, so Zeros("500", 14) is eleven zeros and "500", and an empty string gives n
// zeros. The digits must not be longer than n: the subtraction is unsigned and would wrap to a
// huge count.
std::string Zeros(std::string digitos, std::size_t n) {
  return std::string(n - digitos.size(), '0') + digitos;
}
// The counterpart of Zeros for names, padding on the right: "Sangria" in 19 gets twelve spaces.
// The text must fit in n here too, for the same unsigned subtraction.
std::string Espacos(std::string texto, std::size_t n) {
  return texto + std::string(n - texto.size(), ' ');
}

// Fixture for the printers of the default emulator role. Each test calls Load first, then sets up
// the printer through Model or AddFault, then reads through Le and looks at the value, UltimoErro
// and Sent.
class ListasTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  // Calls a reader with a guarded buffer of the given width and checks what a reader always
  // does: nothing written past the value, RETORNO.TXT holding it.
  int32_t Le(const char* exporta, std::size_t largura, std::string& valor) {
    // The buffer gets exactly the width the caller names, so passing the reader's own SARVO_MAX
    // constant also tests that the constant is large enough.
    GuardedBuffer buffer(largura);
    int32_t resultado = Export<Leitor>(exporta)(buffer.data());
    valor = buffer.Value();
    EXPECT_TRUE(buffer.Untouched()) << exporta;
    // This holds for failed reads as well: RETORNO.TXT then has the partial or empty value
    // followed by the line end.
    EXPECT_EQ(Retorno(), valor + "\r\n") << exporta;
    return resultado;
  }

  // Tax rates only in slot 0 (17 % ICMS) and slot 3 (5 % ISS).
  void DuasAliquotas() {
    // The slots are cleared first because the emulator starts with rates already programmed, such
    // as the 1800 and 1200 that a later test reads. Rates are in hundredths of a percent, so 1700
    // is 17 %.
    Model([](PrinterModel& m) {
      for (int slot = 0; slot < emulator::kTaxRateSlots; ++slot) emulator::ClearTaxRate(m, slot);
      emulator::ProgramTaxRate(m, 0, 1700, true);
      emulator::ProgramTaxRate(m, 3, 500, false);
    });
  }
};

// --- Tax rates --------------------------------------------------------------------------------

TEST_F(ListasTest, TaxRateListsFilterByKindAndAcceptEmptySlots) {
  struct Case {
    const char* exporta;
    std::size_t largura;
    std::string esperado;
  };
  // The unfiltered list writes "0000" for an empty slot, so a rate's position tells its slot. The
  // filtered lists leave out what does not match, which is why the index lists exist: the 5 % rate
  // stands first in its list, but its index is "03".
  const Case cases[] = {
      {"Sarvo_RetornoAliquotas", SARVO_MAX_ALIQUOTAS,
       "1700,0000,0000,0500,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000"},
      {"Sarvo_VerificaAliquotasIss", SARVO_MAX_ALIQUOTAS, "0500"},
      {"Sarvo_VerificaIndiceAliquotasIss", SARVO_MAX_INDICE_ALIQUOTAS, "03"},
      {"Sarvo_VerificaAliquotasICMS", SARVO_MAX_ALIQUOTAS, "1700"},
      {"Sarvo_VerificaIndiceAliquotasICMS", SARVO_MAX_INDICE_ALIQUOTAS, "00"},
  };
  Load();
  DuasAliquotas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    std::string valor;
    EXPECT_EQ(Le(c.exporta, c.largura, valor), 1);
    EXPECT_EQ(valor, c.esperado);
    // The empty slots' 8005 refusals are cleared.
    EXPECT_EQ(UltimoErro().codigo, 0);
    EXPECT_EQ(UltimoErro().mensagem, "");
    // Sent also empties the record of commands, otherwise the count of 16 would fail from the
    // second case on. The filtered lists ask for all sixteen slots too, as the kind of a rate is
    // known only after reading it.
    const std::vector<std::string> enviados = Sent();
    ASSERT_THAT(enviados, SizeIs(16));
    EXPECT_EQ(enviados[0], "LeAliquota;CodAliquotaProgramavel=0");
    EXPECT_EQ(enviados[15], "LeAliquota;CodAliquotaProgramavel=15");
  }
}

TEST_F(ListasTest, TaxRateListKeepsWhatWasReadBeforeAnotherFailure) {
  Load();
  // The number counts commands of that name from this call on, so the third LeAliquota is refused.
  printer.AddFault("LeAliquota", 3, Fault::Error("8003"));
  std::string valor;
  EXPECT_EQ(Le("Sarvo_RetornoAliquotas", SARVO_MAX_ALIQUOTAS, valor), 0);
  // Unlike the payment means, this list is not emptied by a failure: slots 0 and 1 stay in the
  // value, although the reader returns 0. Nothing is asked after the refused slot.
  EXPECT_EQ(valor, "1800,1200");
  EXPECT_EQ(UltimoErro().codigo, 8003);
  EXPECT_THAT(Sent(), SizeIs(3));
}

TEST_F(ListasTest, AllSixteenSlotsFullGiveTheLongestIndexList) {
  Load();
  Model([](PrinterModel& m) {
    for (int slot = 0; slot < emulator::kTaxRateSlots; ++slot) {
      // The rates run from 100 to 1600, all of the ICMS kind and none of them zero, so each slot
      // counts as programmed.
      emulator::ProgramTaxRate(m, slot, 100 * (slot + 1), true);
    }
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaIndiceAliquotasICMS", SARVO_MAX_INDICE_ALIQUOTAS, valor), 1);
  // Sixteen two-digit indices and 15 commas: 32 + 15 = 47.
  EXPECT_EQ(valor.size(), 47u);
  EXPECT_THAT(valor, StartsWith("00,01,02,"));
  EXPECT_THAT(valor, EndsWith(",15"));
  // With no ISS rate at all the list is empty, and that is a success and not an error.
  EXPECT_EQ(Le("Sarvo_VerificaAliquotasIss", SARVO_MAX_ALIQUOTAS, valor), 1);
  EXPECT_EQ(valor, "");
}

// --- Payment means ----------------------------------------------------------------------------

TEST_F(ListasTest, PaymentMeansWithOnlyCashGivesOneRecordEmptyOnesAndPadding) {
  Load();
  Model([](PrinterModel& m) {
    // An empty name clears the slot. Codes 0 and 1 hold "Cheque" and "Cartao" when the emulator
    // starts, and they would otherwise give records of their own.
    emulator::ProgramPaymentMeans(m, 0, "", false);
    emulator::ProgramPaymentMeans(m, 1, "", false);
    m.SetMoney("TotalDiaDinheiro", MoneyFromCents(12345));
    m.SetMoney("TotalDocDinheiro", MoneyFromCents(500));
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaFormasPagamentoMFD", SARVO_MAX_FORMAS_PAGAMENTO_MFD, valor), 1);
  // A record is 16 + 14 + 14 + 1 = 45 characters. Twenty of them and 19 commas make 919, with no
  // comma after the last.
  EXPECT_EQ(valor.size(), 919u);
  EXPECT_THAT(valor, testing::Not(EndsWith(",")));
  const std::vector<std::string> registros = SplitAtCommas(valor);
  // Each record ends with its linked-receipt digit and ",", so splitting gives the flag apart.
  EXPECT_EQ(registros[0], Espacos("Dinheiro", 16) + Zeros("12345", 14) + Zeros("500", 14) + "0");
  // A blank name, two amounts of 14 zeros and the flag "0". A slot without a payment means and a
  // padding record look the same, so the loop can compare them all with this one text.
  const std::string vazio = std::string(16, ' ') + std::string(29, '0');
  for (std::size_t k = 1; k < registros.size(); ++k) EXPECT_EQ(registros[k], vazio) << k;
  EXPECT_THAT(registros, SizeIs(20));
  EXPECT_EQ(UltimoErro().codigo, 0);

  const std::vector<std::string> enviados = Sent();
  // Cash is read under code -2, ahead of the programmable codes that start at 0.
  EXPECT_EQ(enviados[0], "LeMeioPagamento;CodMeioPagamentoProgram=-2");
  EXPECT_EQ(enviados[1], "LeMoeda;NomeDadoMonetario=\"TotalDiaDinheiro\"");
  EXPECT_EQ(enviados[2], "LeMoeda;NomeDadoMonetario=\"TotalDocDinheiro\"");
  EXPECT_EQ(enviados[3], "LeMeioPagamento;CodMeioPagamentoProgram=0");
  // Index 17 is the three commands for cash plus code 14. It works out only if an empty slot costs
  // a single command, with no reading of its amounts.
  EXPECT_EQ(enviados[17], "LeMeioPagamento;CodMeioPagamentoProgram=14");
}

TEST_F(ListasTest, PaymentMeansLongLayoutCarriesAmountsAndTheLinkedReceiptFlag) {
  Load();
  Model([](PrinterModel& m) {
    // Day total and document total are set on different means, code 0 and code 1, so that mixing
    // up the two amount columns would show.
    m.SetMoney("TotalDiaMeioPagamento[0]", MoneyFromCents(2000));
    m.SetMoney("TotalDocMeioPagamento[1]", MoneyFromCents(75));
    emulator::ProgramPaymentMeans(m, 5, "Vale", false);
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaFormasPagamento", SARVO_MAX_FORMAS_PAGAMENTO, valor), 1);
  // The amounts are 20 digits wide here, so a record is 16 + 20 + 20 + 1 = 57 characters: 52 × 57
  // + 51 commas = 3015.
  EXPECT_EQ(valor.size(), 3015u);
  const std::vector<std::string> registros = SplitAtCommas(valor);
  ASSERT_THAT(registros, SizeIs(52));
  // Cash takes record 0, so a programmable code lands one place further on: code 0 is record 1 and
  // code 5 is record 6.
  EXPECT_EQ(registros[1], Espacos("Cheque", 16) + Zeros("2000", 20) + Zeros("", 20) + "1");
  EXPECT_EQ(registros[2], Espacos("Cartao", 16) + Zeros("", 20) + Zeros("75", 20) + "1");
  EXPECT_EQ(registros[6], Espacos("Vale", 16) + std::string(40, '0') + "0");  // code 5
  EXPECT_EQ(registros[7], std::string(16, ' ') + std::string(41, '0'));
  EXPECT_EQ(registros[51], std::string(16, ' ') + std::string(41, '0'));
}

TEST_F(ListasTest, PaymentMeansFailureOtherThanEmptySlotLeavesNothing) {
  Load();
  // Cash uses the first two LeMoeda, so the third is the day total of code 0. The failure comes
  // when one record is already complete, and the test shows that this record is dropped as well.
  printer.AddFault("LeMoeda", 3, Fault::Error("8003"));
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaFormasPagamentoMFD", SARVO_MAX_FORMAS_PAGAMENTO_MFD, valor), 0);
  EXPECT_EQ(valor, "");
  EXPECT_EQ(UltimoErro().codigo, 8003);
}

// --- Departments, managerial reports ----------------------------------------------------------

TEST_F(ListasTest, DepartmentsGiveValueQuantityAndNameForTwentySlots) {
  Load();
  Model([](PrinterModel& m) {
    m.SetMoney("TotalDiaValorVendasDepartamento[0]", MoneyFromCents(1050));
    // The printer keeps quantities with four decimals and the list shows two: 15000 stands for
    // 1.5000 and comes out as "150" after the zeros.
    m.SetMoney("TotalDiaQuantidadeVendasDepartamento[0]", 15000);  // 1,5000
    emulator::ProgramDepartment(m, 19, "BEBIDAS E FRIOS");         // cut to 10
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaDepartamentos", SARVO_MAX_DEPARTAMENTOS, valor), 1);
  // Value 20, quantity 20 and name 10 make records of 50 characters: 20 × 50 + 19 commas = 1019.
  EXPECT_EQ(valor.size(), 1019u);
  const std::vector<std::string> registros = SplitAtCommas(valor);
  ASSERT_THAT(registros, SizeIs(20));
  EXPECT_EQ(registros[0], Zeros("1050", 20) + Zeros("150", 20) + Espacos("GERAL", 10));
  EXPECT_EQ(registros[1], std::string(40, '0') + std::string(10, ' '));
  // The first ten characters of the name end in the space after "E", so the cut name happens to
  // fill its field with no padding.
  EXPECT_EQ(registros[19], std::string(40, '0') + "BEBIDAS E ");
  EXPECT_EQ(UltimoErro().codigo, 0);
  EXPECT_EQ(Sent()[0], "LeDepartamento;CodDepartamento=0");

  // Department 0 is read before the second LeDepartamento fails, yet the value ends up empty: this
  // list is all or nothing.
  printer.AddFault("LeDepartamento", 2, Fault::Error("8003"));
  EXPECT_EQ(Le("Sarvo_VerificaDepartamentos", SARVO_MAX_DEPARTAMENTOS, valor), 0);
  EXPECT_EQ(valor, "");
  EXPECT_EQ(UltimoErro().codigo, 8003);
}

TEST_F(ListasTest, ManagerialReportsCountOpeningsAndEndWithPaddingRecords) {
  Load();
  Model([](PrinterModel& m) {
    // Slot 19 is the last that is read, so its record sits directly before the padding, and a list
    // that stops one slot early would lose it.
    emulator::DefineManagerialReport(m, 19, "FECHAMENTO CAIXA");
    m.SetInteger("CER[19]", 7);
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaRelatorioGerencialMFD", SARVO_MAX_RELATORIOS_GERENCIAIS, valor), 1);
  // Four digits of count and 17 characters of name make 21: 30 × 21 + 29 commas = 659.
  EXPECT_EQ(valor.size(), 659u);
  EXPECT_THAT(valor, testing::Not(EndsWith(",")));
  const std::vector<std::string> registros = SplitAtCommas(valor);
  ASSERT_THAT(registros, SizeIs(30));
  EXPECT_EQ(registros[0], "0000" + Espacos("RELATORIO GERAL", 17));
  EXPECT_EQ(registros[1], "0000" + std::string(17, ' '));
  EXPECT_EQ(registros[19], "0007" + Espacos("FECHAMENTO CAIXA", 17));
  // Records 20 to 29 are padding and have the same form as an undefined report, such as record 1:
  // a zero count and a blank name.
  EXPECT_EQ(registros[20], "0000" + std::string(17, ' '));
  EXPECT_EQ(UltimoErro().codigo, 0);

  // LeInteiro reads the opening count of a report. Refusing the first one makes the whole list
  // fail, even though the name could be read.
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  EXPECT_EQ(Le("Sarvo_VerificaRelatorioGerencialMFD", SARVO_MAX_RELATORIOS_GERENCIAIS, valor), 0);
  EXPECT_EQ(valor, "");
  EXPECT_EQ(UltimoErro().codigo, 8003);
}

// --- Non-fiscal totalizers --------------------------------------------------------------------

TEST_F(ListasTest, NonFiscalCountersKeepWhatWasReadBeforeAFailure) {
  Load();
  Model([](PrinterModel& m) {
    // The first and the last of the nine counters are set, so the value shows both ends of the
    // list. 12345 comes out as "2345" because the field has four digits.
    m.SetInteger("CON[0]", 3);
    m.SetInteger("CON[8]", 12345);  // a longer count keeps its last digits
  });
  for (const char* exporta :
       {"Sarvo_ContadoresTotalizadoresNaoFiscais", "Sarvo_ContadoresTotalizadoresNaoFiscaisMFD"}) {
    SCOPED_TRACE(exporta);
    std::string valor;
    EXPECT_EQ(Le(exporta, SARVO_MAX_CONTADORES_NAO_FISCAIS, valor), 1);
    EXPECT_EQ(valor, "0003,0000,0000,0000,0000,0000,0000,0000,2345");
    EXPECT_EQ(Sent()[8], "LeInteiro;NomeInteiro=\"CON[8]\"");
  }
  printer.AddFault("LeInteiro", 3, Fault::Error("8003"));
  std::string valor;
  EXPECT_EQ(Le("Sarvo_ContadoresTotalizadoresNaoFiscais", SARVO_MAX_CONTADORES_NAO_FISCAIS, valor),
            0);
  // The two counters read before the refused third stay in the value, as in the tax rate list,
  // while the result is 0 and the error remains set.
  EXPECT_EQ(valor, "0003,0000");
  EXPECT_EQ(UltimoErro().codigo, 8003);
}

TEST_F(ListasTest, NonFiscalNamesSwallowEveryFailure) {
  Load();
  // Code 14 lies outside the nine names of the shorter list and is the last of the fifteen in the
  // MFD one, so "TROCO" can appear only in the second reading.
  Model([](PrinterModel& m) { emulator::DefineNonFiscalTotalizer(m, 14, "TROCO"); });
  printer.AddFault("LeNaoFiscal", 2, Fault::Error("8003"));  // "Sangria" not read
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaTotalizadoresNaoFiscais", SARVO_MAX_TOTALIZADORES_NAO_FISCAIS, valor),
            1);
  // Nine names of 19 characters and 8 commas: 171 + 8 = 179.
  EXPECT_EQ(valor.size(), 179u);
  std::vector<std::string> nomes = SplitAtCommas(valor);
  ASSERT_THAT(nomes, SizeIs(9));
  EXPECT_EQ(nomes[0], Espacos("Suprimento", 19));
  // The refused name turns into 19 spaces and keeps its place, so the names after it do not move
  // up. The result is still 1 and the error is cleared.
  EXPECT_EQ(nomes[1], std::string(19, ' '));
  EXPECT_EQ(UltimoErro().codigo, 0);
  EXPECT_EQ(Sent()[0], "LeNaoFiscal;CodNaoFiscal=0");

  EXPECT_EQ(Le("Sarvo_VerificaTotalizadoresNaoFiscaisMFD", SARVO_MAX_TOTALIZADORES_NAO_FISCAIS_MFD,
               valor),
            1);
  // Fifteen names and 14 commas: 285 + 14 = 299.
  EXPECT_EQ(valor.size(), 299u);
  nomes = SplitAtCommas(valor);
  ASSERT_THAT(nomes, SizeIs(15));
  // The fault was used up by the first reading, so this time the name arrives.
  EXPECT_EQ(nomes[1], Espacos("Sangria", 19));
  EXPECT_EQ(nomes[14], Espacos("TROCO", 19));
}

TEST_F(ListasTest, NonFiscalNamesWithThePrinterUnreachableAreNineBlankNames) {
  Load();
  // The port's device is gone: a plain file cannot be opened as a serial port.
  std::filesystem::remove(host.Devices() + "/COM1");
  // The file keeps the name COM1 in place, so opening the port fails because of what is there and
  // not because the path is missing.
  host.Write("dev/COM1", "");
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaTotalizadoresNaoFiscais", SARVO_MAX_TOTALIZADORES_NAO_FISCAIS, valor),
            1);
  // Commas replace the spaces at 19, 39 and so on up to 159, one after each of the first eight
  // names.
  EXPECT_EQ(valor, std::string(179, ' ')
                       .replace(19, 1, ",")
                       .replace(39, 1, ",")
                       .replace(59, 1, ",")
                       .replace(79, 1, ",")
                       .replace(99, 1, ",")
                       .replace(119, 1, ",")
                       .replace(139, 1, ",")
                       .replace(159, 1, ","));
  EXPECT_EQ(UltimoErro().codigo, 0);
  // Shows that the blanks really come from a failed connection: had a frame reached the emulator,
  // the names would have been read.
  EXPECT_THAT(printer.ReceivedFrames(), testing::IsEmpty());
}

TEST_F(ListasTest, NonFiscalReceiptsGiveTenRecordsAndTheirPadding) {
  Load();
  Model([](PrinterModel& m) {
    // Totalizer 1 gets both an amount and a count, while totalizer 0 is defined but unused. Record
    // 0 therefore has a name with zeros, which sets it apart from an undefined one.
    m.SetMoney("TotalDiaNaoFiscal[1]", MoneyFromCents(2500));
    m.SetInteger("CON[1]", 2);
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaRecebimentoNaoFiscal", SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS, valor), 1);
  // Count 4, amount 20 and name 19 make 43 characters: 50 × 43 + 49 commas = 2199.
  EXPECT_EQ(valor.size(), 2199u);
  std::vector<std::string> registros = SplitAtCommas(valor);
  ASSERT_THAT(registros, SizeIs(50));
  EXPECT_EQ(registros[0], "0000" + std::string(20, '0') + Espacos("Suprimento", 19));
  EXPECT_EQ(registros[1], "0002" + Zeros("2500", 20) + Espacos("Sangria", 19));
  const std::string vazio = std::string(24, '0') + std::string(19, ' ');
  for (std::size_t k = 2; k < registros.size(); ++k) EXPECT_EQ(registros[k], vazio) << k;
  EXPECT_EQ(UltimoErro().codigo, 0);  // the 8015 of the totalizers not defined is cleared

  EXPECT_EQ(
      Le("Sarvo_VerificaRecebimentoNaoFiscalMFD", SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS_MFD, valor),
      1);
  // The MFD layout puts the name first, shortens the amount to 14 digits and has no count: 30 × 33
  // + 29 commas = 1019.
  EXPECT_EQ(valor.size(), 1019u);
  registros = SplitAtCommas(valor);
  ASSERT_THAT(registros, SizeIs(30));
  EXPECT_EQ(registros[1], Espacos("Sangria", 19) + Zeros("2500", 14));
  EXPECT_EQ(registros[29], std::string(19, ' ') + std::string(14, '0'));
}

// --- Last reduction ---------------------------------------------------------------------------

TEST_F(ListasTest, LastReductionLayoutsAfterAReduction) {
  Load();
  std::string dados;
  Model([&](PrinterModel& m) {
    // These values must be set before RecordReduction, which closes the day with them: the
    // discount of 321 is read back afterwards as DescontosReducao[1].
    m.SetMoney("TotalDiaDescontos", MoneyFromCents(321));
    m.SetMoney("GT", MoneyFromCents(99999));
    m.SetInteger("CRO", 2);
    emulator::RecordReduction(m, {{14, 3, 2024}, {23, 0, 0}});
    dados = *m.Text("DadosUltimaReducaoZ");
  });
  std::string valor;
  EXPECT_EQ(Le("Sarvo_DadosUltimaReducao", SARVO_MAX_DADOS_ULTIMA_REDUCAO, valor), 1);
  EXPECT_EQ(valor.size(), 631u);
  std::vector<std::string> campos = SplitAtCommas(valor);
  ASSERT_THAT(campos, SizeIs(16));
  EXPECT_EQ(campos[1], Zeros("99999", 18));
  EXPECT_EQ(campos[13], "140324");

  EXPECT_EQ(Le("Sarvo_DadosUltimaReducaoMFD", SARVO_MAX_DADOS_ULTIMA_REDUCAO_MFD, valor), 1);
  EXPECT_EQ(valor.size(), 1278u);
  campos = SplitAtCommas(valor);
  ASSERT_THAT(campos, SizeIs(37));
  // The CRO is the value set above, while the CRZ is 1 because one reduction has been recorded.
  EXPECT_EQ(campos[1], "0002");
  EXPECT_EQ(campos[2], "0001");
  EXPECT_EQ(campos[15], Zeros("99999", 18));
  EXPECT_EQ(campos[23], Zeros("321", 14));
  EXPECT_EQ(campos[36], "140324");
  // The first command belongs to the short layout and the other nine to the MFD one. CRZ has to be
  // read ahead of the six totals, since its value, 1 here, is the index in their names.
  EXPECT_THAT(Sent(), ElementsAre("LeTexto;NomeTexto=\"DadosUltimaReducaoZ\"",
                                  "LeTexto;NomeTexto=\"DadosUltimaReducaoZ\"",
                                  "LeInteiro;NomeInteiro=\"CRO\"", "LeInteiro;NomeInteiro=\"CRZ\"",
                                  "LeMoeda;NomeDadoMonetario=\"CancelamentosICMSReducao[1]\"",
                                  "LeMoeda;NomeDadoMonetario=\"CancelamentosISSQNReducao[1]\"",
                                  "LeMoeda;NomeDadoMonetario=\"AcrescimosReducao[1]\"",
                                  "LeMoeda;NomeDadoMonetario=\"AcrescimosISSQNReducao[1]\"",
                                  "LeMoeda;NomeDadoMonetario=\"DescontosReducao[1]\"",
                                  "LeMoeda;NomeDadoMonetario=\"DescontosISSQNReducao[1]\""));
}

TEST_F(ListasTest, LastReductionMFDStopsAtTheFirstFailure) {
  Load();  // no reduction yet: the totals of reduction 0 do not exist
  std::string valor;
  EXPECT_EQ(Le("Sarvo_DadosUltimaReducaoMFD", SARVO_MAX_DADOS_ULTIMA_REDUCAO_MFD, valor), 0);
  EXPECT_EQ(valor, "");
  EXPECT_EQ(UltimoErro().codigo, 8003);
  // The text, CRO and CRZ are read without error, and the fourth command, the first total, is
  // refused. The remaining five are not sent.
  EXPECT_THAT(Sent(), SizeIs(4));

  printer.AddFault("LeTexto", 1, Fault::Error("8003"));
  EXPECT_EQ(Le("Sarvo_DadosUltimaReducao", SARVO_MAX_DADOS_ULTIMA_REDUCAO, valor), 0);
  EXPECT_EQ(valor, "");
}

// --- Other families ---------------------------------------------------------------------------

// --- Partial totalizers -----------------------------------------------------------------------

// Distinct day totals, so each lands where it can be told apart.
void TotaisDoDia(PrinterModel& m) {
  // Only the first and last rate get a total, so the fourteen between them must come out as zeros
  // and both ends of the block are checked.
  m.SetMoney("TotalDiaValorAliquota[0]", MoneyFromCents(1001));
  m.SetMoney("TotalDiaValorAliquota[15]", MoneyFromCents(1015));
  m.SetMoney("TotalDiaIsencaoICMS", MoneyFromCents(201));
  m.SetMoney("TotalDiaNaoTributadoICMS", MoneyFromCents(202));
  m.SetMoney("TotalDiaSubstituicaoTributariaICMS", MoneyFromCents(203));
  m.SetMoney("TotalDiaIsencaoISSQN", MoneyFromCents(301));
  m.SetMoney("TotalDiaNaoTributadoISSQN", MoneyFromCents(302));
  m.SetMoney("TotalDiaSubstituicaoTributariaISSQN", MoneyFromCents(303));
  m.SetMoney("TotalDiaDescontos", MoneyFromCents(401));
  m.SetMoney("TotalDiaAcrescimos", MoneyFromCents(402));
  m.SetMoney("TotalDiaCancelamentosICMS", MoneyFromCents(403));
  m.SetMoney("TotalDiaCancelamentosISSQN", MoneyFromCents(404));
  // Totalizer n holds 500 + n cents, so an amount reveals which totalizer it was read from: 503 is
  // number 3 and 512 is number 12.
  for (int n = 0; n < 15; ++n) {
    m.SetMoney("TotalDiaNaoFiscal[" + std::to_string(n) + "]", MoneyFromCents(500 + n));
  }
  m.SetMoney("GT", MoneyFromCents(987654321));
}

// Builds the expected run of consecutive 14-digit totals: Totais(500, 9) covers 500 to 508,
// matching the non-fiscal amounts set by TotaisDoDia.
std::string Totais(int primeiro, int quantos) {
  std::string totais;
  for (int n = 0; n < quantos; ++n) totais += Zeros(std::to_string(primeiro + n), 14);
  return totais;
}

TEST_F(ListasTest, PartialTotalizersGiveEightFieldsOfTheDayTotals) {
  // The two settings name the non-fiscal totalizers used for cash-out and cash-in. Codes 3 and 12
  // make the expected amounts 503 and 512, and 12 lies beyond the nine totalizers of this layout.
  Load("SARVO_KYT", "SANGRIA=3\r\nSUPRIMENTO=12\r\n");
  Model(TotaisDoDia);
  std::string valor;
  EXPECT_EQ(Le("Sarvo_VerificaTotalizadoresParciais", SARVO_MAX_TOTALIZADORES_PARCIAIS, valor), 1);
  // 224 for the rates, 42 for three totals, 126 for nine non-fiscal ones, 28 for cash-out and
  // cash-in and 18 for the grand total, plus 7 commas, make 445.
  EXPECT_EQ(valor.size(), 445u);
  const std::string aliquotas = Zeros("1001", 14) + std::string(14 * 14, '0') + Zeros("1015", 14);
  EXPECT_THAT(SplitAtCommas(valor), ElementsAre(aliquotas, Zeros("201", 14), Zeros("202", 14),
                                                Zeros("203", 14), Totais(500, 9), Zeros("503", 14),
                                                Zeros("512", 14), Zeros("987654321", 18)));
  const std::vector<std::string> enviados = Sent();
  // 16 rates, 3 ICMS totals, 9 non-fiscal totals, cash-out, cash-in and GT. Totalizer 3 is thus
  // read twice, once in the list and once as cash-out at index 16 + 3 + 9 = 28.
  ASSERT_THAT(enviados, SizeIs(31));
  EXPECT_EQ(enviados[0], "LeMoeda;NomeDadoMonetario=\"TotalDiaValorAliquota[0]\"");
  EXPECT_EQ(enviados[28], "LeMoeda;NomeDadoMonetario=\"TotalDiaNaoFiscal[3]\"");
  EXPECT_EQ(enviados[29], "LeMoeda;NomeDadoMonetario=\"TotalDiaNaoFiscal[12]\"");
  EXPECT_EQ(enviados[30], "LeMoeda;NomeDadoMonetario=\"GT\"");
}

TEST_F(ListasTest, PartialTotalizersMFDGiveEighteenFieldsWithZeroFilledRoom) {
  Load("SARVO_KYT", "SANGRIA=3\r\nSUPRIMENTO=12\r\n");
  Model(TotaisDoDia);
  std::string valor;
  EXPECT_EQ(
      Le("Sarvo_VerificaTotalizadoresParciaisMFD", SARVO_MAX_TOTALIZADORES_PARCIAIS_MFD, valor), 1);
  // The fields hold 872 characters and the 17 commas between them give 889.
  EXPECT_EQ(valor.size(), 889u);
  const std::string z14(14, '0');
  const std::string aliquotas = Zeros("1001", 14) + std::string(14 * 14, '0') + Zeros("1015", 14);
  // The non-fiscal field has room for 30 totals: fifteen that are read, thirteen of zeros, and
  // cash-out and cash-in in the last two places.
  const std::string naoFiscais =
      Totais(500, 15) + std::string(13 * 14, '0') + Zeros("503", 14) + Zeros("512", 14);
  EXPECT_THAT(SplitAtCommas(valor),
              ElementsAre(aliquotas, Zeros("201", 14), Zeros("202", 14), Zeros("203", 14),
                          Zeros("301", 14), Zeros("302", 14), Zeros("303", 14), Zeros("401", 14),
                          Zeros("402", 14), Zeros("403", 14), z14, z14, Zeros("404", 14),
                          naoFiscais, z14, z14, z14, Zeros("987654321", 18)));
  // The zero-filled values are not read.
  EXPECT_THAT(Sent(), SizeIs(16 + 10 + 17 + 1));
}

TEST_F(ListasTest, PartialTotalizersTakeAnEmptyRegisterAsZerosAndStopAtAnotherFailure) {
  struct Case {
    const char* exporta;
    std::size_t largura;
  };
  const Case cases[] = {
      {"Sarvo_VerificaTotalizadoresParciais", SARVO_MAX_TOTALIZADORES_PARCIAIS},
      {"Sarvo_VerificaTotalizadoresParciaisMFD", SARVO_MAX_TOTALIZADORES_PARCIAIS_MFD},
  };
  Load();
  Model(TotaisDoDia);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    std::string valor;
    // 8005 on the first rate puts 14 zeros where 1001 would stand. The rest of the list is read as
    // usual and no error is left behind.
    printer.AddFault("LeMoeda", 1, Fault::Error("8005"));
    EXPECT_EQ(Le(c.exporta, c.largura, valor), 1);
    // A complete value fills the declared width exactly, 445 or 889 characters, also when a
    // register was empty.
    EXPECT_EQ(valor.size(), c.largura);
    EXPECT_THAT(valor, StartsWith(std::string(14, '0') + std::string(14 * 14, '0') +
                                  Zeros("1015", 14) + ","));
    EXPECT_EQ(UltimoErro().codigo, 0);
    EXPECT_EQ(UltimoErro().mensagem, "");
    // Drops the commands of the successful reading, so that the count of 17 below covers the
    // failing one alone.
    Sent();

    // The 17th LeMoeda is the first one after the sixteen rates. With 8003 in place of 8005 the
    // reading ends there, and the rates already read are discarded.
    printer.AddFault("LeMoeda", 17, Fault::Error("8003"));
    EXPECT_EQ(Le(c.exporta, c.largura, valor), 0);
    EXPECT_EQ(valor, "");
    EXPECT_EQ(UltimoErro().codigo, 8003);
    EXPECT_THAT(Sent(), SizeIs(17));
  }
}

TEST_F(ListasTest, PartialTotalizersRefuseACashOutCodeThatIsNotAPlainValue) {
  // The setting contains a quote and a bracket, which would end the quoted register name early if
  // it were placed in the LeMoeda command.
  Load("SARVO_KYT", "SANGRIA=1\"] X=\"\r\n");
  for (const char* exporta :
       {"Sarvo_VerificaTotalizadoresParciais", "Sarvo_VerificaTotalizadoresParciaisMFD"}) {
    SCOPED_TRACE(exporta);
    std::string valor;
    EXPECT_EQ(Le(exporta, SARVO_MAX_TOTALIZADORES_PARCIAIS_MFD, valor), 0);
    EXPECT_EQ(valor, "");
    EXPECT_EQ(UltimoErro().codigo, -7);
    EXPECT_EQ(UltimoErro().mensagem, "Parametro invalido: CodNaoFiscal");
    // The code is checked before the first command, although the cash-out total comes late in the
    // reading order, so a bad setting costs no printer traffic.
    EXPECT_THAT(Sent(), SizeIs(0));
  }
}

// --- Basic software --------------------------------------------------------------------------

using LeitorDataHora = int32_t(char*, char*);

TEST_F(ListasTest, BasicSoftwareDateAndTimeComeFromTheCompleteFiscalMemoryReading) {
  Load();
  // Date and time are set as one text and must come back apart and without separators: "150327"
  // with a two-digit year, and "180559".
  Model([](PrinterModel& m) { m.SetText("DataHoraGravacaoSW", "15/03/2027 18:05:59"); });
  GuardedBuffer data(SARVO_MAX_DATA_SOFTWARE_BASICO), hora(SARVO_MAX_HORA_SOFTWARE_BASICO);
  EXPECT_EQ(Export<LeitorDataHora>("Sarvo_DataHoraSoftwareBasico")(data.data(), hora.data()), 1);
  EXPECT_EQ(data.Value(), "150327");
  EXPECT_EQ(hora.Value(), "180559");
  EXPECT_TRUE(data.Untouched());
  EXPECT_TRUE(hora.Untouched());
  // Of the two values returned, RETORNO.TXT receives just the date.
  EXPECT_EQ(Retorno(), "150327\r\n");
  // The reading stays on the host as LEITMF.TXT in the printer's single-byte encoding, where \xC1
  // is the accented A. The hex escape ends there because S is not a hex digit.
  EXPECT_THAT(host.Read("host/LEITMF.TXT"), testing::HasSubstr("SOFTWARE B\xC1SICO:"));
  const std::vector<std::string> enviados = Sent();
  ASSERT_THAT(enviados, testing::Not(testing::IsEmpty()));
  // The complete reading is asked for, not the simplified one, and its range is limited to
  // reduction 1.
  EXPECT_EQ(enviados[0],
            "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=false ReducaoInicial=1 "
            "ReducaoFinal=1");
}

TEST_F(ListasTest, BasicSoftwareDateAndTimeWriteNothingOnFailure) {
  struct Case {
    const char* comando;
    int32_t codigo;
  };
  // The reading refused; the download of its image failing.
  const Case cases[] = {{"EmiteLeituraMF", 8003}, {"LeImpressao", 8003}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comando);
    // Known content goes in first, so that the check below can tell a file left alone from one
    // rewritten with an empty value.
    host.Write("host/RETORNO.TXT", "antes\r\n");
    printer.AddFault(c.comando, 1, Fault::Error(std::to_string(c.codigo)));
    GuardedBuffer data(SARVO_MAX_DATA_SOFTWARE_BASICO), hora(SARVO_MAX_HORA_SOFTWARE_BASICO);
    EXPECT_EQ(Export<LeitorDataHora>("Sarvo_DataHoraSoftwareBasico")(data.data(), hora.data()), 0);
    // Pristine asks for more than Untouched does in the other tests: the buffers must be as they
    // were before the call. The list readers differ here, as they leave an empty value when they
    // fail.
    EXPECT_TRUE(data.Pristine());
    EXPECT_TRUE(hora.Pristine());
    EXPECT_EQ(Retorno(), "antes\r\n");
    EXPECT_EQ(UltimoErro().codigo, c.codigo);
    Sent();
  }
}

TEST_F(ListasTest, KiroPrintersGetTheUnavailableReports) {
  struct Case {
    const char* exporta;
    int32_t codigo;
    std::string mensagem;
  };
  // The messages are compared whole, since they are not uniform: the payment means report -2 with
  // another text, and the MFD counter reader reports the name without "MFD".
  const Case cases[] = {
      {"Sarvo_RetornoAliquotas", -3, "Nao Implementado: Sarvo_RetornoAliquotas"},
      {"Sarvo_VerificaAliquotasICMS", -3, "Nao Implementado: Sarvo_VerificaAliquotasICMS"},
      {"Sarvo_VerificaFormasPagamento", -2,
       "Comando Inexistente para este modelo: Sarvo_VerificaFormasPagamento"},
      {"Sarvo_VerificaFormasPagamentoMFD", -2,
       "Comando Inexistente para este modelo: Sarvo_VerificaFormasPagamentoMFD"},
      {"Sarvo_VerificaDepartamentos", -3, "Nao Implementado: Sarvo_VerificaDepartamentos"},
      {"Sarvo_ContadoresTotalizadoresNaoFiscaisMFD", -3,
       "Nao Implementado: Sarvo_ContadoresTotalizadoresNaoFiscais"},
      {"Sarvo_VerificaTotalizadoresNaoFiscais", -3,
       "Nao Implementado: Sarvo_VerificaTotalizadoresNaoFiscais"},
      {"Sarvo_VerificaRecebimentoNaoFiscalMFD", -3,
       "Nao Implementado: Sarvo_VerificaRecebimentoNaoFiscalMFD"},
      {"Sarvo_VerificaRelatorioGerencialMFD", -3,
       "Nao Implementado: Sarvo_VerificaRelatorioGerencialMFD"},
      {"Sarvo_DadosUltimaReducaoMFD", -3, "Nao Implementado: Sarvo_DadosUltimaReducaoMFD"},
      {"Sarvo_VerificaTotalizadoresParciais", -3,
       "Nao Implementado: Sarvo_VerificaTotalizadoresParciais"},
      {"Sarvo_VerificaTotalizadoresParciaisMFD", -3,
       "Nao Implementado: Sarvo_VerificaTotalizadoresParciaisMFD"},
  };
  Load("SARVO_KIRO_SERIAL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    std::string valor;
    // The payment means width serves for all the readers in the table, since each of them must
    // leave an empty value here. Le also checks that RETORNO.TXT holds just the line end.
    EXPECT_EQ(Le(c.exporta, SARVO_MAX_FORMAS_PAGAMENTO, valor), 0);
    EXPECT_EQ(valor, "");
    EXPECT_EQ(UltimoErro().codigo, c.codigo);
    EXPECT_EQ(UltimoErro().mensagem, c.mensagem);
  }
  GuardedBuffer data(SARVO_MAX_DATA_SOFTWARE_BASICO), hora(SARVO_MAX_HORA_SOFTWARE_BASICO);
  EXPECT_EQ(Export<LeitorDataHora>("Sarvo_DataHoraSoftwareBasico")(data.data(), hora.data()), 0);
  EXPECT_TRUE(data.Pristine());
  EXPECT_TRUE(hora.Pristine());
  EXPECT_EQ(UltimoErro().codigo, -3);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_DataHoraSoftwareBasico");
}

// The emulator's role is fixed when the base is constructed, so the classic printers need a
// fixture of their own. It has no Le, so its tests call the exports directly.
class ListasClassicasTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  ListasClassicasTest() : LibraryOnEmulator(emulator::Emulator::Role::Classic) {}
};

TEST_F(ListasClassicasTest, ClassicFamilyReadsRatesAndMeansOrReportsWithTheClassicNames) {
  Load("SARVO_650");
  GuardedBuffer aliquotas(SARVO_MAX_ALIQUOTAS);
  EXPECT_EQ(Export<Leitor>("Sarvo_RetornoAliquotas")(aliquotas.data()), 1);
  // Here a rate is a letter and four digits with no comma between records, and an unused slot is
  // "-0000", unlike the comma-separated list of the other family.
  EXPECT_THAT(aliquotas.Value(), StartsWith("T1800T1200T0700S0500-0000"));
  EXPECT_TRUE(aliquotas.Untouched());
  GuardedBuffer formas(SARVO_MAX_FORMAS_PAGAMENTO);
  EXPECT_EQ(Export<Leitor>("Sarvo_VerificaFormasPagamento")(formas.data()), 1);
  EXPECT_THAT(formas.Value(), StartsWith(Espacos("Dinheiro", 16)));

  struct Case {
    const char* exporta;
    std::string mensagem;
  };
  // Some messages have a space after the colon and others do not, and the last reduction reports a
  // description instead of its export name. Callers may compare these texts, so each is checked
  // exactly as it stands.
  const Case cases[] = {
      {"Sarvo_VerificaAliquotasIss", "Nao Implementado:Sarvo_VerificaAliquotasIss"},
      {"Sarvo_VerificaAliquotasICMS", "Nao Implementado: Sarvo_VerificaAliquotasICMS"},
      {"Sarvo_VerificaDepartamentos", "Nao Implementado:Sarvo_VerificaDepartamentos"},
      {"Sarvo_ContadoresTotalizadoresNaoFiscaisMFD",
       "Nao Implementado:Sarvo_ContadoresTotalizadoresNaoFiscais"},
      {"Sarvo_VerificaTotalizadoresNaoFiscaisMFD",
       "Nao Implementado: Sarvo_VerificaTotalizadoresNaoFiscaisMFD"},
      {"Sarvo_VerificaRecebimentoNaoFiscal", "Nao Implementado:Sarvo_VerificaRecebimentoNaoFiscal"},
      {"Sarvo_DadosUltimaReducao", "Nao Implementado:Dados Ultima Reducao"},
      {"Sarvo_VerificaTotalizadoresParciais",
       "Nao Implementado:Sarvo_VerificaTotalizadoresParciais"},
      {"Sarvo_VerificaTotalizadoresParciaisMFD",
       "Nao Implementado: Sarvo_VerificaTotalizadoresParciaisMFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    GuardedBuffer buffer(SARVO_MAX_FORMAS_PAGAMENTO);
    EXPECT_EQ(Export<Leitor>(c.exporta)(buffer.data()), 0);
    EXPECT_EQ(UltimoErro().codigo, -3);
    EXPECT_EQ(UltimoErro().mensagem, c.mensagem);
  }
}

}  // namespace
