// Cheques on the Corbex model with a cheque station, end to end: our own Biblioteca loaded from a
// real SARVO.INI, CHEQUES.INI in the host program folder, the emulated printer on a
// pseudo-terminal.
#include "commands/ChequeCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/ChequeCommands.h"
#include "emulator/Emulator.h"
#include "support/HostFolder.h"
#include "support/SentCommands.h"

namespace {

using emulator::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

// Default model for Load, and the one model in these tests for which the cheque functions reach
// the printer; SARVO_KYT and SARVO_R4 are used below for the opposite case.
constexpr const char* kComEstacao = "SARVO_QT4100RP";
// The CMC7 text that goes into the station with the cheque. LeituraChequeCorbex must hand back
// exactly this string.
constexpr const char* kCmc7 = "<34100123<0180000015>123456789012:";

// Googletest builds a fresh fixture for each test, so the host folder, the emulated printer and
// the Biblioteca start anew. A test normally calls Load, then Layout, then Insere, and then a
// cheque function on b. Afterwards Sent gives the command texts, Impressos gives what the printer
// model recorded, and b holds the error left by the call.
class ChequeCorbexTest : public testing::Test {
 protected:
  // The port link and SARVO.INI must be in place before InicializaBiblioteca, which loads its
  // settings from them. The extra text goes after the last key of [Sistema], so it can open a
  // section of its own, as the [Opcional] test does.
  void Load(const std::string& modelo = kComEstacao, const std::string& extra = "") {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\nModeloImp=" + modelo +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=5\r\nChecaCTS=0\r\n" + extra);
    sarvo::InicializaBiblioteca(b);
    // Whatever loading left in the error fields is dropped, so a later check sees the error of the
    // call under test.
    b.UltimoErro = 0;
    b.MensagemErro.clear();
  }
  void Layout(const std::string& conteudo) { host.Write("host/CHEQUES.INI", conteudo); }
  // Printing releases the cheque, so a test that prints several times has to call this before each
  // print. The printer's model is changed under its lock.
  void Insere() {
    auto lock = printer.Lock();
    emulator::InsertCheque(printer.Model(), kCmc7);
  }
  // Returns a copy made while the lock is still held, so the caller can compare it after the lock
  // is gone.
  std::vector<std::string> Impressos() {
    auto lock = printer.Lock();
    return printer.Model().cheques;
  }
  // The loops below expect exactly one command per pass, which relies on texts taken by one call
  // not coming back in the next.
  std::vector<std::string> Sent() { return testing_support::TakeSentCommands(printer); }
  // The payee comes before the city here, while the command puts city, date, payee and value in
  // that order. All are strings, so swapped arguments would still compile.
  int32_t Imprime(const std::string& banco, const std::string& valor, const std::string& favorecido,
                  const std::string& cidade, const std::string& data, const std::string& mensagem) {
    return sarvo::ImprimeChequeCorbex(b, banco, valor, favorecido, cidade, data, mensagem);
  }

  testing_support::HostFolder host;
  emulator::Emulator printer;
  sarvo::Biblioteca b;
};

// Bank 237 must take its positions from [237] alone: HPosValor is 105 and not the 99 of [341]. The
// year position 45 is sent as 45 - 40 = 5, the empty VPosCidade is left out, and Observacao is
// never sent as a parameter. The value 15000 becomes 150,00 and the date 050324 becomes
// 05/03/2024.
TEST_F(ChequeCorbexTest, PrintsWithTheBanksPositionsInLayoutOrder) {
  Load();
  // Keys out of order and any case of the file name: the command keeps the fixed key order,
  // HPosAno above 40 counts from 40 and a key left out or empty is not sent.
  host.Write("host/Cheques.ini",
             "[237]\r\nObservacao=Bradesco\r\nVPosValor=2\r\nHPosValor=105\r\nHPosAno=45\r\n"
             "HPosCidade=40\r\nVPosCidade=\r\nHPosMsgLinha1=3\r\n[341]\r\nHPosValor=99\r\n");
  Insere();
  EXPECT_EQ(Imprime("237", "15000", "Maria", "Recife", "050324", ""), 1);
  const std::string esperado =
      "Cidade=\"Recife\" Data=#05/03/2024# Favorecido=\"Maria\" Valor=150,00 HPosAno=5 "
      "HPosCidade=40 HPosMsgLinha1=3 HPosValor=105 VPosValor=2";
  EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;" + esperado));
  // The model records the parameters without the command name, so this shows that the printer
  // accepted the command and did not merely receive it.
  EXPECT_THAT(Impressos(), ElementsAre(esperado));
}

