// The non-fiscal document exports through the real libsarvo.so: whole documents against the
// emulator on a pseudo-terminal, checked against the emulator's model, in the Corbex and classic
// families, and the reports of the families that lack an operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "emulator/ReaderRegisters.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Emulator;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::LibraryOnEmulator;

// Takes the function type from the declaration in sarvo.h and the lookup name from the same token,
// so a call cannot be made with another export's signature. It expands to a use of a variable
// called `lib`, so that name must be in scope wherever it is used, lambdas included.
#define EXPORT(name) lib.Export<decltype(name)>(#name)

// Each test gets its own library and emulator, then picks the printer family and the INI lines
// through lib.Load before the first export.
class NaoFiscalTest : public testing::Test {
 protected:
  // The model keeps money in hundredths of a cent, so 500000 comes back as 5000. A register the
  // model does not have gives -100 / 100 = -1, which keeps it apart from a real zero.
  std::int64_t Cents(const std::string& name) {
    std::int64_t value = -1;
    lib.Model([&](emulator::PrinterModel& m) { value = m.Money(name).value_or(-100) / 100; });
    return value;
  }
  std::int64_t Count(const std::string& name) {
    std::int64_t value = 0;
    lib.Model([&](emulator::PrinterModel& m) { value = m.Count(name); });
    return value;
  }
  // Text of the newest entry on the detail tape. The tape must not be empty, because back() has no
  // check, so call it only after something was printed.
  std::string LastPrinted() {
    std::string image;
    lib.Model([&](emulator::PrinterModel& m) { image = m.DetailTape().back().image; });
    return image;
  }

  LibraryOnEmulator lib;
};

// On a fresh printer and the library's default codes, cash-in is booked as "Suprimento" and
// cash-out as "Sangria": on each receipt, in the Z and in the RFD file's E17 records.
TEST_F(NaoFiscalTest, CashInAndCashOutKeepTheirNamesOnTheTapeTheZAndE17) {
  // PathRFD is the Windows path of the folder created on the next line and read back at the end of
  // the test.
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\nLMFAutomatico=0\r\nPathRFD=C:\\RFD\\\r\n");
  std::filesystem::create_directories(lib.host.Host() + "/RFD");
  // A fixed clock makes the Z below repeatable: its time argument, 090100, is one minute after
  // this.
  lib.Model([](emulator::PrinterModel& m) { m.SetClock({{4, 3, 2024}, {9, 0, 0}}); });
  const std::int64_t coo = Count("COO");

  // Amounts are strings of cents: "5000" is 50,00 and is read back below as 5000.
  EXPECT_EQ(EXPORT(Sarvo_Suprimento)("5000", ""), 1);
  EXPECT_THAT(LastPrinted(), AllOf(HasSubstr("Suprimento"), Not(HasSubstr("Sangria"))));
  EXPECT_EQ(EXPORT(Sarvo_Sangria)("1250"), 1);
  EXPECT_THAT(LastPrinted(), AllOf(HasSubstr("Sangria"), Not(HasSubstr("Suprimento"))));

  // Two receipts move both the document counter and the non-fiscal counter by two. Cash-in lands
  // in totalizer 0 and cash-out in totalizer 1, each with its own count of one.
  EXPECT_EQ(Count("COO"), coo + 2);
  EXPECT_EQ(Count("GNF"), 2);
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[0]"), 5000);
  EXPECT_EQ(Count("CON[0]"), 1);
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[1]"), 1250);
  EXPECT_EQ(Count("CON[1]"), 1);

  // Must follow both receipts, since the names and totals expected in the Z and in E17 come from
  // them.
  ASSERT_EQ(EXPORT(Sarvo_ReducaoZ)("", "090100"), 1) << lib.UltimoErro().mensagem;
  std::string z;
  lib.Model([&](emulator::PrinterModel& m) { z = m.DetailTape().back().tape.image; });
  EXPECT_THAT(z, HasSubstr("00 Suprimento"));
  EXPECT_THAT(z, HasSubstr("01 Sangria"));

  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  // Padded name to value. The header's 46 characters plus the 6 of the CRZ put the name at offset
  // 52, and 52 + 15 puts the value at 67.
  std::map<std::string, std::string> e17;
  for (const auto& entry : std::filesystem::directory_iterator(lib.host.Host() + "/RFD")) {
    const std::string texto = lib.host.Read("host/RFD/" + entry.path().filename().string());
    std::size_t inicio = 0, fim;
    // Takes only lines closed by CRLF; a last piece without one is left out.
    while ((fim = texto.find("\r\n", inicio)) != std::string::npos) {
      const std::string linha = texto.substr(inicio, fim - inicio);
      inicio = fim + 2;
      // E17: header 3 + 20 + 1 + 20 + 2, CRZ 6, name 15, value 13.
      if (linha.starts_with("E17")) e17[linha.substr(52, 15)] = linha.substr(67, 13);
    }
  }
  // The whole map is compared, so a third E17 name fails as well as a wrong total. Names are
  // padded with spaces to 15 characters and values with zeros to 13 digits.
  EXPECT_EQ(e17, (std::map<std::string, std::string>{{"Suprimento     ", "0000000005000"},
                                                     {"Sangria        ", "0000000001250"}}));
}

