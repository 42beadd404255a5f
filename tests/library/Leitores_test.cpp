// The readers of counters, totals and identity through the real libsarvo.so, the emulated
// printer on a pseudo-terminal: the register each reads, what reaches the caller's buffer (and
// nothing past it) and RETORNO.TXT, after successes and failures and in each family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/DocumentCommands.h"
#include "emulator/ReaderRegisters.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Fault;
using emulator::MoneyFromCents;
using emulator::PrinterModel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::GuardedBuffer;

using Leitor = int32_t(char*);
using Leitor2 = int32_t(char*, char*);
using LeitorComEntrada = int32_t(const char*, char*);

// Fixture for the current printer family. A test calls Load first, sets registers in the emulated
// printer through Model, calls an export, and then compares the return value, the buffer,
// RETORNO.TXT and the commands taken from Sent(). Sent() hands over what was sent since its last
// call, so a bare Sent() between steps keeps earlier commands out of the next comparison.
class LeitoresTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  // Calls a one-buffer reader with a buffer of the given width.
  int32_t Le(const char* exporta, GuardedBuffer& buffer) {
    // The export is found by its name as text, so the compiler cannot check that its real
    // signature is the one in Leitor. A reader with a second output or an input needs Leitor2 or
    // LeitorComEntrada instead.
    return Export<Leitor>(exporta)(buffer.data());
  }
};

// --- One buffer, one register ----------------------------------------------------------------

struct RegisterCase {
  // Name of the export to call, which also labels the case in a failure message.
  const char* exporta;
  // Puts the register in the emulated printer. It is kept as a function because the table is built
  // before Load, and it runs when the loop hands it to Model.
  std::function<void(PrinterModel&)> set;
  std::string sent;  // the one reading
  // Size given to the guarded buffer. For padded values it is also the number of digits expected;
  // for values handed back as read it is the documented maximum.
  std::size_t width;
  // The exact buffer content. RETORNO.TXT must hold the same text followed by a carriage return
  // and line feed.
  std::string expected;
};

// The lambda captures by value because it runs after this function has returned. The name is
// copied as a pointer, so it must point to text that lives long enough, as the string literals
// used here do.
std::function<void(PrinterModel&)> Integer(const char* name, std::int64_t value) {
  return [=](PrinterModel& m) { m.SetInteger(name, value); };
}
// Takes cents so that the table shows the same digits the reader returns: 1234 here is 12,34 in
// the register and "1234" in the buffer, before any padding.
std::function<void(PrinterModel&)> Cents(const char* name, std::int64_t cents) {
  return [=](PrinterModel& m) { m.SetMoney(name, MoneyFromCents(cents)); };
}
// Unlike the name, the value is captured as a whole string, so a caller may pass a local or
// temporary text.
std::function<void(PrinterModel&)> Text(const char* name, std::string value) {
  return [=](PrinterModel& m) { m.SetText(name, value); };
}
// Spells out the full command, quotes included, because tests compare it character by character
// with what was sent. Integers, amounts and texts differ in both the command and the parameter
// name, so reading a register through the wrong kind of command fails the comparison.
std::string ReadsInteger(const char* name) {
  return std::string("LeInteiro;NomeInteiro=\"") + name + "\"";
}
// For "GT" this gives LeMoeda;NomeDadoMonetario="GT". Indexed registers such as
// VendaBrutaReducao[3] go through as part of the name.
std::string ReadsMoney(const char* name) {
  return std::string("LeMoeda;NomeDadoMonetario=\"") + name + "\"";
}
std::string ReadsText(const char* name) {
  return std::string("LeTexto;NomeTexto=\"") + name + "\"";
}

