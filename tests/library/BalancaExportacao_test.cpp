// Sarvo_LeBalanca through the real libsarvo.so: the printer on COM1, the emulated scale on COM2.
// The weight or mark in the caller's buffer and RETORNO.TXT in every family, the last error kept
// by a mark, and no stale value when the port does not open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Fault;
using emulator::ScaleState;
using testing_support::GuardedBuffer;

using LeBalanca = int32_t(const char*, const char*, char*);

class BalancaExportacao : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  void CarregaCom(const std::string& modelo) {
    Load(modelo);
    host.LinkPort("COM2", balanca.DevicePath());
  }
  void Mostra(ScaleState::Reading leitura, std::int64_t gramas = 0) {
    auto trava = balanca.Lock();
    balanca.Model().scale = ScaleState{leitura, gramas};
  }
  int32_t Le(const char* porta, GuardedBuffer& peso) {
    return Export<LeBalanca>("Sarvo_LeBalanca")(porta, "9600", peso.data());
  }

  emulator::Emulator balanca{emulator::Emulator::Role::Scale};
};

class BalancaPorFamilia : public BalancaExportacao,
                          public testing::WithParamInterface<const char*> {};

TEST_P(BalancaPorFamilia, PesoNoBufferENoRetornoSemTocarNaImpressora) {
  CarregaCom(GetParam());
  Mostra(ScaleState::Reading::Stable, 1250);
  GuardedBuffer peso(SARVO_MAX_PESO_BALANCA);
  EXPECT_EQ(Le("COM2", peso), 1);
  EXPECT_EQ(peso.Value(), "01.250");
  EXPECT_TRUE(peso.Untouched());
  EXPECT_EQ(Retorno(), "01.250\r\n");
  EXPECT_TRUE(Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(Balanca, BalancaPorFamilia,
                         testing::Values("SARVO_KYT", "SARVO_650", "SARVO_KIRO_SERIAL",
                                         "SARVO_KIRO_LPT"));

// A mark is a failure of its own: its result as the code, its message beside it, never the code
// of the call before.
TEST_F(BalancaExportacao, MarcaDaSeuProprioCodigo) {
  CarregaCom("SARVO_KYT");
  GuardedBuffer peso(SARVO_MAX_PESO_BALANCA);
  ASSERT_EQ(Le("COM9", peso), -5);
  EXPECT_EQ(UltimoErro().codigo, -5);
  EXPECT_EQ(UltimoErro().mensagem, "Erro Abertura Porta Serial");

  Mostra(ScaleState::Reading::Unstable);
  EXPECT_EQ(Le("COM2", peso), -34);
  EXPECT_EQ(peso.Value(), "IIIII");
  EXPECT_EQ(Retorno(), "IIIII\r\n");
  EXPECT_EQ(UltimoErro().codigo, -34);
  EXPECT_EQ(UltimoErro().mensagem, "Peso inst\xE1vel");
}

// The weight of an earlier read must not come back as the value of a port that did not open.
TEST_F(BalancaExportacao, PortaQueNaoAbreNaoDevolvePesoAnterior) {
  CarregaCom("SARVO_KYT");
  Mostra(ScaleState::Reading::Stable, 2000);
  GuardedBuffer primeiro(SARVO_MAX_PESO_BALANCA);
  ASSERT_EQ(Le("COM2", primeiro), 1);

  GuardedBuffer peso(SARVO_MAX_PESO_BALANCA);
  EXPECT_EQ(Le("COM9", peso), -5);
  EXPECT_EQ(peso.Value(), "");
  EXPECT_EQ(Retorno(), "\r\n");
}

TEST_F(BalancaExportacao, RespostaLongaCortadaNaLargura) {
  CarregaCom("SARVO_KYT");
  const std::string longa(SARVO_MAX_PESO_BALANCA + 20, '7');
  balanca.AddFault("ENQ", 1, Fault::CustomReply("", "\x02" + longa + "\x03"));
  GuardedBuffer peso(SARVO_MAX_PESO_BALANCA);
  EXPECT_EQ(Le("COM2", peso), 1);
  EXPECT_EQ(peso.Value(), longa.substr(0, SARVO_MAX_PESO_BALANCA));
  EXPECT_TRUE(peso.Untouched());
}

}  // namespace