TEST_F(NaoFiscalTest, RefusedOpenOfACashInReportsTheOpensError) {
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  // Refuses the first open only, with the code, name and text that must come out of the library's
  // error report.
  lib.printer.AddFault("AbreCupomNaoFiscal", 1,
                       emulator::Fault::Error("8011", "ErroCMDDocumentoEmEmissao", "aberto"));
  EXPECT_EQ(EXPORT(Sarvo_Suprimento)("100", "0"), 0);
  // Pins the whole traffic of the failed call, so a command added or dropped around the open shows
  // up here.
  EXPECT_EQ(lib.Sent().size(), 4u);
  LibraryOnEmulator::Erro erro = lib.UltimoErro();
  EXPECT_EQ(erro.codigo, 8011);
  // The message joins the error's name and its text with " - ".
  EXPECT_EQ(erro.mensagem, "ErroCMDDocumentoEmEmissao - aberto");
}

TEST_F(NaoFiscalTest, StepByStepReceiptWithAdjustmentsPaymentAndClose) {
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  // The receipt below books into totalizer 2, so it has to be defined before the first item.
  lib.Model([](emulator::PrinterModel& m) { emulator::DefineNonFiscalTotalizer(m, 2, "Conta"); });

  EXPECT_EQ(EXPORT(Sarvo_AbreRecebimentoNaoFiscalMFD)("", "Ana", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_EfetuaRecebimentoNaoFiscalMFD)("2", "1000"), 1);
  // A percentage is given in hundredths: "1000" is 10,00%, which takes 100 off the 1000 of item 1
  // and leaves 900.
  EXPECT_EQ(EXPORT(Sarvo_AcrescimoItemNaoFiscalMFD)("1", "D", "%", "1000"), 1);  // -1,00
  EXPECT_EQ(EXPORT(Sarvo_EfetuaRecebimentoNaoFiscalMFD)("2", "300"), 1);
  EXPECT_EQ(EXPORT(Sarvo_CancelaItemNaoFiscalMFD)("2"), 1);
  // With item 2 cancelled the receipt stands at 900; this surcharge of 50 makes 950 due, and the
  // payment of 1000 leaves 50 of change.
  EXPECT_EQ(EXPORT(Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD)("A", "$", "50", "0"), 1);
  EXPECT_EQ(EXPORT(Sarvo_EfetuaFormaPagamento)("Dinheiro", "1000"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaRecebimentoNaoFiscalMFD)("Volte sempre"), 1);

  // The totalizer holds the item after its own discount, 1000 - 100. The surcharge on the whole
  // receipt is not part of it, and neither is the cancelled 300.
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[2]"), 900);
  EXPECT_EQ(Count("CON[2]"), 1);
  EXPECT_EQ(Cents("TotalDocTroco"), 50);
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 0);  // no fiscal sale
  EXPECT_THAT(LastPrinted(), HasSubstr("Volte sempre"));
}