// The bank's section is found by its number: a bank typed with leading zeros finds the layout
// file's [1]; a section named as typed comes first.
TEST_F(ChequeCorbexTest, BankFindsItsSectionByNumber) {
  Load();
  // Both [1] and [001] have the number 1, and their different HPosValor tells which one was taken.
  // Bank 001 has a section of that very name and gets 99. Bank 01 has none, so it goes by number
  // and gets 11 from [1], which stands earlier in the file.
  Layout(
      "[1]\r\nObservacao=Brasil\r\nHPosValor=11\r\n[0237]\r\nHPosValor=237\r\n"
      "[001]\r\nHPosValor=99\r\n[33]\r\nHPosValor=33\r\n");
  struct Case {
    const char* banco;
    const char* posicoes;  // what follows the value in the command
  };
  const Case cases[] = {
      {"001", " HPosValor=99"},  // its own section first
      {"01", " HPosValor=11"},   // the first section of the same number
      {"1", " HPosValor=11"},
      {" 237 ", " HPosValor=237"},
      {"033", " HPosValor=33"},
      {"0", ""},   // no bank 0
      {"1a", ""},  // not a number: only the section of that name
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("banco \"") + c.banco + "\"");
    Insere();
    // A bank without a section is no error: the cheque still prints with result 1, just without
    // any position in the command.
    EXPECT_EQ(Imprime(c.banco, "100", "Ana", "Natal", "050324", ""), 1);
    EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"Natal\" Data=#05/03/2024# "
                                    "Favorecido=\"Ana\" Valor=1,00" +
                                    std::string(c.posicoes)));
  }
}

// The limit of 40 is tested from both sides: 41 gives 41 - 40 = 1, while 40 and 7 go unchanged. A
// position that does not start as a number, such as x9, is sent as 0 instead of being left out.
TEST_F(ChequeCorbexTest, YearPositionRule) {
  Load();
  struct Caso {
    const char* valor;
    const char* enviado;
  };
  const Caso casos[] = {
      {"41", "HPosAno=1"}, {"40", "HPosAno=40"}, {"7", "HPosAno=7"}, {"x9", "HPosAno=0"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    // The layout changes in every pass while the library stays loaded, so the test also needs
    // CHEQUES.INI to be read at each print and not once at load.
    Layout(std::string("[1]\r\nHPosAno=") + c.valor + "\r\n");
    Insere();
    EXPECT_EQ(Imprime("1", "100", "A", "B", "01012025", ""), 1);
    EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"B\" Data=#01/01/2025# "
                                    "Favorecido=\"A\" Valor=1,00 " +
                                    std::string(c.enviado)));
  }
}