// One table covers the readers that take one buffer and send one command. Several exports share a
// register yet differ in form: Sarvo_SubTotal and Sarvo_SubTotalComprovanteNaoFiscalMFD both read
// TotalDocLiquido at 1234, but the first pads to 14 digits and the second gives "1234". Pairs with
// the same form get different values, such as 95 and 96, so a value left from the previous case
// cannot pass.
TEST_F(LeitoresTest, EachReaderHandsBackItsRegisterInItsForm) {
  const RegisterCase cases[] = {
      // Counters padded with zeros; a longer value keeps its last digits.
      {"Sarvo_NumeroCupom", Integer("COO", 123), ReadsInteger("COO"), 6, "000123"},
      {"Sarvo_NumeroCupom", Integer("COO", 1234567), ReadsInteger("COO"), 6, "234567"},
      {"Sarvo_NumeroCaixa", Integer("ECF", 7), ReadsInteger("ECF"), 4, "0007"},
      {"Sarvo_NumeroLoja", Integer("Loja", 12), ReadsInteger("Loja"), 4, "0012"},
      {"Sarvo_NumeroIntervencoes", Integer("CRO", 3), ReadsInteger("CRO"), 4, "0003"},
      {"Sarvo_NumeroReducoes", Integer("CRZ", 45), ReadsInteger("CRZ"), 4, "0045"},
      {"Sarvo_NumeroSubstituicoesProprietario", Integer("ContadorProprietarios", 2),
       ReadsInteger("ContadorProprietarios"), 4, "0002"},
      {"Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD", Integer("NFC", 5), ReadsInteger("NFC"), 4,
       "0005"},
      // Counters as read.
      {"Sarvo_NumeroCuponsCancelados", Integer("CFC", 17), ReadsInteger("CFC"), SARVO_MAX_CONTADOR,
       "17"},
      {"Sarvo_NumeroOperacoesNaoFiscais", Integer("GNF", 250), ReadsInteger("GNF"),
       SARVO_MAX_CONTADOR, "250"},
      {"Sarvo_UltimoItemVendido", Integer("ContadorDocUltimoItemVendido", 4),
       ReadsInteger("ContadorDocUltimoItemVendido"), SARVO_MAX_CONTADOR, "4"},
      {"Sarvo_ContadorCupomFiscalMFD", Integer("CCF", 77), ReadsInteger("CCF"), SARVO_MAX_CONTADOR,
       "77"},
      {"Sarvo_ContadorFitaDetalheMFD", Integer("CFD", 3), ReadsInteger("CFD"), SARVO_MAX_CONTADOR,
       "3"},
      {"Sarvo_ContadorRelatoriosGerenciaisMFD", Integer("GRG", 9), ReadsInteger("GRG"),
       SARVO_MAX_CONTADOR, "9"},
      {"Sarvo_ContadorComprovantesCreditoMFD", Integer("CDC", 8), ReadsInteger("CDC"),
       SARVO_MAX_CONTADOR, "8"},
      {"Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD", Integer("NCN", 1), ReadsInteger("NCN"),
       SARVO_MAX_CONTADOR, "1"},
      {"Sarvo_ReducoesRestantesMFD", Integer("CRZRestantes", 2999), ReadsInteger("CRZRestantes"),
       SARVO_MAX_CONTADOR, "2999"},
      {"Sarvo_TotalLivreMFD", Integer("MFDLivre", 1048576), ReadsInteger("MFDLivre"),
       SARVO_MAX_CONTADOR, "1048576"},
      {"Sarvo_MinutosImprimindo", Integer("TempoEmitindoDocFiscal", 95),
       ReadsInteger("TempoEmitindoDocFiscal"), SARVO_MAX_CONTADOR, "95"},
      {"Sarvo_MinutosEmitindoDocumentosFiscaisMFD", Integer("TempoEmitindoDocFiscal", 96),
       ReadsInteger("TempoEmitindoDocFiscal"), SARVO_MAX_CONTADOR, "96"},
      {"Sarvo_MinutosLigada", Integer("TempoOperacional", 4000), ReadsInteger("TempoOperacional"),
       SARVO_MAX_CONTADOR, "4000"},
      {"Sarvo_TempoOperacionalMFD", Integer("TempoOperacional", 4001),
       ReadsInteger("TempoOperacional"), SARVO_MAX_CONTADOR, "4001"},
      // Amounts in cents, padded to 14 or 18, or as read.
      {"Sarvo_SubTotal", Cents("TotalDocLiquido", 1234), ReadsMoney("TotalDocLiquido"), 14,
       "00000000001234"},
      {"Sarvo_VendaBruta", Cents("TotalDiaVendaBruta", 5000), ReadsMoney("TotalDiaVendaBruta"), 14,
       "00000000005000"},
      {"Sarvo_VendaLiquida", Cents("TotalDiaVendaLiquida", 4900),
       ReadsMoney("TotalDiaVendaLiquida"), 14, "00000000004900"},
      {"Sarvo_Descontos", Cents("TotalDiaDescontos", 100), ReadsMoney("TotalDiaDescontos"), 14,
       "00000000000100"},
      {"Sarvo_Cancelamentos", Cents("TotalDiaCancelamentosICMS", 250),
       ReadsMoney("TotalDiaCancelamentosICMS"), 14, "00000000000250"},
      {"Sarvo_GrandeTotal", Cents("GT", 987654321), ReadsMoney("GT"), 18, "000000000987654321"},
      {"Sarvo_SubTotalComprovanteNaoFiscalMFD", Cents("TotalDocLiquido", 1234),
       ReadsMoney("TotalDocLiquido"), SARVO_MAX_VALOR, "1234"},
      {"Sarvo_Acrescimos", Cents("TotalDiaAcrescimos", 250), ReadsMoney("TotalDiaAcrescimos"),
       SARVO_MAX_VALOR, "250"},
      {"Sarvo_TotalDocTroco", Cents("TotalDocTroco", 500), ReadsMoney("TotalDocTroco"),
       SARVO_MAX_VALOR, "500"},
      {"Sarvo_TotalDiaTroco", Cents("TotalDiaTroco", 1500), ReadsMoney("TotalDiaTroco"),
       SARVO_MAX_VALOR, "1500"},
      {"Sarvo_ValorPagoUltimoCupom", Cents("TotalDocValorPago", 3000),
       ReadsMoney("TotalDocValorPago"), SARVO_MAX_VALOR, "3000"},
      // Identity texts as read.
      {"Sarvo_NumeroSerie", Text("NumeroSerieECF", "SV0123"), ReadsText("NumeroSerieECF"),
       SARVO_MAX_NUMERO_SERIE, "SV0123"},
      {"Sarvo_NumeroSerieMemoriaMFD", Text("NumeroSerieMFD", "MF9"), ReadsText("NumeroSerieMFD"),
       SARVO_MAX_NUMERO_SERIE, "MF9"},
      {"Sarvo_VersaoFirmware", Text("VersaoSW", "01.00.08"), ReadsText("VersaoSW"),
       SARVO_MAX_VERSAO_FIRMWARE, "01.00.08"},
      {"Sarvo_ModeloImpressora", Text("Modelo", "SARVO KYT"), ReadsText("Modelo"), SARVO_MAX_MODELO,
       "SARVO KYT"},
      {"Sarvo_SimboloMoeda", Text("SimboloMoeda", "R$"), ReadsText("SimboloMoeda"),
       SARVO_MAX_SIMBOLO_MOEDA, "R$"},
      {"Sarvo_ClicheProprietario", Text("Cliche", "PADARIA\nRUA 1\n"), ReadsText("Cliche"),
       SARVO_MAX_CLICHE, "PADARIA\nRUA 1\n"},
      {"Sarvo_CNPJMFD", Text("CNPJ", "11.222.333/0001-81"), ReadsText("CNPJ"), SARVO_MAX_CNPJ,
       "11.222.333/0001-81"},
      {"Sarvo_InscricaoEstadualMFD", Text("IE", "111.111.111.111"), ReadsText("IE"),
       SARVO_MAX_INSCRICAO, "111.111.111.111"},
      {"Sarvo_InscricaoMunicipalMFD", Text("IM", "Caf\xE9"), ReadsText("IM"), SARVO_MAX_INSCRICAO,
       "Caf\xE9"},
  };
  Load();
  for (const RegisterCase& c : cases) {
    // The inner parentheses matter: they join the literal to a std::string first. Without them the
    // expression would add two char pointers, which does not compile.
    SCOPED_TRACE(c.exporta + (" -> " + c.expected));
    Model(c.set);
    // Empties the record of commands, so that the comparison at the end of the round sees this
    // reader's traffic alone.
    Sent();
    GuardedBuffer buffer(c.width);
    EXPECT_EQ(Le(c.exporta, buffer), 1);
    EXPECT_EQ(buffer.Value(), c.expected);
    // The value check cannot notice a write beyond the stated width; this one looks at the guard
    // area behind it.
    EXPECT_TRUE(buffer.Untouched());
    // For the Cliche case the text has line breaks of its own, which must pass unchanged before
    // the final line end is added.
    EXPECT_EQ(Retorno(), c.expected + "\r\n");
    // ElementsAre fixes the number of commands as well as their text, so an extra or repeated
    // reading also fails.
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
  }
}

