// The Corbex programming implementations: our own Biblioteca loaded from a real SARVO.INI, the
// real serial code on a pseudo-terminal, the emulated printer on the other side.
#include "commands/ProgramacaoCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/CouponCommands.h"
#include "emulator/Emulator.h"
#include "support/CorbexLibraryTest.h"

namespace {

using emulator::Fault;
using sarvo::Biblioteca;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class ProgramacaoCorbexTest : public testing_support::CorbexLibraryTest {
 protected:
  void SetUp() override {
    // Homologar=1 switches on the log, which the speed test reads.
    LoadWith("", "Homologar=1\r\n", 3);
    // Forgets the commands exchanged while loading, so that each test sees only its own.
    printer.ClearReceived();
  }

  // Runs the change with the printer locked, so everything read or written in one call belongs to
  // one state of the model.
  template <class Change>
  void Model(Change change) {
    auto lock = printer.Lock();
    change(printer.Model());
  }
};

struct Escrita {
  const char* nome;
  std::function<int32_t(Biblioteca&)> chamada;
  std::string quadro;  // "command;parameters"
};

TEST_F(ProgramacaoCorbexTest, EachWriteSendsOneCommandThePrinterTakes) {
  // Truncation and rounding are accepted only in technical intervention; without this both cases
  // would be refused.
  Model([](emulator::PrinterModel& model) { model.SetIndicator("IntervencaoTecnica", 1); });
  // Order matters for one register: truncation writes 1 and rounding then writes 0, which is the
  // value checked at the end. A quote inside a text travels as \x22, so it cannot close the quoted
  // parameter early, and the model gets it back as a quote.
  const std::vector<Escrita> casos = {
      {"plural", [](Biblioteca& b) { return sarvo::ProgramaMoedaPluralCorbex(b, "Dolares"); },
       "EscreveTexto;NomeTexto=\"NomeMoedaPlural\" ValorTexto=\"Dolares\""},
      {"singular", [](Biblioteca& b) { return sarvo::ProgramaMoedaSingularCorbex(b, "Dolar"); },
       "EscreveTexto;NomeTexto=\"NomeMoedaSingular\" ValorTexto=\"Dolar\""},
      {"symbol with a quote escaped",
       [](Biblioteca& b) { return sarvo::AlteraSimboloMoedaCorbex(b, "U\"$"); },
       "EscreveTexto;NomeTexto=\"SimboloMoeda\" ValorTexto=\"U\\x22$\""},
      {"truncation", [](Biblioteca& b) { return sarvo::ProgramaTruncamentoCorbex(b); },
       "EscreveInteiro;NomeInteiro=\"Arredondamento\" ValorInteiro=1"},
      {"rounding", [](Biblioteca& b) { return sarvo::ProgramaArredondamentoCorbex(b); },
       "EscreveInteiro;NomeInteiro=\"Arredondamento\" ValorInteiro=0"},
      {"line spacing", [](Biblioteca& b) { return sarvo::EspacoEntreLinhasCorbex(b, 12); },
       "EscreveInteiro;NomeInteiro=\"EspacamentoLinhas\" ValorInteiro=12"},
      {"one-line sale",
       [](Biblioteca& b) { return sarvo::AtivaDesativaVendaUmaLinhaMFDCorbex(b, 1); },
       "EscreveInteiro;NomeInteiro=\"ImprimeItem1Linha\" ValorInteiro=1"},
      {"department", [](Biblioteca& b) { return sarvo::NomeiaDepartamentoCorbex(b, 7, "BEBIDAS"); },
       "DefineDepartamento;CodDepartamento=7 NomeDepartamento=\"BEBIDAS\""},
      {"non-fiscal totalizer",
       [](Biblioteca& b) { return sarvo::NomeiaTotalizadorNaoSujeitoIcmsCorbex(b, 4, "TAXA"); },
       "DefineNaoFiscal;CodNaoFiscal=4 NomeNaoFiscal=\"TAXA\""},
      {"managerial report, index as given",
       [](Biblioteca& b) { return sarvo::NomeiaRelatorioGerencialMFDCorbex(b, "03", "CAIXA"); },
       "DefineGerencial;CodGerencial=03 NomeGerencial=\"CAIXA\""},
      {"speed", [](Biblioteca& b) { return sarvo::ProgramaBaudRateCorbex(b, "38400"); },
       "EscreveInteiro;NomeInteiro=\"BaudRate\" ValorInteiro=38400"},
  };
  for (const Escrita& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(caso.chamada(b), 1) << b.UltimoErro << " " << b.MensagemErro;
    // Exactly one command for each call. Sent() hands over only what came since it was last asked,
    // so the cases do not add up.
    EXPECT_THAT(Sent(), ElementsAre(caso.quadro));
  }
  // Reads the values back from the printer's side, which shows that the frames were understood and
  // not only sent. The managerial index went out as "03" and landed in slot 3.
  Model([](emulator::PrinterModel& model) {
    EXPECT_EQ(model.Text("NomeMoedaPlural"), "Dolares");
    EXPECT_EQ(model.Text("SimboloMoeda"), "U\"$");
    EXPECT_EQ(model.Integer("Arredondamento"), 0);
    EXPECT_EQ(model.Text("NomeDepartamento[7]"), "BEBIDAS");
    EXPECT_EQ(model.Text("NomeNaoFiscal[4]"), "TAXA");
    EXPECT_EQ(model.Text("NomeGerencial[3]"), "CAIXA");
    EXPECT_EQ(model.Integer("BaudRate"), 38400);
  });
}

TEST_F(ProgramacaoCorbexTest, WriteRefusedByThePrinterIsReturned) {
  // Only the first DefineDepartamento is refused, and the code 8011 has to reach UltimoErro
  // unchanged.
  printer.AddFault("DefineDepartamento", 1, Fault::Error("8011"));
  EXPECT_EQ(sarvo::NomeiaDepartamentoCorbex(b, 1, "X"), 0);
  EXPECT_EQ(b.UltimoErro, 8011);
  // The printer's own rule: the totalization mode changes only in technical intervention.
  EXPECT_EQ(sarvo::ProgramaTruncamentoCorbex(b), 0);
  EXPECT_EQ(b.UltimoErro, 8070);
  // The refused write left the old mode in place.
  Model([](emulator::PrinterModel& model) { EXPECT_EQ(model.Integer("Arredondamento"), 0); });
}

// Arguments that would reach the printer or the INI file in a shape they must not take.
TEST_F(ProgramacaoCorbexTest, RefusedArgumentsSendAndKeepNothing) {
  // Each case gives the code and the exact message, since the two kinds of refusal differ: -7
  // names the bad argument and -2 does not.
  struct Caso {
    const char* nome;
    std::function<int32_t(Biblioteca&)> chamada;
    int32_t erro;
    const char* mensagem;
  };
  // The inner lambda copies the index, because it is called after this function's own parameter is
  // gone.
  auto gerencial = [](std::string indice) {
    return [=](Biblioteca& b) { return sarvo::NomeiaRelatorioGerencialMFDCorbex(b, indice, "Y"); };
  };
  auto aplicativo = [](std::string id) {
    return [=](Biblioteca& b) { return sarvo::ProgramaIdAplicativoMFD(b, id); };
  };
  // The managerial index goes into the frame without quotes, so anything but digits could add a
  // parameter; the first case would bring in a second NomeGerencial. The application id is kept as
  // a line of the INI file, where a CR or LF would start another line.
  const Caso casos[] = {
      {"managerial index that could shape the frame", gerencial("1 NomeGerencial=\"X\""), -7,
       "Parametro invalido: Indice"},
      {"managerial index with a letter", gerencial("A1"), -7, "Parametro invalido: Indice"},
      {"managerial index with a comma", gerencial("1,5"), -7, "Parametro invalido: Indice"},
      {"empty managerial index", gerencial(""), -7, "Parametro invalido: Indice"},
      {"application id over two lines", aplicativo("PDV 2.0\r\nAplicativo: outro"), -2,
       "Parametro invalido"},
      {"application id with a line feed", aplicativo("PDV\n2.0"), -2, "Parametro invalido"},
      {"application id with a carriage return", aplicativo("PDV\r2.0"), -2, "Parametro invalido"},
  };
  // A known id and a snapshot of the file, so the end of the test can show that neither one moved.
  b.IdAplicativo = "PDV 1.0";
  const std::string ini = host.ReadIni();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(caso.chamada(b), 0);
    EXPECT_EQ(b.UltimoErro, caso.erro);
    EXPECT_EQ(b.MensagemErro, caso.mensagem);
  }
  // Checked once after the loop: not one of the cases may have sent anything.
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(b.IdAplicativo, "PDV 1.0");
  EXPECT_EQ(host.ReadIni(), ini);
}