TEST_F(ChequeCorbexTest, TextsAreCutTrimmedAndQuotedAndTheMessageTakesTwoLines) {
  Load();
  Layout("[1]\r\n");
  // The city keeps 20 + 6 + 1 = 27 characters, ending at the X. The six blanks inside it survive,
  // since blanks are removed at the ends only.
  const std::string cidade = std::string(20, 'C') + "      X" + std::string(13, 'c');  // 40
  // The blanks on both sides, the quote and the 15 f are lost, which leaves the 42 F.
  const std::string favorecido = "  " + std::string(42, 'F') + " \"" + std::string(15, 'f');
  // The first line takes 80 characters, the 79 m and the quote, and the 20 n go to the second. The
  // quote counts as one character although it is sent as the four of \x22, so the cut has to come
  // before the escaping.
  const std::string mensagem = std::string(79, 'm') + "\"" + std::string(20, 'n');  // 100
  struct Caso {
    std::string favorecido, cidade, mensagem, parametros;
  };
  // Trimming decides whether there is a message and whether it needs a second line, but the text
  // sent is the untrimmed one. In the last case 80 characters remain after trimming, so one line
  // is used, and its 80 characters are the leading blank and 79 k. The blank before the equals
  // sign in the MensagemDocLinha names belongs to the exact text.
  const Caso casos[] = {
      {favorecido, cidade, mensagem,
       "Cidade=\"" + std::string(20, 'C') + "      X\" Data=#05/03/2024# Favorecido=\"" +
           std::string(42, 'F') + "\" Valor=1,00 MensagemDocLinha1 =\"" + std::string(79, 'm') +
           "\\x22\" MensagemDocLinha2 =\"" + std::string(20, 'n') + "\""},
      {"Jo\"ao", "Rio", "     ",
       "Cidade=\"Rio\" Data=#05/03/2024# Favorecido=\"Jo\\x22ao\" Valor=1,00"},
      {"A", "B", "  oi ",
       "Cidade=\"B\" Data=#05/03/2024# Favorecido=\"A\" Valor=1,00 MensagemDocLinha1 =\"  oi \""},
      // 80 characters after trimming: one line only, though the untrimmed text is longer.
      {"A", "B", " " + std::string(80, 'k') + " ",
       "Cidade=\"B\" Data=#05/03/2024# Favorecido=\"A\" Valor=1,00 MensagemDocLinha1 =\" " +
           std::string(79, 'k') + "\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.parametros);
    Insere();
    EXPECT_EQ(Imprime("1", "100", c.favorecido, c.cidade, "050324", c.mensagem), 1);
    EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;" + c.parametros));
  }
}

// The value is in cents, as every amount the library reads (digits, or its two decimals written
// after one separator): anything else (a currency sign, thousands separators, one decimal, a
// parameter of its own) is refused before anything is sent, never sent as the digits it holds.
TEST_F(ChequeCorbexTest, ValueIsDigitsInCentsAndAnythingElseIsRefused) {
  // An empty second text marks a value that must be refused. Dropping the separators from 1.234,5
  // would give 12345 and print 123,45, and 150,0 would print 15,00, which is why such forms are
  // not reduced to their digits.
  const std::pair<const char*, const char*> casos[] = {
      {"15000", "150,00"}, {" 15000", "150,00"}, {"00100", "1,00"}, {"150,00", "150,00"},
      {"R$150,00", ""},    {"1.234,5", ""},      {"1.234,50", ""},  {"1 HPosAno=3", ""},
      {"-15000", ""},      {"150,0", ""},
  };
  Load();
  Layout("[1]\r\n");
  for (const auto& [valor, enviado] : casos) {
    SCOPED_TRACE(valor);
    // The cheque is inserted for refused values too, so an empty station cannot be the cause of
    // the failure.
    Insere();
    const bool recusado = std::string(enviado).empty();
    EXPECT_EQ(Imprime("1", valor, "A", "B", "050324", ""), recusado ? 0 : 1) << b.MensagemErro;
    if (recusado) {
      EXPECT_EQ(b.UltimoErro, -7);
      EXPECT_EQ(b.MensagemErro, "Parametro invalido: Valor");
      EXPECT_THAT(Sent(), testing::IsEmpty());
    } else {
      EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"B\" Data=#05/03/2024# "
                                      "Favorecido=\"A\" Valor=" +
                                      std::string(enviado)));
    }
  }
}

// The payee is two blanks and the city is empty, and both count as missing. The byte \xE3 must
// travel unchanged from SARVO.INI into the command. The eight-digit date gives the same 05/03/2024
// as the six-digit form.
TEST_F(ChequeCorbexTest, EmptyCityAndPayeeComeFromTheDefaults) {
  Load(kComEstacao, "[Opcional]\r\nCidade=S\xE3o Paulo\r\nFavorecido=Loja Central\r\n");
  Layout("[1]\r\n");
  Insere();
  EXPECT_EQ(Imprime("1", "2500", "  ", "", "05032024", ""), 1);
  EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"S\xE3o Paulo\" Data=#05/03/2024# "
                                  "Favorecido=\"Loja Central\" Valor=25,00"));
}