TEST_F(NaoFiscalTest, CancelledReceiptLeavesTheTotalizerAlone) {
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  EXPECT_EQ(EXPORT(Sarvo_AbreRecebimentoNaoFiscalMFD)("", "", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_EfetuaRecebimentoNaoFiscalMFD)("1", "700"), 1);
  EXPECT_EQ(EXPORT(Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD)("A", "$", "100"), 1);
  // The cancellation names the same letter, "A", that the adjustment was made with.
  EXPECT_EQ(EXPORT(Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD)("A"), 1);
  EXPECT_EQ(EXPORT(Sarvo_CancelaRecebimentoNaoFiscalMFD)("", "", ""), 1);
  EXPECT_EQ(Count("NFC"), 1);
  EXPECT_EQ(Cents("TotalDiaNaoFiscal[1]"), 0);
  // Zero means no document is left open after the cancellation.
  EXPECT_EQ(Count("TipoDocEmEmissao"), 0);
}

TEST_F(NaoFiscalTest, LinkedReceiptAfterACouponThenReprintCopyAndReversal) {
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  EXPECT_EQ(EXPORT(Sarvo_AbreCupom)(""), 1);
  EXPECT_EQ(EXPORT(Sarvo_VendeItem)("1", "Cafe", "FF", "I", "1", 2, "500", "", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaCupom)("Cartao", "A", "%", "0", "500", ""), 1);
  // Read while the coupon is still the newest document, so this is its own number. Every document
  // printed after it moves the counter on.
  const std::string cupom = std::to_string(Count("COO"));

  EXPECT_EQ(EXPORT(Sarvo_AbreComprovanteNaoFiscalVinculado)("Cartao", "500", cupom.c_str()), 1);
  EXPECT_EQ(EXPORT(Sarvo_UsaComprovanteNaoFiscalVinculado)("Autorizado 123"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaComprovanteNaoFiscalVinculado)(), 1);
  EXPECT_EQ(Count("CDC"), 1);
  EXPECT_THAT(LastPrinted(), HasSubstr("Autorizado 123"));

  // The copy repeats the voucher's text, so it needs the voucher closed just above.
  EXPECT_EQ(EXPORT(Sarvo_SegundaViaNaoFiscalVinculadoMFD)(), 1);
  EXPECT_THAT(LastPrinted(), HasSubstr("Autorizado 123"));
  EXPECT_EQ(EXPORT(Sarvo_ReimpressaoNaoFiscalVinculadoMFD)(), 1);
  // The current COO is now the reprint's, not a voucher's: the printer refuses the reversal.
  EXPECT_EQ(EXPORT(Sarvo_EstornoNaoFiscalVinculadoMFD)("", "", ""), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8046);
}

TEST_F(NaoFiscalTest, ReversalOfTheVoucherJustClosed) {
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  EXPECT_EQ(EXPORT(Sarvo_AbreCupom)(""), 1);
  EXPECT_EQ(EXPORT(Sarvo_VendeItem)("1", "Cafe", "FF", "I", "1", 2, "500", "", ""), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaCupom)("1", "A", "%", "0", "500", ""), 1);
  // The voucher opens on the payment used to close the coupon, "1" in both calls, even with the
  // next two arguments empty.
  EXPECT_EQ(EXPORT(Sarvo_AbreComprovanteNaoFiscalVinculadoMFD)("1", "", "", "1", "Ana", "Rua"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaComprovanteNaoFiscalVinculado)(), 1);
  // Taken before the reversal, which prints a document of its own and moves the counter.
  const std::int64_t coo = Count("COO");
  // Drops the traffic so far, so that the next Sent() shows the reversal alone.
  lib.Sent();
  EXPECT_EQ(EXPORT(Sarvo_EstornoNaoFiscalVinculadoMFD)("", "", ""), 1);
  // With empty arguments the library asks the printer for the current COO and reverses that
  // number. This is why the voucher must be the last document printed, and why a reprint in
  // between makes the reversal fail.
  EXPECT_THAT(lib.Sent(), ElementsAre("LeInteiro;NomeInteiro=\"COO\"",
                                      "EstornaCreditoDebito;COO=" + std::to_string(coo)));
  EXPECT_EQ(Count("COO"), coo + 1);
}