// Texts keep their first characters when cut, whereas the padded counters keep their last digits,
// as 1234567 read as "234567" shows above. The buffer has exactly the documented width, so the
// five surplus characters would run into the guard if the cut were missing.
TEST_F(LeitoresTest, AValueLongerThanItsDocumentedWidthIsCutThere) {
  Load();
  // Built from the constant rather than a fixed length, so the text stays five characters too long
  // if the documented width changes.
  const std::string longo(SARVO_MAX_NUMERO_SERIE + 5, '7');
  Model(Text("NumeroSerieECF", longo));
  GuardedBuffer buffer(SARVO_MAX_NUMERO_SERIE);
  EXPECT_EQ(Le("Sarvo_NumeroSerie", buffer), 1);
  EXPECT_EQ(buffer.Value(), longo.substr(0, SARVO_MAX_NUMERO_SERIE));
  EXPECT_TRUE(buffer.Untouched());
}

// Takes two readings: the reduction counter CRZ gives the index, and that index names the
// register. With CRZ at 3 the second command must ask for VendaBrutaReducao[3], and 45,00 comes
// back unpadded as "4500".
TEST_F(LeitoresTest, GrandeTotalUltimaReducaoReadsTheGrossSalesOfTheLastReduction) {
  Load();
  Model([](PrinterModel& m) {
    m.SetInteger("CRZ", 3);
    m.SetMoney("VendaBrutaReducao[3]", MoneyFromCents(4500));
  });
  GuardedBuffer buffer(SARVO_MAX_VALOR);
  EXPECT_EQ(Le("Sarvo_GrandeTotalUltimaReducaoMFD", buffer), 1);
  EXPECT_EQ(buffer.Value(), "4500");
  EXPECT_THAT(Sent(), ElementsAre(ReadsInteger("CRZ"), ReadsMoney("VendaBrutaReducao[3]")));
}

// The value comes from the settings text given to Load, not from a register: 0,56 becomes 56 cents
// and is padded to 14 digits. The empty Sent() shows that nothing was asked of the printer.
TEST_F(LeitoresTest, TotalIcmsCupomHandsBackTheKeptValueWithoutAsking) {
  Load("SARVO_KYT", "", "[Flags]\r\nCupomManiaTotalImp=0,56\r\n");
  GuardedBuffer buffer(14);
  EXPECT_EQ(Le("Sarvo_TotalIcmsCupom", buffer), 1);
  EXPECT_EQ(buffer.Value(), "00000000000056");
  EXPECT_EQ(Retorno(), "00000000000056\r\n");
  EXPECT_THAT(Sent(), IsEmpty());
}

// --- Failures ------------------------------------------------------------------------------

// A refused reading hands back the empty form of its output, never the value an earlier reader
// left behind.
TEST_F(LeitoresTest, AFailedReadingHandsBackTheEmptyFormNotAnEarlierValue) {
  struct Case {
    const char* exporta;
    // Command the fault is set on. It has to be the one this export sends, otherwise the reading
    // would succeed and the case would test nothing.
    const char* command;
    std::size_t width;
    // What an empty result looks like for this export: zeros to the full width for padded numbers,
    // an empty text for values handed back as read.
    std::string expected;
  };
  const Case cases[] = {
      {"Sarvo_NumeroCaixa", "LeInteiro", 4, "0000"},
      {"Sarvo_NumeroCuponsCancelados", "LeInteiro", SARVO_MAX_CONTADOR, ""},
      {"Sarvo_GrandeTotal", "LeMoeda", 18, std::string(18, '0')},
      {"Sarvo_NumeroSerie", "LeTexto", SARVO_MAX_NUMERO_SERIE, ""},
      {"Sarvo_PercentualLivreMFD", "LeInteiro", 6, ""},
  };
  Load();
  Model(Integer("COO", 123));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    // A successful reading comes first and returns "000123", so there is an earlier value that
    // could leak into the failing call. ASSERT stops the test if that reading fails, since the
    // rest would then prove nothing.
    GuardedBuffer anterior(6);
    ASSERT_EQ(Le("Sarvo_NumeroCupom", anterior), 1);
    // The fault is added after the good reading because Sarvo_NumeroCupom also uses LeInteiro and
    // would otherwise take the fault itself.
    printer.AddFault(c.command, 1, Fault::Error("8003"));
    GuardedBuffer buffer(c.width);
    EXPECT_EQ(Le(c.exporta, buffer), 0);
    EXPECT_EQ(buffer.Value(), c.expected);
    EXPECT_TRUE(buffer.Untouched());
    EXPECT_EQ(Retorno(), c.expected + "\r\n");
    EXPECT_EQ(UltimoErro().codigo, 8003);
    // The next round begins with a reading that must succeed, so this round's fault has to be gone
    // by then.
    printer.ClearFaults();
  }
}

