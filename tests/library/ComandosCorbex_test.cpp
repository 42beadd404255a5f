// The raw-command exports through the real libsarvo.so, against the emulator on a
// pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace {

using emulator::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// Sends raw command names and parameter texts through two exports, one that only executes and one
// that also hands back the reply data. Load links the port, writes the settings and fetches both
// function pointers, so each test calls it first. Faults added to the emulator then shape the
// replies, and the tests look at the frames received, the caller's buffer, RETORNO.TXT or the
// model's state.
class ComandosCorbexTest : public testing::Test {
 protected:
  void Load(const std::string& modelo = "SARVO_KYT") {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\nModeloImp=" + modelo +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=5\r\n");
    library = std::make_unique<testing_support::LoadedLibrary>();
    executaComando = library->Get<decltype(Sarvo_ExecutaComando)>("Sarvo_ExecutaComando");
    executaLeitura = library->Get<decltype(Sarvo_ExecutaLeitura)>("Sarvo_ExecutaLeitura");
  }

  testing_support::HostFolder host;
  emulator::Emulator printer;
  std::unique_ptr<testing_support::LoadedLibrary> library;
  // Both pointers lead into the loaded library, so they are usable only while library holds it.
  decltype(Sarvo_ExecutaComando)* executaComando = nullptr;
  decltype(Sarvo_ExecutaLeitura)* executaLeitura = nullptr;
};

class ExecutaComandoInEveryFamily : public ComandosCorbexTest,
                                    public testing::WithParamInterface<const char*> {};

TEST_P(ExecutaComandoInEveryFamily, SendsTheTextsUntouched) {
  Load(GetParam());
  // The prepared reply "0" makes the call succeed although the parameters are arbitrary text,
  // chosen for its quotes, spaces and a byte above 0x7F.
  printer.AddFault("ProgramaRelogio", 1, Fault::CustomReply("0", ""));
  EXPECT_EQ(executaComando("ProgramaRelogio", "Data = #01/02/2024# Texto=\"a\\x22\xE7\""), 1);
  EXPECT_EQ(executaComando("AvancaPapel", nullptr), 0);  // the model wants Avanco
  // Only the middle of each frame is matched. A null parameter text travels as an empty field,
  // which gives the two semicolons in a row.
  EXPECT_THAT(printer.ReceivedFrames(),
              ElementsAre(HasSubstr(";ProgramaRelogio;Data = #01/02/2024# Texto=\"a\\x22\xE7\";"),
                          HasSubstr(";AvancaPapel;;")));
}

INSTANTIATE_TEST_SUITE_P(Families, ExecutaComandoInEveryFamily,
                         testing::Values("SARVO_KYT", "SARVO_640", "SARVO_KIRO_SERIAL"));

TEST_F(ComandosCorbexTest, ExecutaLeituraHandsBackTheLastReplyDataAndWritesRetornoTxt) {
  Load();
  {
    auto lock = printer.Lock();
    printer.Model().SetText("Mensagem", "Caf\xE9");
  }
  // One byte more than the maximum leaves room for the terminator.
  char resposta[SARVO_MAX_LEITURA + 1];
  EXPECT_EQ(executaLeitura("LeTexto", "NomeTexto=\"Mensagem\"", resposta), 1);
  EXPECT_STREQ(resposta, "ValorTexto=\"Caf\xE9\"");
  EXPECT_EQ(host.Read("host/RETORNO.TXT"), "ValorTexto=\"Caf\xE9\"\r\n");

  // An error reply is a complete reply: its data comes back with the failure.
  printer.AddFault("LeTexto", 1, Fault::CustomReply("8011", "Erro=\"x\" Acao=\"y\""));
  EXPECT_EQ(executaLeitura("LeTexto", "NomeTexto=\"Mensagem\"", resposta), 0);
  EXPECT_STREQ(resposta, "Erro=\"x\" Acao=\"y\"");
  EXPECT_EQ(host.Read("host/RETORNO.TXT"), "Erro=\"x\" Acao=\"y\"\r\n");

  // The port cannot open: no reply this time, the last one's data comes back.
  host.LinkPort("COM1", host.Root() + "/no-such-device");
  EXPECT_EQ(executaLeitura("LeTexto", "NomeTexto=\"Mensagem\"", resposta), -5);
  EXPECT_STREQ(resposta, "Erro=\"x\" Acao=\"y\"");

  // The result is still -5 with a null buffer, so the missing buffer does not change the return
  // value.
  EXPECT_EQ(executaLeitura("LeTexto", "NomeTexto=\"Mensagem\"", nullptr), -5);
}

TEST_F(ComandosCorbexTest, ExecutaLeituraCutsALongReplyAtItsMaximum) {
  Load();
  // The data is 5013 characters long: 12 for the name, equals sign and opening quote, 5000 for the
  // x's and 1 for the closing quote.
  std::string data = "ValorTexto=\"" + std::string(5000, 'x') + "\"";
  printer.AddFault("LeTexto", 1, Fault::CustomReply("0", data));
  std::string resposta(SARVO_MAX_LEITURA + 16, '#');
  EXPECT_EQ(executaLeitura("LeTexto", "NomeTexto=\"Longo\"", resposta.data()), 1);
  EXPECT_EQ(std::strlen(resposta.c_str()), std::size_t{SARVO_MAX_LEITURA});
  EXPECT_EQ(resposta.substr(0, SARVO_MAX_LEITURA), data.substr(0, SARVO_MAX_LEITURA));
  // Of the 16 extra bytes the first holds the terminator, so the other 15 must still be marks; a
  // write past the limit would show here.
  EXPECT_EQ(resposta.substr(SARVO_MAX_LEITURA + 1), std::string(15, '#'));
}

// Without the export lock the second caller would find the port taken or the library busy.
TEST_F(ComandosCorbexTest, CallsFromTwoThreadsTakeTurns) {
  Load();
  // The 300 ms delay holds one call open long enough for the other thread's call to overlap it.
  printer.AddFault("AvancaPapel", 1, Fault::Delayed(std::chrono::milliseconds(300)));
  int32_t first = 0, second = 0;
  std::thread a([&] { first = executaComando("AvancaPapel", "Avanco=10"); });
  std::thread b([&] { second = executaComando("AvancaPapel", "Avanco=20"); });
  // Both joins must come before the results are read, since the threads write to these local
  // variables.
  a.join();
  b.join();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_THAT(printer.ReceivedFrames(), SizeIs(2));
  auto lock = printer.Lock();
  // The sum 10 + 20 is the same whichever thread goes first, so the test does not depend on their
  // order.
  EXPECT_EQ(printer.Model().paperAdvanced, 30);
}

}  // namespace