TEST_F(ProgramacaoCorbexTest, TaxRateGoesToTheSlotThePrinterOffers) {
  // The slot number comes from the printer, so setting its answer to 5 decides where the rate must
  // go.
  Model([](emulator::PrinterModel& model) { model.SetInteger("AliquotaDisponivel", 5); });
  // Without a comma the rate counts hundredths of a percent, so "1700" is 17,00. The last
  // argument, 1, marks a rate that is not ICMS and adds the AliquotaICMS parameter; with 0 the
  // parameter is left out and the printer books the rate as ICMS.
  EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, "1700", 1), 1) << b.MensagemErro;
  EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"AliquotaDisponivel\"",
                                  "DefineAliquota;CodAliquotaProgramavel=5 "
                                  "PercentualAliquota=17,00 AliquotaICMS = false"));
  Model([](emulator::PrinterModel& model) {
    std::optional<emulator::TaxRate> rate = emulator::ProgrammedTaxRate(model, 5);
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->hundredths, 1700);
    EXPECT_FALSE(rate->icms);
  });
}

TEST_F(ProgramacaoCorbexTest, ASlotReadWithoutDigitsIsNeverSent) {
  for (const char* dados : {"ValorInteiro=", "ValorInteiro=x"}) {
    SCOPED_TRACE(dados);
    // The reply carries the success code 0 but no usable number, so only the library's own check
    // can stop the call.
    printer.AddFault("LeInteiro", 1, Fault::CustomReply("0", dados));
    b.UltimoErro = 0;
    EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, "1700", 0), 0);
    // The error is the library's -7 and names the slot parameter, not the rate, which was valid.
    EXPECT_EQ(b.UltimoErro, -7);
    EXPECT_EQ(b.MensagemErro, "Parametro invalido: CodAliquotaProgramavel");
    // The read went out and no DefineAliquota followed it.
    EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"AliquotaDisponivel\""));
  }
}