// The first call leaves "101500" as a second output. The next call then fails at its first
// reading, and its second output must still be blanked to its full width rather than left alone or
// filled from the earlier time.
TEST_F(LeitoresTest, ASecondOutputIsEmptiedTooWhenTheFirstReadingFails) {
  Load();
  Model([](PrinterModel& m) { m.SetClock({{5, 3, 2024}, {10, 15, 0}}); });
  GuardedBuffer data(6), hora(6);
  ASSERT_EQ(Export<Leitor2>("Sarvo_DataHoraImpressora")(data.data(), hora.data()), 1);
  ASSERT_EQ(hora.Value(), "101500");

  printer.AddFault("LeTexto", 1, Fault::Error("8003"));
  GuardedBuffer cnpj(18), ie(15);
  EXPECT_EQ(Export<Leitor2>("Sarvo_CNPJ_IE")(cnpj.data(), ie.data()), 0);
  EXPECT_EQ(cnpj.Value(), std::string(18, ' '));
  EXPECT_EQ(ie.Value(), std::string(15, ' '));
  EXPECT_TRUE(ie.Untouched());
  Sent();
}

// --- Two or three outputs ------------------------------------------------------------------

TEST_F(LeitoresTest, CnpjAndStateRegistrationArePaddedWithBlanks) {
  Load();
  Model([](PrinterModel& m) {
    m.SetText("CNPJ", "11222333000181");
    m.SetText("IE", "ISENTO");
  });
  for (const char* exporta : {"Sarvo_CNPJ_IE", "Sarvo_CGC_IE"}) {
    SCOPED_TRACE(exporta);
    GuardedBuffer cnpj(18), ie(15);
    EXPECT_EQ(Export<Leitor2>(exporta)(cnpj.data(), ie.data()), 1);
    EXPECT_EQ(cnpj.Value(), "11222333000181    ");
    EXPECT_EQ(ie.Value(), "ISENTO         ");
    EXPECT_TRUE(cnpj.Untouched() && ie.Untouched());
    EXPECT_EQ(Retorno(), "11222333000181    \r\n");
    EXPECT_THAT(Sent(), ElementsAre(ReadsText("CNPJ"), ReadsText("IE")));
  }
}

// The clock, the last document and the last reduction are set to three different moments, so a
// reader that asks for the wrong one gives a visibly wrong result: 100908, 235901 and 235930 as
// times.
TEST_F(LeitoresTest, DatesAndTimesComeAsDdmmyyAndHhmmss) {
  Load();
  Model([](PrinterModel& m) {
    m.SetClock({{5, 3, 2024}, {10, 9, 8}});
    m.SetDate("DataUltimoDoc", {4, 3, 2024});
    m.SetTime("HoraUltimoDoc", {23, 59, 1});
    emulator::RecordReduction(m, {{4, 3, 2024}, {23, 59, 30}});
  });
  // The last-document reader takes a single buffer of 12 characters, with the date followed
  // directly by the time: 040324 and 235901.
  GuardedBuffer data(6), hora(6), dataHora(12);
  EXPECT_EQ(Export<Leitor2>("Sarvo_DataHoraImpressora")(data.data(), hora.data()), 1);
  EXPECT_EQ(data.Value() + "|" + hora.Value(), "050324|100908");
  EXPECT_EQ(Retorno(), "050324\r\n");

  EXPECT_EQ(Export<Leitor2>("Sarvo_DataHoraReducao")(data.data(), hora.data()), 1);
  EXPECT_EQ(data.Value() + "|" + hora.Value(), "040324|235930");

  EXPECT_EQ(Le("Sarvo_DataHoraUltimoDocumentoMFD", dataHora), 1);
  EXPECT_EQ(dataHora.Value(), "040324235901");
  EXPECT_TRUE(data.Untouched() && hora.Untouched() && dataHora.Untouched());
  Sent();
}

// The reader looks at Indicadores first. With no open day it answers zeros and does not ask for a
// date; once a coupon has opened the day, a second command fetches DataAbertura. Both paths return
// 1, so a caller recognises a closed day by the zeros, not by a failure.
TEST_F(LeitoresTest, DataMovimentoIsZerosWhileNoFiscalDayIsOpen) {
  Load();
  Model([](PrinterModel& m) { m.SetClock({{5, 3, 2024}, {8, 0, 0}}); });
  GuardedBuffer data(6);
  EXPECT_EQ(Le("Sarvo_DataMovimento", data), 1);
  EXPECT_EQ(data.Value(), "000000");
  EXPECT_THAT(Sent(), ElementsAre(ReadsInteger("Indicadores")));

  // The day opens with its first document.
  ASSERT_EQ(
      Export<int32_t(const char*, const char*)>("Sarvo_ExecutaComando")("AbreCupomFiscal", ""), 1);
  EXPECT_EQ(Le("Sarvo_DataMovimento", data), 1);
  EXPECT_EQ(data.Value(), "050324");
  // A command without parameters still carries its semicolon. The coupon command appears in this
  // list because nothing emptied the record after it was sent.
  EXPECT_THAT(Sent(), ElementsAre("AbreCupomFiscal;", ReadsInteger("Indicadores"),
                                  "LeData;NomeData=\"DataAbertura\""));
}

// The day opens on the 5th and is reduced on the 6th, so the expected 050324 can be told apart
// from the date of the reduction itself. The setup marks the day open and dates it before calling
// RecordReduction. The date is taken out of the text DadosUltimaReducaoZ in a single reading.
TEST_F(LeitoresTest, DataMovimentoUltimaReducaoIsTheDayTheReductionClosed) {
  Load();
  Model([](PrinterModel& m) {
    m.SetClock({{6, 3, 2024}, {8, 0, 0}});
    m.SetInteger("Indicadores", emulator::indicator_bit::kDayOpen);
    m.SetDate("DataAbertura", {5, 3, 2024});
    emulator::RecordReduction(m, {{6, 3, 2024}, {8, 0, 0}});
  });
  GuardedBuffer data(6);
  EXPECT_EQ(Le("Sarvo_DataMovimentoUltimaReducaoMFD", data), 1);
  EXPECT_EQ(data.Value(), "050324");
  EXPECT_THAT(Sent(), ElementsAre(ReadsText("DadosUltimaReducaoZ")));
}

