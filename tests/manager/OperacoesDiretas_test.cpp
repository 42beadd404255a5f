// The main window's direct operations: question, user-log lines and call, on the emulated printer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/calls/ECF.h"
#include "manager/main/MenuQuadrel.h"
#include "sarvo.h"
#include "support/HostFolder.h"

namespace {

using emulator::Fault;
using manager_testing::FixedClock;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Runs the direct operations through the real library against an emulated printer, while the
// window records questions and log lines and answers them. The host folder is declared before the
// library that is built on it, so it also outlives it. The fixed clock gives the log its date and
// its 14:07:09:045 stamps, which is why whole log texts can be compared.
class OperacoesDiretasTest : public testing::Test {
 protected:
  // The library names its log after the day, so this path holds only under the fixed clock's date.
  std::string Log() { return host.Read("cwd/logDLL-20240305.txt"); }

  testing_support::HostFolder host;
  FixedClock clock;
  LibraryOnEmulator sarvo{host};
  RecordingWindow window;
};

TEST_F(OperacoesDiretasTest, ConectarAsksThenLogsTheStartAndTheSuccess) {
  EXPECT_TRUE(nimbral::ExecutaOperacaoDireta(nimbral::Conectar, window));
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente conectar o ECF?"));
  EXPECT_THAT(window.lines, ElementsAre("-> Conectando ECF", "<- Operação executada com Sucesso!"));
  EXPECT_EQ(Log(),
            "----------------\r\n"
            "14:07:09:045 > Sarvo_AbrePortaSerial();\r\n"
            "14:07:09:045 > Retorno da DLL: 1 (SUCESSO)\r\n"
            "----------------\r\n");
}

TEST_F(OperacoesDiretasTest, APortOperationThatFailsEndsWithTheErrorLine) {
  // Points COM1 at a path that does not exist, so opening the port fails with -5. A port operation
  // then ends with that error line alone, without the "Operação falhou!" that a refused printer
  // command adds.
  host.LinkPort("COM1", host.Root() + "/no-such-device");
  nimbral::ExecutaOperacaoDireta(nimbral::Conectar, window);
  EXPECT_THAT(window.lines, ElementsAre("-> Conectando ECF",
                                        "  <- Erro Nº: -5 - Erro ao abrir a porta de comunicação"));
}

TEST_F(OperacoesDiretasTest, CancelarCupomCancelsTheOpenCoupon) {
  // A coupon must be open first, otherwise the emulated printer has nothing to cancel.
  ASSERT_EQ(nimbral::ECF_AbreCupom(""), 1);
  EXPECT_TRUE(nimbral::ExecutaOperacaoDireta(nimbral::CancelarCupom, window));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Cancelando Cupom", "<- Operação executada com Sucesso!"));
  {
    // The model is read under the emulator's lock, and the block gives the lock back before the
    // log is checked.
    auto lock = sarvo.printer.Lock();
    EXPECT_EQ(sarvo.printer.Model().Integer("TipoDocEmEmissao"), 0);
  }
  EXPECT_THAT(Log(), HasSubstr("> Sarvo_CancelaCupom();\r\n14:07:09:045 > Retorno da DLL: 1 "
                               "(SUCESSO)\r\n----------------\r\n"));
}

TEST_F(OperacoesDiretasTest, CancelarCupomThatThePrinterRefusesEndsWithTheFailureLine) {
  // Makes the emulated printer answer the cancel with error 8010. The call then returns 0, and the
  // library is asked for the code and text that form the middle line.
  sarvo.printer.AddFault("CancelaCupom", 1, Fault::Error("8010"));
  nimbral::ExecutaOperacaoDireta(nimbral::CancelarCupom, window);
  // Stops the test here if lines are missing, since the checks below index into them.
  ASSERT_EQ(window.lines.size(), 3u);
  EXPECT_EQ(window.lines[0], "-> Cancelando Cupom");
  EXPECT_THAT(window.lines[1], testing::StartsWith("  <- Erro nº: 8010 - ErroCMDSemDocumento"));
  EXPECT_EQ(window.lines[2], "<- Operação falhou!");
  EXPECT_THAT(Log(), HasSubstr("> Sarvo_CancelaCupom();\r\n14:07:09:045 > Retorno da DLL: 0 "
                               "(ERRO)\r\n14:07:09:045 > Sarvo_RetornoImpressora(iCode, strMsg);"));
}

TEST_F(OperacoesDiretasTest, AnsweringNoCallsNothingAndWritesNothing) {
  // On No the operation returns false before it writes its start line, so the window log, the
  // printer and the library log all stay untouched.
  window.answer = false;
  EXPECT_FALSE(nimbral::ExecutaOperacaoDireta(nimbral::CancelarCupom, window));
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente cancelar o cupom?"));
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(sarvo.printer.ReceivedFrames(), IsEmpty());
  EXPECT_FALSE(host.Exists("cwd/logDLL-20240305.txt"));
}

// A stand-in library: the printer busy with another exchange.
RecordingWindow* g_window = nullptr;
// The fakes stand in for plain library functions and their lambdas capture nothing, so what they
// see must pass through file-level variables.
bool g_runningDuringCall = false;

TEST(OperacoesDiretas, ABusyPrinterIsAFailureAndTheOperationHoldsTheWindowMeanwhile) {
  testing_support::HostFolder host;
  manager_testing::FakeLibrary library;
  RecordingWindow window;
  g_window = &window;
  // Samples the window while the call is under way, then returns 0. That result makes the caller
  // ask Sarvo_RetornoImpressora for the reason.
  FAKE(library, Sarvo_CancelaCupom, []() -> int32_t {
    g_runningDuringCall = g_window->OperacaoEmAndamento();
    return 0;
  });
  // Fills the caller's code and message and returns 1, since asking for the error succeeds even
  // though the cancel did not.
  FAKE(library, Sarvo_RetornoImpressora, [](int32_t* codigo, char* mensagem) -> int32_t {
    *codigo = -1;
    std::strcpy(mensagem, "Impressora ocupada");
    return 1;
  });
  nimbral::ExecutaOperacaoDireta(nimbral::CancelarCupom, window);
  EXPECT_THAT(window.lines,
              ElementsAre("-> Cancelando Cupom", "  <- Erro nº: -1 - Impressora ocupada",
                          "<- Operação falhou!"));
  EXPECT_TRUE(g_runningDuringCall);
  // The hold on the window must end after a failure too, or later operations would find it still
  // busy.
  EXPECT_FALSE(window.OperacaoEmAndamento());
}

}  // namespace