TEST_F(NaoFiscalTest, XFlagOfTheReceiptIsAMissingCommandWithoutTraffic) {
  lib.Load("SARVO_KYT");
  // Refused inside the library with -2, a different code from the -3 of a family that lacks the
  // operation.
  EXPECT_EQ(EXPORT(Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD)("X", "%", "1", "1"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -2);
  EXPECT_THAT(lib.Sent(), IsEmpty());
}

// What a family without the operation reports, by export.
TEST_F(NaoFiscalTest, FamiliesWithoutTheOperationReportIt) {
  // The call receives the library as a parameter named `lib`, which lets EXPORT work inside
  // lambdas that capture nothing.
  struct Caso {
    const char* modelo;
    std::function<int32_t(LibraryOnEmulator&)> chamada;
    const char* mensagem;
  };
  // Messages are compared whole, so their small differences count: the SARVO_640 and SARVO_650
  // texts have no space after the colon and the SARVO_KIRO_SERIAL ones do, while one export
  // reports itself under the SarvoKyt_ prefix.
  const std::vector<Caso> casos = {
      {"SARVO_640",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_RecebimentoNaoFiscal)("1", "1", "1"); },
       "Nao Implementado:Sarvo_RecebimentoNaoFiscal"},
      {"SARVO_650",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_CancelaItemNaoFiscalMFD)("1"); },
       "Nao Implementado:Sarvo_CancelaItemNaoFiscalMFD"},
      {"SARVO_650",
       [](LibraryOnEmulator& lib) {
         return EXPORT(Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD)("A", "$", "100");
       },
       "Nao Implementado:Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD"},
      {"SARVO_640",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_ReimpressaoNaoFiscalVinculadoMFD)(); },
       "Nao Implementado:Sarvo_ReimpressaoNaoFiscalVinculadoMFD"},
      {"SARVO_640",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_FechaRecebimentoNaoFiscalMFD)("x"); },
       "Nao Implementado:Sarvo_FechaRecebimentoNaoFiscalMFD"},
      {"SARVO_640",
       [](LibraryOnEmulator& lib) {
         return EXPORT(Sarvo_AbreComprovanteNaoFiscalVinculadoMFD)("", "", "", "", "", "");
       },
       "Nao Implementado:SarvoKyt_AbreComprovanteNaoFiscalVinculadoMFD"},
      {"SARVO_KIRO_SERIAL", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_Sangria)("100"); },
       "Nao Implementado: Sarvo_Sangria"},
      {"SARVO_KIRO_SERIAL",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_SegundaViaNaoFiscalVinculadoMFD)(); },
       "Nao Implementado: Sarvo_SegundaViaNaoFiscalVinculadoMFD"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    // A new library for each case, hiding the fixture's member, so no error or model carries over
    // from the case before.
    LibraryOnEmulator lib;
    lib.Load(caso.modelo);
    EXPECT_EQ(caso.chamada(lib), 0);
    LibraryOnEmulator::Erro erro = lib.UltimoErro();
    EXPECT_EQ(erro.codigo, -3);
    EXPECT_EQ(erro.mensagem, caso.mensagem);
    EXPECT_THAT(lib.Sent(), IsEmpty());
  }
}

class NaoFiscalClassicoTest : public testing::Test {
 protected:
  // The emulator must speak the classic protocol here, so the role is given at construction and
  // not left to the default.
  NaoFiscalClassicoTest() : lib(Emulator::Role::Classic) {}
  LibraryOnEmulator lib;
};

TEST_F(NaoFiscalClassicoTest, CashOutAndLinkedReceiptUseTheClassicCommands) {
  lib.Load("SARVO_640");
  EXPECT_EQ(EXPORT(Sarvo_Sangria)("1000"), 1);
  EXPECT_EQ(EXPORT(Sarvo_AbreComprovanteNaoFiscalVinculado)("Cartao", "100", "1"), 1);
  EXPECT_EQ(EXPORT(Sarvo_UsaComprovanteNaoFiscalVinculado)("linha"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaComprovanteNaoFiscalVinculado)(), 1);
  std::vector<std::string> comandos = lib.printer.ReceivedCommands();
  // Four exports give six commands, so at least one export sends more than one. Both the numbers
  // and their order are part of what is checked.
  EXPECT_THAT(comandos, ElementsAre("22", "23", "21", "20", "260", "21"));
}

}  // namespace