TEST_F(ChequeCorbexTest, RefusalsBeforeAnythingIsSent) {
  struct Caso {
    const char* nome;
    const char* layout;  // nullptr: no CHEQUES.INI
    const char* valor;
    // The result and the error code are separate columns because they differ: a missing layout
    // returns -8 itself, while an invalid position returns 0 and leaves -7 in UltimoErro.
    int32_t resultado, erro;
    std::string mensagem;
  };
  // The case without a layout file has to stay first, since any earlier Layout call would have
  // written one. In the second case the position text would add another Valor parameter to the
  // command if it were sent as it stands.
  const Caso casos[] = {
      {"no layout file", nullptr, "100", -8, -8, "CHEQUES.INI n\xE3o encontrado"},
      {"position that could shape the frame", "[1]\r\nVPosValor=2 Valor=9\r\n", "100", 0, -7,
       "Parametro invalido: VPosValor"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Load();
    if (c.layout) Layout(c.layout);
    Insere();
    EXPECT_EQ(Imprime("1", c.valor, "A", "B", "050324", ""), c.resultado);
    EXPECT_EQ(b.UltimoErro, c.erro);
    EXPECT_EQ(b.MensagemErro, c.mensagem);
    EXPECT_THAT(Sent(), IsEmpty());
    host.Write("host/CHEQUES.INI", "");
  }
}

// No cheque is inserted. A print sends ImprimeCheque alone, with no sensor read before it, so the
// empty station comes to light through the printer's own error, which ends up in MensagemErro.
TEST_F(ChequeCorbexTest, PrinterRefusesWithoutACheque) {
  Load();
  Layout("[1]\r\n");
  EXPECT_EQ(Imprime("1", "100", "A", "B", "050324", ""), 0);
  EXPECT_EQ(b.MensagemErro, "ErroCMDChequeAusente - Nenhum cheque na estacao");
  EXPECT_THAT(Impressos(), IsEmpty());
}

// Here -2 is the return value as well as the error code, unlike the refusals that return 0.
TEST_F(ChequeCorbexTest, BackPrintingFlagIsRefusedWithMinusTwo) {
  Load();
  Layout("[1]\r\n");
  Insere();
  EXPECT_EQ(sarvo::ImprimeChequeMFDCorbex(b, "1", "100", "A", "B", "050324", "", "1", "0"), -2);
  EXPECT_EQ(b.UltimoErro, -2);
  EXPECT_EQ(b.MensagemErro, "Parametro invalido");
  EXPECT_THAT(Sent(), IsEmpty());

  // The cheque inserted above is still in the station, because the refused call sent nothing. With
  // the flag at 0 the command is the same as that of a plain print, and the last argument, x,
  // leaves no trace in it.
  EXPECT_EQ(sarvo::ImprimeChequeMFDCorbex(b, "1", "100", "A", "B", "050324", "", "0", "x"), 1);
  EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"B\" Data=#05/03/2024# "
                                  "Favorecido=\"A\" Valor=1,00"));
}

// The return value tells whether the call worked, and estado tells about the cheque: 1 without
// one, 3 with one in the station. Sent is first called after both rounds, so it lists four
// commands, including the LeTexto of the read that failed.
TEST_F(ChequeCorbexTest, SensorAndCmc7FollowTheChequeInTheStation) {
  Load();
  Layout("[1]\r\n");
  int32_t estado = 0;
  EXPECT_EQ(sarvo::VerificaStatusChequeCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 1);
  EXPECT_EQ(sarvo::LeituraChequeCorbex(b), 0);
  EXPECT_EQ(b.ValorRetorno, "");

  Insere();
  EXPECT_EQ(sarvo::VerificaStatusChequeCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 3);
  EXPECT_EQ(sarvo::LeituraChequeCorbex(b), 1);
  EXPECT_EQ(b.ValorRetorno, kCmc7);
  EXPECT_THAT(Sent(), ElementsAre("LeIndicador;NomeIndicador=\"SensorCheque\"",
                                  "LeTexto;NomeTexto=\"CMC7Documento\"",
                                  "LeIndicador;NomeIndicador=\"SensorCheque\"",
                                  "LeTexto;NomeTexto=\"CMC7Documento\""));

  // Printing releases the cheque.
  EXPECT_EQ(Imprime("1", "100", "A", "B", "050324", ""), 1);
  EXPECT_EQ(sarvo::VerificaStatusChequeCorbex(b, &estado), 1);
  EXPECT_EQ(estado, 1);
}