// The order of reading is the reverse of the order of the outputs: the end value is read first but
// goes to the second buffer. RETORNO.TXT still follows the outputs and holds the start value.
TEST_F(LeitoresTest, StartAndEndOfTheDayReadTheEndFirst) {
  Load();
  Model([](PrinterModel& m) {
    m.SetMoney("GT", MoneyFromCents(123456));
    m.SetMoney("GTInicial", MoneyFromCents(100000));
    m.SetInteger("COO", 57);
    m.SetInteger("COOInicioDia", 41);
  });
  GuardedBuffer inicial(18), final(18);
  EXPECT_EQ(Export<Leitor2>("Sarvo_InicioFimGTsMFD")(inicial.data(), final.data()), 1);
  EXPECT_EQ(inicial.Value(), "000000000000100000");
  EXPECT_EQ(final.Value(), "000000000000123456");
  EXPECT_EQ(Retorno(), "000000000000100000\r\n");
  EXPECT_THAT(Sent(), ElementsAre(ReadsMoney("GT"), ReadsMoney("GTInicial")));

  GuardedBuffer cooInicial(6), cooFinal(6);
  EXPECT_EQ(Export<Leitor2>("Sarvo_InicioFimCOOsMFD")(cooInicial.data(), cooFinal.data()), 1);
  EXPECT_EQ(cooInicial.Value() + "|" + cooFinal.Value(), "000041|000057");
  EXPECT_TRUE(cooInicial.Untouched() && cooFinal.Untouched());
  EXPECT_THAT(Sent(), ElementsAre(ReadsInteger("COO"), ReadsInteger("COOInicioDia")));
}

// The values come from the emulator's own defaults, since the test sets none. Each is padded with
// blanks to its buffer: "SARVO" to 15, "SARVO KYT" to 20 and "ECF-IF" to 7.
TEST_F(LeitoresTest, BrandModelAndTypeStopAtTheFirstFailure) {
  Load();
  using Leitor3 = int32_t(char*, char*, char*);
  GuardedBuffer marca(15), modelo(20), tipo(7);
  EXPECT_EQ(Export<Leitor3>("Sarvo_MarcaModeloTipoImpressoraMFD")(marca.data(), modelo.data(),
                                                                  tipo.data()),
            1);
  EXPECT_EQ(marca.Value(), "SARVO          ");
  EXPECT_EQ(modelo.Value(), "SARVO KYT           ");
  EXPECT_EQ(tipo.Value(), "ECF-IF ");
  EXPECT_TRUE(marca.Untouched() && modelo.Untouched() && tipo.Untouched());
  EXPECT_THAT(Sent(), ElementsAre(ReadsText("Marca"), ReadsText("Modelo"), ReadsText("TipoECF")));

  // Counts LeTexto commands from here on, so Marca is read normally and Modelo is refused. The
  // buffers still hold the values of the first call, which shows that modelo and tipo are really
  // blanked, although TipoECF was never asked for.
  printer.AddFault("LeTexto", 2, Fault::Error("8003"));
  EXPECT_EQ(Export<Leitor3>("Sarvo_MarcaModeloTipoImpressoraMFD")(marca.data(), modelo.data(),
                                                                  tipo.data()),
            0);
  EXPECT_EQ(modelo.Value(), std::string(20, ' '));
  EXPECT_EQ(tipo.Value(), std::string(7, ' '));
  EXPECT_THAT(Sent(), ElementsAre(ReadsText("Marca"), ReadsText("Modelo")));
}

// --- Look-ups by name ------------------------------------------------------------------------

TEST_F(LeitoresTest, PaymentMeansTotalsByCashNameCodeOrName) {
  // A case lists the commands it expects, because the route to the amount differs. Cash, by name
  // or as -2, reads its own register; a number goes straight into the register's index; another
  // name costs a look-up first. A refused look-up ends the call, and an empty text sends nothing.
  struct Case {
    std::string meio;
    int32_t resultado;
    std::string valor;
    std::vector<std::string> sent;
  };
  const std::string cash = ReadsMoney("TotalDiaDinheiro");
  const std::string cartao = ReadsMoney("TotalDiaMeioPagamento[1]");
  const Case cases[] = {
      {" dinheiro ", 1, "3000", {cash}},
      {"-2", 1, "3000", {cash}},
      {"1", 1, "4550", {cartao}},
      {"CARTAO", 1, "4550", {"LeMeioPagamento;NomeMeioPagamento=\"CARTAO\"", cartao}},
      {"Vale", 0, "", {"LeMeioPagamento;NomeMeioPagamento=\"Vale\""}},
      {"", 0, "", {}},
  };
  Load();
  Model([](PrinterModel& m) {
    m.SetMoney("TotalDiaDinheiro", MoneyFromCents(3000));
    m.SetMoney("TotalDiaMeioPagamento[1]", MoneyFromCents(4550));
  });
  for (const char* exporta : {"Sarvo_ValorFormaPagamento", "Sarvo_ValorFormaPagamentoMFD"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(exporta) + " '" + c.meio + "'");
      GuardedBuffer valor(SARVO_MAX_VALOR);
      EXPECT_EQ(Export<LeitorComEntrada>(exporta)(c.meio.c_str(), valor.data()), c.resultado);
      EXPECT_EQ(valor.Value(), c.valor);
      EXPECT_EQ(Retorno(), c.valor + "\r\n");
      // Compares whole lists, so order and count matter: the look-up of CARTAO must come before
      // the amount it leads to.
      EXPECT_EQ(Sent(), c.sent);
    }
  }
  // The refused look-up's error stays; an empty means sends nothing and fails with its own
  // reason, not the call before's.
  GuardedBuffer valor(SARVO_MAX_VALOR);
  // Run for the error it leaves behind: 8014 is then in place, so an empty means that failed
  // without setting its own error would show 8014 instead of -7.
  Export<LeitorComEntrada>("Sarvo_ValorFormaPagamento")("Vale", valor.data());
  EXPECT_EQ(UltimoErro().codigo, 8014);
  for (const char* vazio : {"", "  "}) {
    EXPECT_EQ(Export<LeitorComEntrada>("Sarvo_ValorFormaPagamento")(vazio, valor.data()), 0);
    EXPECT_EQ(UltimoErro().codigo, -7);
    EXPECT_EQ(UltimoErro().mensagem, "Parametro invalido: CodMeioPagamento");
  }
}