TEST_F(ProgramacaoCorbexTest, IcmsRatesFillTheFreeSlotsInTurn) {
  EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, "250", 0), 1) << b.MensagemErro;
  EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, "2500", 0), 1) << b.MensagemErro;
  std::vector<std::string> sent = Sent();
  // Each call makes a read and then a definition, so the definitions stand at 1 and 3. The slot is
  // asked for again each time: the first rate takes 4, and the printer then offers 5.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], "DefineAliquota;CodAliquotaProgramavel=4 PercentualAliquota=2,50");
  EXPECT_EQ(sent[3], "DefineAliquota;CodAliquotaProgramavel=5 PercentualAliquota=25,00");
  Model([](emulator::PrinterModel& model) {
    EXPECT_TRUE(emulator::ProgrammedTaxRate(model, 4)->icms);
  });
}

// A programmed slot cannot be changed again: a rate that cannot be read as one never reaches the
// printer, and a comma gives the percentage itself.
TEST_F(ProgramacaoCorbexTest, RatesThatCannotBeUndoneAreRefusedBeforeAnythingIsSent) {
  // Without a comma only digits up to 9999 pass, so "10000", which would be 100,00, is refused.
  // With a comma at most two decimals are allowed. Signs, dots, spaces, letters and a lone comma
  // are refused too, and none is trimmed or rounded into something valid.
  for (const char* taxa : {"", "-1", "-18,00", "abc", "18a", "18,5%", "1,234", ",", "1,2,3",
                           "10000", "100,00", "99,991", "18.00", " 1800"}) {
    SCOPED_TRACE(taxa);
    b.UltimoErro = 0;
    EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, taxa, 0), 0);
    EXPECT_EQ(b.UltimoErro, -7);
    EXPECT_EQ(b.MensagemErro, "Parametro invalido: Aliquota");
  }
  EXPECT_THAT(Sent(), IsEmpty());

  struct Caso {
    const char* taxa;
    const char* percentual;
  };
  // Missing decimals are filled with zeros and a missing whole part counts as 0: "18,5" becomes
  // 18,50 and ",5" becomes 0,50. The limit is on the value and not on the length, so "00009999"
  // passes as 99,99.
  for (const Caso& caso : {Caso{"18,5", "18,50"}, Caso{"7,", "7,00"}, Caso{",5", "0,50"},
                           Caso{"99,99", "99,99"}, Caso{"00009999", "99,99"}}) {
    SCOPED_TRACE(caso.taxa);
    ASSERT_EQ(sarvo::ProgramaAliquotaCorbex(b, caso.taxa, 0), 1) << b.MensagemErro;
    // Each call sends the slot read first, so the definition is the last command. Only its ending
    // is compared, because the slot changes from case to case.
    EXPECT_THAT(Sent().back(), EndsWith(std::string("PercentualAliquota=") + caso.percentual));
  }
}