// With a cheque inserted a working sensor read would give 3. Since estado starts at 0, the 1 found
// afterwards was written by the failing call.
TEST_F(ChequeCorbexTest, FailedSensorReadGivesOneAndTheFailure) {
  Load();
  Insere();
  printer.AddFault("LeIndicador", 1, Fault::Error("8001"));
  int32_t estado = 0;
  EXPECT_EQ(sarvo::VerificaStatusChequeCorbex(b, &estado), 0);
  EXPECT_EQ(estado, 1);
  EXPECT_NE(b.UltimoErro, 0);
}

TEST_F(ChequeCorbexTest, ModelsWithoutTheStationReportMinusTwoAndSendNothing) {
  using Chamada = std::function<int32_t(sarvo::Biblioteca&)>;
  struct Caso {
    std::string nome;
    Chamada chama;
  };
  // A value that no status read in these tests gives, so the check after the loops shows that the
  // refused calls left the caller's variable alone.
  int32_t estado = 7;
  // The names are the exact ends of the error messages, including the blank after
  // Sarvo_ImprimeCheque and the missing prefix of VerificaStatusCheque. The MFD call passes the
  // flag 1, which returns -2 on the station model. The 0 expected here means that the model is
  // checked before the flag.
  const Caso casos[] = {
      {"Sarvo_ImprimeCheque ",
       [](sarvo::Biblioteca& b) {
         return sarvo::ImprimeChequeCorbex(b, "1", "100", "A", "B", "050324", "");
       }},
      {"Sarvo_ImprimeChequeMFD",
       [](sarvo::Biblioteca& b) {
         return sarvo::ImprimeChequeMFDCorbex(b, "1", "100", "A", "B", "050324", "", "1", "");
       }},
      {"Sarvo_LeituraCheque", [](sarvo::Biblioteca& b) { return sarvo::LeituraChequeCorbex(b); }},
      {"VerificaStatusCheque",
       [&](sarvo::Biblioteca& b) { return sarvo::VerificaStatusChequeCorbex(b, &estado); }},
      {"Sarvo_CancelaImpressaoCheque",
       [](sarvo::Biblioteca& b) { return sarvo::CancelaImpressaoChequeCorbex(b); }},
      {"Sarvo_ImprimeCopiaCheque",
       [](sarvo::Biblioteca& b) { return sarvo::ImprimeCopiaChequeCorbex(b); }},
  };
  for (const char* modelo : {"SARVO_KYT", "SARVO_R4"}) {
    Load(modelo);
    Layout("[1]\r\n");
    Insere();
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(modelo) + " " + c.nome);
      // Cleared before each call, so the 4 expected below must come from this call and not from
      // the one before.
      b.ST1 = 0;
      EXPECT_EQ(c.chama(b), 0);
      EXPECT_EQ(b.UltimoErro, -2);
      EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:" + c.nome);
      EXPECT_EQ(b.ST1, 4);
      EXPECT_THAT(Sent(), IsEmpty());
    }
  }
  EXPECT_EQ(estado, 7);

  // The station's own model lacks these two as well, reported as not implemented.
  Load();
  EXPECT_EQ(sarvo::CancelaImpressaoChequeCorbex(b), 0);
  EXPECT_EQ(b.UltimoErro, -3);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado:Sarvo_CancelaImpressaoCheque");
  EXPECT_EQ(sarvo::ImprimeCopiaChequeCorbex(b), 0);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado:Sarvo_ImprimeCopiaCheque");
  EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