// An index is used directly, while a name is sent to the printer as typed and the reply supplies
// the index: "suprimento" leads to TotalDiaNaoFiscal[0].
TEST_F(LeitoresTest, NonFiscalTotalsByIndexOrName) {
  Load();
  Model(Cents("TotalDiaNaoFiscal[0]", 2000));
  for (const char* exporta :
       {"Sarvo_ValorTotalizadorNaoFiscal", "Sarvo_ValorTotalizadorNaoFiscalMFD"}) {
    SCOPED_TRACE(exporta);
    GuardedBuffer valor(SARVO_MAX_VALOR);
    EXPECT_EQ(Export<LeitorComEntrada>(exporta)("0", valor.data()), 1);
    EXPECT_EQ(valor.Value(), "2000");
    EXPECT_THAT(Sent(), ElementsAre(ReadsMoney("TotalDiaNaoFiscal[0]")));

    EXPECT_EQ(Export<LeitorComEntrada>(exporta)("suprimento", valor.data()), 1);
    EXPECT_EQ(valor.Value(), "2000");
    EXPECT_THAT(Sent(), ElementsAre("LeNaoFiscal;NomeNaoFiscal=\"suprimento\"",
                                    ReadsMoney("TotalDiaNaoFiscal[0]")));

    // The buffer still holds "2000" from the call before, so the empty result proves it was
    // cleared. The refused look-up is the last command sent; no amount is read after it.
    EXPECT_EQ(Export<LeitorComEntrada>(exporta)("Troco", valor.data()), 0);
    EXPECT_EQ(valor.Value(), "");
    EXPECT_EQ(UltimoErro().codigo, 8015);
    EXPECT_THAT(Sent(), ElementsAre("LeNaoFiscal;NomeNaoFiscal=\"Troco\""));
  }
}

// A refused index empties the buffer that held the earlier name and keeps the printer's own code,
// 8018. The malformed index is stopped before anything is sent and reports -7.
TEST_F(LeitoresTest, ManagerialReportNameByIndex) {
  Load();
  GuardedBuffer nome(SARVO_MAX_NOME_GERENCIAL);
  auto le = Export<LeitorComEntrada>("Sarvo_LeNomeRelatorioGerencial");
  EXPECT_EQ(le("0", nome.data()), 1);
  EXPECT_EQ(nome.Value(), "RELATORIO GERAL");
  EXPECT_EQ(Retorno(), "RELATORIO GERAL\r\n");
  EXPECT_THAT(Sent(), ElementsAre("LeGerencial;CodGerencial=0"));

  EXPECT_EQ(le("7", nome.data()), 0);
  EXPECT_EQ(nome.Value(), "");
  EXPECT_EQ(UltimoErro().codigo, 8018);
  // Drops the refused LeGerencial command, so that the emptiness check below speaks of the
  // malformed index alone.
  Sent();

  // The index travels without quotes: only digits may reach the frame.
  EXPECT_EQ(le("1 CodGerencial=0", nome.data()), 0);
  EXPECT_EQ(UltimoErro().codigo, -7);
  EXPECT_THAT(Sent(), IsEmpty());
}

// --- Detail memory and the serial-number scramble ----------------------------------------------

TEST_F(LeitoresTest, DetailMemoryShareAndSize) {
  struct Case {
    std::int64_t usado, livre;
    std::string percentual, tamanho;
  };
  const Case cases[] = {
      {0, 1048576, "99,99%", "8388608"},
      {5000, 1048576, "49,99%", "8388608"},
      {9500, 52428800, "04,99%", "268435456"},
      {10000, 0, "00,00%", "0"},  // full: not read as almost empty
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usado);
    Model([&](PrinterModel& m) {
      m.SetInteger("PercentualMFDUtilizada", c.usado);
      m.SetInteger("MFDLivre", c.livre);
    });
    GuardedBuffer percentual(6), tamanho(SARVO_MAX_TAMANHO_MFD);
    EXPECT_EQ(Le("Sarvo_PercentualLivreMFD", percentual), 1);
    EXPECT_EQ(percentual.Value(), c.percentual);
    EXPECT_EQ(Le("Sarvo_TamanhoTotalMFD", tamanho), 1);
    EXPECT_EQ(tamanho.Value(), c.tamanho);
    EXPECT_TRUE(percentual.Untouched() && tamanho.Untouched());
    EXPECT_EQ(Retorno(), c.tamanho + "\r\n");
    // The first command belongs to the percentage reader. The other two belong to the size reader,
    // which takes the free bytes and then asks for the used share again instead of reusing the
    // earlier answer.
    EXPECT_THAT(Sent(),
                ElementsAre(ReadsInteger("PercentualMFDUtilizada"), ReadsInteger("MFDLivre"),
                            ReadsInteger("PercentualMFDUtilizada")));
  }
}