TEST_F(ProgramacaoCorbexTest, FailedPreliminaryReadSendsNothingMore) {
  // Both operations depend on a first read, the free slot for the rate and the current state for
  // daylight saving, so both reads are made to fail.
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  printer.AddFault("LeIndicador", 1, Fault::Error("8003"));
  EXPECT_EQ(sarvo::ProgramaAliquotaCorbex(b, "1700", 0), 0);
  EXPECT_EQ(b.UltimoErro, 8003);
  EXPECT_EQ(sarvo::ProgramaHorarioVeraoCorbex(b), 0);
  // Only the two reads went out. Neither call went on to write from a value it never received.
  EXPECT_THAT(printer.ReceivedCommands(), ElementsAre("LeInteiro", "LeIndicador"));
}

// The call takes no state to set: it reads the indicator and sends the opposite. From 0 the first
// call sends 1, the second reads 1 and sends 0, and the printer ends where it started.
TEST_F(ProgramacaoCorbexTest, DaylightSavingTogglesOnEachCall) {
  EXPECT_EQ(sarvo::ProgramaHorarioVeraoCorbex(b), 1);
  EXPECT_EQ(sarvo::ProgramaHorarioVeraoCorbex(b), 1);
  EXPECT_THAT(
      Sent(),
      ElementsAre("LeIndicador;NomeIndicador=\"HorarioVerao\"", "AcertaHorarioVerao;EntradaHV=1",
                  "LeIndicador;NomeIndicador=\"HorarioVerao\"", "AcertaHorarioVerao;EntradaHV=0"));
  Model([](emulator::PrinterModel& model) { EXPECT_EQ(model.Indicator("HorarioVerao"), 0); });
}

// The expected scan of the payment slots from 0 to `ate`, both included, so Leituras(2) holds
// three reads and Leituras(14) all fifteen.
std::vector<std::string> Leituras(int ate) {
  std::vector<std::string> leituras;
  for (int n = 0; n <= ate; ++n) {
    leituras.push_back("LeMeioPagamento;CodMeioPagamentoProgram=" + std::to_string(n));
  }
  return leituras;
}

