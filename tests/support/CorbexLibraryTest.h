// Fixtures for the Corbex implementations: our own Biblioteca, in this process, loaded from a real
// SARVO.INI, the real serial code on a pseudo-terminal (COM1), the emulated printer on the other
// side.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/Emulator.h"
#include "support/HostFolder.h"
#include "support/SentCommands.h"

namespace testing_support {

class CorbexLibraryTest : public testing::Test {
 protected:
  // Writes SARVO.INI ([Sistema]: the lines in before, the printer on COM1, Path C:\, the
  // time-out, no CTS check, the lines in after) and loads b from it.
  void LoadWith(const std::string& before, const std::string& after = "", int timeOutComandos = 5) {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\n" + before +
                  "ModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=" +
                  std::to_string(timeOutComandos) + "\r\nChecaCTS=0\r\n" + after);
    sarvo::InicializaBiblioteca(b);
  }

  // The frames received since the last call, as "command;parameters".
  std::vector<std::string> Sent() { return TakeSentCommands(printer); }

  // Puts the printer in a state, whatever it held, without traffic on the line: ends any open
  // document, clears the coupon, then calls steps(run), where run(command, parameters) executes
  // one command on the model that must be accepted.
  template <class Steps>
  void PrepareModel(Steps steps) {
    auto lock = printer.Lock();
    emulator::PrinterModel& model = printer.Model();
    if (model.Document() != emulator::DocumentType::None) model.CloseDocument("");
    model.coupon = emulator::CouponState{};
    auto run = [&](const char* command, const char* parameters) {
      const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
      emulator::CorbexReply reply =
          (*handler)(model, *emulator::CorbexParameters::Parse(parameters));
      ASSERT_EQ(reply.code, "0") << command << " " << reply.data;
    };
    steps(run);
  }

  HostFolder host;
  emulator::Emulator printer;
  sarvo::Biblioteca b;
};

// Tables of calls made with the printer in a state (the fixture's Estado) and the exact frames each
// sends.
template <class Estado>
class CorbexTableTest : public CorbexLibraryTest {
 protected:
  struct Caso {
    const char* nome;
    Estado estado;
    std::function<int32_t(sarvo::Biblioteca&)> chamada;
    std::vector<std::string> quadros;  // "command;parameters"
    int32_t resultado = 1;
  };

  // The fixture's usual SARVO.INI.
  virtual void LoadForTable() = 0;
  // Puts the printer in the state, without traffic on the line.
  virtual void Prepare(Estado estado) = 0;

  void RunTable(const std::vector<Caso>& casos) {
    LoadForTable();
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.nome);
      Prepare(caso.estado);
      printer.ClearReceived();
      EXPECT_EQ(caso.chamada(b), caso.resultado) << b.UltimoErro << " " << b.MensagemErro;
      EXPECT_THAT(Sent(), testing::ElementsAreArray(caso.quadros));
    }
  }
};

}  // namespace testing_support