// Goes there and back through two exports. The scrambled text must have the same length but differ
// from the original, and the single command in the record shows that unscrambling reads nothing
// from the printer.
TEST_F(LeitoresTest, ScrambledSerialNumberComesBackUnscrambled) {
  Load();
  const std::string serie = "SV010000000000000001";
  Model(Text("NumeroSerieECF", serie));
  GuardedBuffer embaralhado(SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO);
  EXPECT_EQ(Le("Sarvo_NumeroSerieCriptografado", embaralhado), 1);
  // This text is passed on below as a C string, so a zero byte inside it would cut the number
  // short. The size check that follows would catch that.
  const std::string texto = embaralhado.Value();
  ASSERT_EQ(texto.size(), serie.size());
  EXPECT_NE(texto, serie);
  EXPECT_EQ(Retorno(), texto + "\r\n");

  GuardedBuffer claro(SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO);
  EXPECT_EQ(
      Export<LeitorComEntrada>("Sarvo_NumeroSerieDescriptografado")(texto.c_str(), claro.data()),
      1);
  EXPECT_EQ(claro.Value(), serie);
  EXPECT_TRUE(embaralhado.Untouched() && claro.Untouched());
  EXPECT_THAT(Sent(), ElementsAre(ReadsText("NumeroSerieECF")));
}

// --- PAF parameters ------------------------------------------------------------------------

TEST_F(LeitoresTest, PafParametersCarryTheSerialNumberInTheFourthOutput) {
  Load();
  Model([](PrinterModel& m) {
    m.SetClock({{5, 3, 2024}, {10, 9, 8}});
    m.SetText("CNPJ", "11222333000181");
    m.SetText("IE", "ISENTO");
    m.SetText("NumeroSerieECF", "SV7");
    m.SetInteger("ECF", 3);
    m.SetMoney("GT", MoneyFromCents(777));
  });
  // The widths follow the order of the outputs: four padded ones around the date and time, with
  // the serial number as read. The state registration is read too but has no buffer here.
  GuardedBuffer cnpj(18), data(6), hora(6), serie(SARVO_MAX_NUMERO_SERIE), caixa(4), gt(18);
  using Paf = int32_t(char*, char*, char*, char*, char*, char*);
  EXPECT_EQ(Export<Paf>("Sarvo_LeParametrosPAF")(cnpj.data(), data.data(), hora.data(),
                                                 serie.data(), caixa.data(), gt.data()),
            1);
  EXPECT_EQ(cnpj.Value(), "11222333000181    ");
  EXPECT_EQ(data.Value() + "|" + hora.Value(), "050324|100908");
  EXPECT_EQ(serie.Value(), "SV7");
  EXPECT_EQ(caixa.Value(), "0003");
  EXPECT_EQ(gt.Value(), "000000000000000777");
  for (const GuardedBuffer* b : {&cnpj, &data, &hora, &serie, &caixa, &gt}) {
    EXPECT_TRUE(b->Untouched());
  }
  // With six outputs, RETORNO.TXT ends up with the last one, the grand total, unlike the
  // two-output readers, which leave their first.
  EXPECT_EQ(Retorno(), "000000000000000777\r\n");
  // The serial number is read before the date and time although it is handed back after them.
  EXPECT_THAT(Sent(), ElementsAre(ReadsText("CNPJ"), ReadsText("IE"), ReadsText("NumeroSerieECF"),
                                  "LeData;NomeData=\"Data\"", "LeHora;NomeHora=\"Hora\"",
                                  ReadsInteger("ECF"), ReadsMoney("GT")));

  // The first failure ends it: nothing after the serial number is read.
  printer.AddFault("LeTexto", 3, Fault::Error("8003"));
  EXPECT_EQ(Export<Paf>("Sarvo_LeParametrosPAF")(cnpj.data(), data.data(), hora.data(),
                                                 serie.data(), caixa.data(), gt.data()),
            0);
  // Three commands are the three texts; the date, time, cash register number and grand total must
  // not follow.
  EXPECT_EQ(Sent().size(), 3u);
}

// --- A coupon run moves what the readers return ------------------------------------------------

TEST_F(LeitoresTest, ReadersFollowACouponRun) {
  Load();
  Model([](PrinterModel& m) {
    m.SetClock({{5, 3, 2024}, {9, 0, 0}});
    m.SetInteger("COO", 40);
    m.SetMoney("GT", MoneyFromCents(100000));
  });
  auto comando = Export<int32_t(const char*, const char*)>("Sarvo_ExecutaComando");
  // ASSERT is used for the commands because a failed step would make the later figures
  // meaningless.
  ASSERT_EQ(comando("AbreCupomFiscal", ""), 1);
  ASSERT_EQ(comando("VendeItem",
                    "CodAliquota=0 CodProduto=\"1\" NomeProduto=\"Cafe\" PrecoUnitario=12,50 "
                    "Quantidade=2"),
            1);
  ASSERT_EQ(comando("PagaCupom", "CodMeioPagamento=-2 Valor=30,00"), 1);
  ASSERT_EQ(comando("EncerraDocumento", "Operador=\"Ana\""), 1);

  GuardedBuffer b6(6), b18(18), b14(14), valor(SARVO_MAX_VALOR), inicial(6), final(6);
  EXPECT_EQ(Le("Sarvo_NumeroCupom", b6), 1);
  EXPECT_EQ(b6.Value(), "000041");
  EXPECT_EQ(Le("Sarvo_VendaBruta", b14), 1);
  EXPECT_EQ(b14.Value(), "00000000002500");
  EXPECT_EQ(Le("Sarvo_GrandeTotal", b18), 1);
  EXPECT_EQ(b18.Value(), "000000000000102500");
  EXPECT_EQ(Le("Sarvo_TotalDocTroco", valor), 1);
  EXPECT_EQ(valor.Value(), "500");
  EXPECT_EQ(Export<Leitor2>("Sarvo_InicioFimCOOsMFD")(inicial.data(), final.data()), 1);
  // The coupon was the day's first document.
  EXPECT_EQ(inicial.Value() + "|" + final.Value(), "000041|000041");
  EXPECT_EQ(Le("Sarvo_DataMovimento", b6), 1);
  EXPECT_EQ(b6.Value(), "050324");
  EXPECT_EQ(Export<LeitorComEntrada>("Sarvo_ValorFormaPagamento")("Dinheiro", valor.data()), 1);
  // The expected cash amount is taken from the emulator rather than written here, so the test does
  // not fix how change affects it. The register holds hundredths of a cent, hence the division by
  // 100 to get cents.
  std::int64_t dinheiro = 0;
  Model([&](PrinterModel& m) { dinheiro = m.Money("TotalDiaDinheiro").value_or(0) / 100; });
  // Guards the comparison below: a missing register would give 0, and a reader returning "0" would
  // then pass unnoticed.
  EXPECT_GT(dinheiro, 0);
  EXPECT_EQ(valor.Value(), std::to_string(dinheiro));
}