TEST_F(ProgramacaoCorbexTest, KnownMeansKeepsThePrinterSpellingAfterAnEmptySlot) {
  // The empty slot lies before the one that matches, so a scan that stopped at the first gap would
  // miss CARTAO.
  Model([](emulator::PrinterModel& model) {
    emulator::ProgramPaymentMeans(model, 0, "Cheque", true);
    emulator::ProgramPaymentMeans(model, 1, "", false);
    emulator::ProgramPaymentMeans(model, 2, "CARTAO", true);
  });
  // Names are matched without regard to case, and the printer's spelling is the one sent back, so
  // the existing means is changed and no second one is added.
  EXPECT_EQ(sarvo::ProgramaFormaPagamentoMFDCorbex(b, "cartao", "0"), 1) << b.MensagemErro;
  // The scan stops at the match in slot 2; slots 3 to 14 are not read.
  std::vector<std::string> esperado = Leituras(2);
  esperado.push_back("DefineMeioPagamento;NomeMeioPagamento=\"CARTAO\" PermiteVinculado=false");
  EXPECT_THAT(Sent(), ElementsAreArray(esperado));
  // Passing the empty slot on the way leaves no error or status behind after a successful call.
  EXPECT_EQ(b.UltimoErro, 0);
  EXPECT_EQ(b.ST2, 0);
  Model(
      [](emulator::PrinterModel& model) { EXPECT_EQ(model.Indicator("PermiteVinculado[2]"), 0); });
}

TEST_F(ProgramacaoCorbexTest, UnknownMeansIsDefinedAsGivenAfterEverySlot) {
  EXPECT_EQ(sarvo::ProgramaFormaPagamentoMFDCorbex(b, "Ticket", "1"), 1) << b.MensagemErro;
  // With no match, all fifteen slots must be read before the name may be taken as new.
  std::vector<std::string> esperado = Leituras(14);
  esperado.push_back("DefineMeioPagamento;NomeMeioPagamento=\"Ticket\" PermiteVinculado=true");
  EXPECT_THAT(Sent(), ElementsAreArray(esperado));
  Model([](emulator::PrinterModel& model) {
    // The command carries no slot number: the printer chose slot 2 itself.
    EXPECT_EQ(emulator::PaymentMeansName(model, 2), "Ticket");
    EXPECT_EQ(model.Indicator("PermiteVinculado[2]"), 1);
  });
}

