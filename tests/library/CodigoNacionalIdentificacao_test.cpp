// Sarvo_LeCodigoNacionalIdentificacaoECF through the real libsarvo.so, the emulated printer on a
// pseudo-terminal: what reaches the caller's buffer and RETORNO.TXT.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace {

using emulator::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Checks how a printer's model name and firmware version become an identification code, and where
// that code goes. Load puts both texts into the emulated printer, writes the settings and loads
// the library, so it must run before le is called. The tests then compare the return value, the
// caller's buffer, RETORNO.TXT and the log for a registered model, an unregistered one and a
// failed read.
class CodigoNacionalTest : public testing::Test {
 protected:
  void Load(const std::string& modeloImp, const std::string& modelo, const std::string& firmware) {
    {
      // The lock covers both texts and is released at the end of this block, before the library is
      // loaded.
      auto lock = printer.Lock();
      printer.Model().SetText("Modelo", modelo);
      printer.Model().SetText("VersaoSW", firmware);
    }
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\nModeloImp=" + modeloImp +
                  "\r\nPorta=COM1\r\nPath=C:\\\r\nHomologar=1\r\nChecaCTS=0\r\n");
    library = std::make_unique<testing_support::LoadedLibrary>();
    le = library->Get<decltype(Sarvo_LeCodigoNacionalIdentificacaoECF)>(
        "Sarvo_LeCodigoNacionalIdentificacaoECF");
  }

  // A caller's buffer filled with a mark, to see what the export wrote.
  void Fill() { std::memset(buffer, 'z', sizeof buffer - 1); }

  // Members are destroyed in reverse order, so the library goes before the printer and the folder
  // it works with.
  testing_support::HostFolder host;
  emulator::Emulator printer;
  std::unique_ptr<testing_support::LoadedLibrary> library;
  decltype(Sarvo_LeCodigoNacionalIdentificacaoECF)* le = nullptr;
  // Fill leaves the last byte alone, so this zero initialisation keeps the marked buffer
  // terminated after 63 marks.
  char buffer[64] = {};
};

TEST_F(CodigoNacionalTest, RegisteredModelGivesItsCode) {
  Load("SARVO_KYT", "qt 4100rp", "01.00.08");
  Fill();
  EXPECT_EQ(le(buffer), 1);
  EXPECT_STREQ(buffer, "770402");
  EXPECT_EQ(host.Read("host/RETORNO.TXT"), "770402\r\n");
  EXPECT_THAT(printer.ReceivedCommands(), ElementsAre("LeTexto", "LeTexto"));
}

TEST_F(CodigoNacionalTest, WorksInAReceiptPrinterFamilyToo) {
  Load("SARVO_KIRO_SERIAL", "R4", "01.00.07");
  EXPECT_EQ(le(buffer), 1);
  EXPECT_STREQ(buffer, "770604");
}

TEST_F(CodigoNacionalTest, UnregisteredModelHandsBackAnEmptyValue) {
  Load("SARVO_KYT", "SARVO KYT", "1.0.8");
  Fill();
  // Returning 0 does not mean the buffer is untouched: here the marks are replaced by an empty
  // string and RETORNO.TXT gets a bare line ending.
  EXPECT_EQ(le(buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(host.Read("host/RETORNO.TXT"), "\r\n");
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>---[Modelo nao cadastrado]---"));
  EXPECT_EQ(le(nullptr), 0);  // a NULL buffer is skipped
}

TEST_F(CodigoNacionalTest, FailedReadHandsNothingBack) {
  Load("SARVO_KYT", "SARVO KYT", "01.00.08");
  printer.AddFault("LeTexto", 2, Fault::Error("8003"));
  Fill();
  EXPECT_EQ(le(buffer), 0);
  // All 63 marks must survive, which sets a failed read apart from an unregistered model, where
  // the buffer is emptied.
  EXPECT_EQ(std::string(buffer), std::string(sizeof buffer - 1, 'z'));
  EXPECT_FALSE(host.Exists("host/RETORNO.TXT"));
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), Not(HasSubstr("Modelo nao cadastrado")));
}

}  // namespace