// --- Families ------------------------------------------------------------------------------

TEST_F(LeitoresTest, ReceiptPrinterFamilyGetsTheReportOfEachExport) {
  struct Case {
    const char* exporta;
    std::size_t width;
    std::string value;
    std::string mensagem;
  };
  const Case cases[] = {
      {"Sarvo_NumeroCupom", 6, "000000", "Nao Implementado: Sarvo_NumeroCupom"},
      {"Sarvo_VersaoFirmware", SARVO_MAX_VERSAO_FIRMWARE, "",
       "Nao Implementado: Sarvo_VersaoFirmWare"},
      {"Sarvo_SubTotalComprovanteNaoFiscalMFD", SARVO_MAX_VALOR, "",
       "Nao Implementado:SubTotalComprovanteNaoFiscalMFD"},
      {"Sarvo_DataMovimentoUltimaReducaoMFD", 6, "",
       "Nao Implementado:Sarvo_DataMovimentoUltimaReducaoMFD"},
      {"Sarvo_TotalIcmsCupom", 14, std::string(14, '0'), "Nao Implementado: Sarvo_TotalIcmsCupom"},
  };
  Load("SARVO_KIRO_SERIAL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    GuardedBuffer buffer(c.width);
    EXPECT_EQ(Le(c.exporta, buffer), 0);
    EXPECT_EQ(buffer.Value(), c.value);
    EXPECT_EQ(Retorno(), c.value + "\r\n");
    EXPECT_EQ(UltimoErro().codigo, -3);
    EXPECT_EQ(UltimoErro().mensagem, c.mensagem);
  }

  // The start/end readers report -3 as the others do, with zeros in both outputs.
  GuardedBuffer inicial(18), final(18);
  EXPECT_EQ(Export<Leitor2>("Sarvo_InicioFimGTsMFD")(inicial.data(), final.data()), 0);
  EXPECT_EQ(inicial.Value() + final.Value(), std::string(36, '0'));
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_InicioFimGTsMFD");
  EXPECT_EQ(Export<Leitor2>("Sarvo_InicioFimCOOsMFD")(inicial.data(), final.data()), 0);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_InicioFimCOOsMFD");

  // The scramble reports -3 and leaves the buffer and RETORNO.TXT alone.
  GuardedBuffer serie(SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO);
  // Taken just before the call, so the check holds whatever the preceding readers wrote there.
  const std::string antes = Retorno();
  EXPECT_EQ(Le("Sarvo_NumeroSerieCriptografado", serie), 0);
  // Stricter than Untouched(), which allows writing within the width: here the buffer must not
  // have been written at all.
  EXPECT_TRUE(serie.Pristine());
  EXPECT_EQ(Retorno(), antes);
  EXPECT_EQ(UltimoErro().codigo, -3);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_NumeroSerieCriptografado");

  // Unscrambling needs no printer.
  EXPECT_EQ(Export<LeitorComEntrada>("Sarvo_NumeroSerieDescriptografado")("\xD2", serie.data()), 1);
  // Covers the whole test: the refusals above are decided in the library, without a frame reaching
  // the printer.
  EXPECT_THAT(printer.ReceivedFrames(), IsEmpty());
}

// Same idea as LeitoresTest, but with the emulator in its classic role. It has no Le helper, so
// its tests call Export directly.
class LeitoresClassicosTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  LeitoresClassicosTest() : LibraryOnEmulator(emulator::Emulator::Role::Classic) {}
};

// A supported reader comes first, to show that the printer does answer in this family. The
// refusals then use two codes, -3 and -2, each with its own wording, and the name in the message
// may differ from the export called, as in SARVO650_TotalDocTroco.
TEST_F(LeitoresClassicosTest, ClassicFamilyReadsItsRegistersOrReportsWithTheClassicNames) {
  Load("SARVO_650");
  Model([](PrinterModel& m) { m.SetInteger("COO", 41); });
  GuardedBuffer numero(6);
  EXPECT_EQ(Export<Leitor>("Sarvo_NumeroCupom")(numero.data()), 1);
  EXPECT_EQ(numero.Value(), "000041");

  struct Case {
    const char* exporta;
    int32_t codigo;
    std::string mensagem;
  };
  const Case cases[] = {
      {"Sarvo_NumeroLoja", -3, "Nao Implementado:Sarvo_NumeroLoja"},
      {"Sarvo_ModeloImpressora", -3, "Nao Implementado: Sarvo_ModeloImpressora"},
      {"Sarvo_TotalDocTroco", -2, "Comando Inexistente para este modelo:SARVO650_TotalDocTroco"},
      {"Sarvo_TotalDiaTroco", -2, "Comando Inexistente para este modelo:Sarvo_TotalDiaTroco"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exporta);
    // One width serves these cases, because the test checks the return value and the error, not
    // the text handed back.
    GuardedBuffer buffer(SARVO_MAX_VALOR);
    EXPECT_EQ(Export<Leitor>(c.exporta)(buffer.data()), 0);
    EXPECT_EQ(UltimoErro().codigo, c.codigo);
    EXPECT_EQ(UltimoErro().mensagem, c.mensagem);
  }
  GuardedBuffer valor(SARVO_MAX_VALOR);
  // Called under its MFD name, this export reports the name without that ending.
  EXPECT_EQ(Export<LeitorComEntrada>("Sarvo_ValorTotalizadorNaoFiscalMFD")("1", valor.data()), 0);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado:Sarvo_ValorTotalizadorNaoFiscal");
}

}  // namespace