// A slot the scan could not read may hold the name: defining it then could add a second means.
TEST_F(ProgramacaoCorbexTest, ScanEndedByARefusalDefinesNothingAndReturnsIt) {
  // `leitura` counts reads from 1 while slots count from 0, so 2 is the read of slot 1.
  struct Caso {
    const char* nome;
    int leitura;  // the LeMeioPagamento refused, counted from 1
    Fault falha;
    int32_t erro;
  };
  // A code that is not a number becomes 9999. A refusal whose code reads as 0 leaves UltimoErro at
  // 0, so the return value is what shows the failure, and the scan must stop on the refusal itself
  // and not on a nonzero code.
  const Caso casos[] = {
      {"printer error on slot 1", 2, Fault::Error("8001", "ErroX", "falha"), 8001},
      {"error code that is not a number on slot 0", 1, Fault::NonNumeric("E1"), 9999},
      {"error code that reads as 0 on slot 3", 4, Fault::Error("00", "E", "zero"), 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Faults from the case before must not interfere with this one's count of reads.
    printer.ClearFaults();
    printer.AddFault("LeMeioPagamento", caso.leitura, caso.falha);
    EXPECT_EQ(sarvo::ProgramaFormaPagamentoMFDCorbex(b, "Ticket", "1"), 0);
    EXPECT_EQ(b.UltimoErro, caso.erro);
    // The refused read is the last command: Leituras(leitura - 1) ends with it, and no definition
    // comes after.
    EXPECT_THAT(Sent(), ElementsAreArray(Leituras(caso.leitura - 1)));
  }
  Model([](emulator::PrinterModel& model) {
    for (int n = 0; n < 15; ++n) EXPECT_NE(emulator::PaymentMeansName(model, n), "Ticket");
  });
}

TEST_F(ProgramacaoCorbexTest, SpeedOutsideTheListIsRefusedWithoutTraffic) {
  // The text has to match a listed speed exactly, so "9600 " with a space after it is refused
  // although 9600 is accepted.
  for (const char* velocidade : {"4800", "9600 ", "", "115200;"}) {
    SCOPED_TRACE(velocidade);
    EXPECT_EQ(sarvo::ProgramaBaudRateCorbex(b, velocidade), 0);
    EXPECT_EQ(b.UltimoErro, -7);
    // The two escapes are single bytes in the Windows Latin code page, not UTF-8, and the log must
    // hold the same bytes.
    EXPECT_EQ(b.MensagemErro,
              "Valores aceitos para esta fun\xE7\xE3o[9600,19200,38400,57600,115200]");
  }
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(host.Read("cwd/LOG.DAT"),
              HasSubstr("---[Valores aceitos para esta fun\xE7\xE3o[9600,19200,38400,57600,"
                        "115200]]---"));
  EXPECT_THAT(host.ReadIni(), Not(HasSubstr("BAUD=")));
}

TEST_F(ProgramacaoCorbexTest, SpeedRefusedByThePrinterLeavesTheIniAlone) {
  // The fault covers the first write only, so the second call below goes through.
  printer.AddFault("EscreveInteiro", 1, Fault::Error("8001"));
  EXPECT_EQ(sarvo::ProgramaBaudRateCorbex(b, "19200"), 0);
  // The speed is saved only once the printer has accepted it. Saved earlier, a refusal would leave
  // the file naming a speed that the printer does not use.
  EXPECT_THAT(host.ReadIni(), Not(HasSubstr("BAUD=")));
  EXPECT_EQ(sarvo::ProgramaBaudRateCorbex(b, "19200"), 1);
  EXPECT_THAT(host.ReadIni(), HasSubstr("BAUD=19200"));
}

TEST_F(ProgramacaoCorbexTest, LinesBetweenCouponsCapAtThirty) {
  struct Caso {
    int32_t dado, guardado;
  };
  // Only the upper end is limited: 45 is stored as 30, while 0 and even -3 are kept as given.
  for (Caso caso : {Caso{45, 30}, Caso{30, 30}, Caso{29, 29}, Caso{0, 0}, Caso{-3, -3}}) {
    SCOPED_TRACE(caso.dado);
    // A leftover status value, so the check for 0 at the end of the loop proves that the call
    // clears it.
    b.ST1 = 4;
    EXPECT_EQ(sarvo::LinhasEntreCupons(b, caso.dado), 1);
    EXPECT_EQ(b.EspacamentoDocumentos, caso.guardado);
    // The line end is part of the text looked for, so a stored 3 could not pass for 30.
    EXPECT_THAT(host.ReadIni(),
                HasSubstr("EspacamentoDocumentos=" + std::to_string(caso.guardado) + "\r\n"));
    EXPECT_EQ(b.ST1, 0);
  }
  // The setting lives in the library and its INI file; the printer is not told about it.
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ProgramacaoCorbexTest, IniThatCannotBeWrittenFailsButKeepsTheSetting) {
  std::filesystem::remove(host.Host() + "/SARVO.INI");
  std::filesystem::create_directory(host.Host() + "/SARVO.INI");  // no file can replace it
  EXPECT_EQ(sarvo::ProgramaIdAplicativoMFD(b, "PDV 2.0"), 0);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_THAT(b.MensagemErro, HasSubstr("Erro ao gravar"));
  // The id is changed in memory although the call returns 0. A caller cannot read every failure as
  // "nothing changed": refused arguments keep the old id, a failed save does not.
  EXPECT_EQ(b.IdAplicativo, "PDV 2.0");
}

}  // namespace
