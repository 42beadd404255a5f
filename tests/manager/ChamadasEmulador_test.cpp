// Call-layer wrappers through the real libsarvo.so and the emulated printer: what the printer
// receives and what the call log holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "manager/ManagerSupport.h"
#include "manager/calls/ECF.h"
#include "support/HostFolder.h"

namespace {

using emulator::Fault;
using manager_testing::FixedClock;
using manager_testing::LibraryOnEmulator;
using manager_testing::Record;
using testing::ElementsAre;
using testing::HasSubstr;

class ChamadasEmuladorTest : public testing::Test {
 protected:
  // The day in the file name is the one FixedClock gives, so the name does not depend on when the
  // test runs.
  std::string Log() { return host.Read("cwd/logDLL-20240305.txt"); }

  // The order matters: sarvo is built on host, and the fixed clock is in place before the library
  // is loaded.
  testing_support::HostFolder host;
  FixedClock clock;
  LibraryOnEmulator sarvo{host};
};

TEST_F(ChamadasEmuladorTest, ReadersLogTheValuesThePrinterGave) {
  {
    // The inner block releases the lock before the call below, which needs the emulator to answer.
    auto lock = sarvo.printer.Lock();
    sarvo.printer.Model().SetInteger("COO", 41);
  }
  // The old content must be replaced completely; 41 comes back padded to six digits.
  nimbral::Texto1252 numero = "anything";
  EXPECT_EQ(nimbral::ECF_NumeroCupom(numero), 1);
  EXPECT_EQ(numero, "000041");
  int32_t ack = 0, st1 = 0, st2 = 0;
  EXPECT_EQ(nimbral::ECF_VerificaEstadoImpressora(ack, st1, st2), 1);
  // The whole log is compared, so this also proves that the separator is written once and that
  // nothing else is logged between the two records.
  EXPECT_EQ(Log(), "----------------\r\n" +
                       Record("Sarvo_NumeroCupom(strRetorno);", 1, "strRetorno=000041") +
                       Record("Sarvo_VerificaEstadoImpressora(nACK, nST1, nST2);", 1,
                              "nACK=" + std::to_string(ack) + "\nnST1=" + std::to_string(st1) +
                                  "\nnST2=" + std::to_string(st2)));
  // The expected log is built from the returned values themselves, so one of them is checked
  // against a fixed number here.
  EXPECT_EQ(ack, 6);
}

TEST_F(ChamadasEmuladorTest, AFailureLogsTwoLinesAndTheErrorIsReadThroughItsOwnRecord) {
  sarvo.printer.AddFault("AbreCupomFiscal", 1, Fault::Error("8011"));
  EXPECT_EQ(nimbral::ECF_AbreCupom(""), 0);
  int32_t codigo = 0;
  nimbral::Texto1252 mensagem;
  EXPECT_EQ(nimbral::ECF_RetornoImpressora(codigo, mensagem), 1);
  EXPECT_EQ(codigo, 8011);
  // Only the start is compared, because the message fills a buffer of 2048 bytes and the record
  // goes on past the error's name.
  EXPECT_THAT(Log(),
              testing::StartsWith("----------------\r\n" + Record("Sarvo_AbreCupom(\"\");", 0) +
                                  "14:07:09:045 > Sarvo_RetornoImpressora(iCode, strMsg);\r\n"
                                  "iCode=8011\r\nstrMsg=ErroCMDDocumentoEmEmissao"));
  EXPECT_EQ(mensagem.Bytes().size(), 2048u);
}

TEST_F(ChamadasEmuladorTest, BuildersReachThePrinterAsOneCommandWithTheirParameterText) {
  // The scripted reply makes the first such command succeed whatever state the printer model is
  // in.
  sarvo.printer.AddFault("ProgramaRelogio", 1, Fault::CustomReply("0", ""));
  EXPECT_EQ(nimbral::ECF_ProgramaRelogio("05/03/2024", "14:07:09"), 1);
  // A single matcher in ElementsAre also demands that exactly one frame was sent.
  EXPECT_THAT(sarvo.printer.ReceivedFrames(),
              ElementsAre(HasSubstr(";ProgramaRelogio; Data=#05/03/2024# Hora=#14:07:09#;")));
  // The log names the library function really called, Sarvo_ExecutaComando, with the command and
  // its parameter text as two arguments.
  EXPECT_EQ(Log(), "----------------\r\n" +
                       Record("Sarvo_ExecutaComando(\"ProgramaRelogio\",\" Data=#05/03/2024# "
                              "Hora=#14:07:09#\");",
                              1));
}

TEST_F(ChamadasEmuladorTest, TheOwnersPasswordReachesThePrinterOnly) {
  sarvo.printer.AddFault("DefineProprietario", 1, Fault::CustomReply("0", ""));
  EXPECT_EQ(nimbral::ECF_DefineProprietario("11222333000181", "ISENTO", "", "4321"), 1);
  // The printer must get the password as typed; masking applies to the log text alone.
  EXPECT_THAT(sarvo.printer.ReceivedFrames(), ElementsAre(HasSubstr("Senha=4321;")));
  EXPECT_THAT(Log(), HasSubstr("Senha=****\");"));
  // Searches the whole log, so the password may not turn up in any other line either.
  EXPECT_THAT(Log(), testing::Not(HasSubstr("4321")));
}

}  // namespace
