// The scale read on a Biblioteca of the test's own, against the emulator's scale on a
// pseudo-terminal linked as COM7: the value and result for each state and answer shape, the
// slot-2 settings, the port left closed, and the tries when the scale stays silent.
#include "core/Balanca.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "core/Portas.h"
#include "emulator/Emulator.h"
#include "platform/SerialPort.h"
#include "support/HostFolder.h"

namespace sarvo {
namespace {

using emulator::Fault;
using emulator::ScaleState;
using testing_support::HostFolder;

// Links the emulated scale as COM7 and fills the error fields with values that no read produces,
// so a test can tell a field left alone (still 99) from one that was written or cleared.
class BalancaTest : public testing::Test {
 protected:
  BalancaTest() {
    pasta.LinkPort("COM7", balanca.DevicePath());
    b.UltimoErro = 99;
    b.MensagemErro = "anterior";
  }
  void Mostra(ScaleState::Reading leitura, std::int64_t gramas = 0) {
    // The guard needs a name: as a temporary it would be gone before the assignment to the model.
    auto trava = balanca.Lock();
    balanca.Model().scale = ScaleState{leitura, gramas};
  }
  std::string LogDat() const { return pasta.Read("cwd/LOG.DAT"); }

  HostFolder pasta;
  emulator::Emulator balanca{emulator::Emulator::Role::Scale};
  // Declared last, so it is destroyed first, while the folder and the emulated scale its port may
  // refer to still exist.
  Biblioteca b;
};

// The grams matter only to a stable reading; the other states give a mark in place of a weight.
// The name becomes part of the test's name, so it must be unique and hold no spaces.
struct CasoLeitura {
  const char* nome;
  ScaleState::Reading leitura;
  std::int64_t gramas;
  int32_t resultado;
  const char* valor;
  const char* mensagem;
};

class BalancaLeitura : public BalancaTest, public testing::WithParamInterface<CasoLeitura> {};

// A mark must not be taken for a weight, and no result may change UltimoErro.
TEST_P(BalancaLeitura, ValorResultadoEMensagem) {
  const CasoLeitura& c = GetParam();
  Mostra(c.leitura, c.gramas);
  EXPECT_EQ(LeBalanca(b, "COM7", "9600"), c.resultado);
  EXPECT_EQ(b.ValorRetorno, c.valor);
  // A good weight expects an empty message, so the earlier "anterior" has to be cleared and not
  // merely left unset.
  EXPECT_EQ(b.MensagemErro, c.mensagem);
  EXPECT_EQ(b.UltimoErro, 99);
  // Exactly one ENQ: a mark is a complete answer and must not start another try.
  EXPECT_EQ(balanca.ReceivedFrames(), std::vector<std::string>{"\x05"});
  EXPECT_FALSE(b.TabelaPortas[2].porta.IsOpen());
}

// The weight is written in kilos, two digits before the point and three after, so 1250 grams reads
// "01.250".
INSTANTIATE_TEST_SUITE_P(
    Balanca, BalancaLeitura,
    testing::Values(
        CasoLeitura{"Peso", ScaleState::Reading::Stable, 1250, 1, "01.250", ""},
        CasoLeitura{"Instavel", ScaleState::Reading::Unstable, 0, -34, "IIIII", "Peso inst\xE1vel"},
        CasoLeitura{"Excedido", ScaleState::Reading::Overload, 0, -35, "SSSSS", "Peso excedido"},
        CasoLeitura{"Negativo", ScaleState::Reading::Negative, 0, -33, "NNNNN", "Peso negativo"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoResposta {
  const char* nome;
  Fault falta;
  const char* valor;
  int32_t resultado;
};

class BalancaResposta : public BalancaTest, public testing::WithParamInterface<CasoResposta> {};

// The value is cut from the answer by its STX and final ETX, however the bytes arrive, and only
// then compared with the marks.
TEST_P(BalancaResposta, ValorEntreSTXEETXFinal) {
  const CasoResposta& c = GetParam();
  // The 1 puts the fault on the first ENQ only. A second request would get the normal answer,
  // which is why the frame count is checked too.
  balanca.AddFault("ENQ", 1, c.falta);
  EXPECT_EQ(LeBalanca(b, "COM7", "9600"), c.resultado);
  EXPECT_EQ(b.ValorRetorno, c.valor);
  EXPECT_EQ(balanca.ReceivedFrames().size(), 1u);
}

// With two ETX bytes the first stays inside the value, since the last one ends it. "IIIII " with
// its trailing space is no longer equal to the mark, so it comes back as a value with result 1.
// EmPedacos sets no weight and so gets the model's initial zero. The literals are split because a
// hex escape would take in the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Balanca, BalancaResposta,
    testing::Values(
        CasoResposta{"SemSTX", Fault::CustomReply("", "02.500\x03"), "02.500", 1},
        CasoResposta{"LixoAntesDoSTX",
                     Fault::CustomReply("",
                                        "\x15\x02"
                                        "03.000\x03"),
                     "03.000", 1},
        CasoResposta{"DoisETX",
                     Fault::CustomReply("",
                                        "\x02"
                                        "1\x03"
                                        "2\x03"),
                     "1\x03"
                     "2",
                     1},
        CasoResposta{"EmPedacos", Fault::InPieces({1, 3}, std::chrono::milliseconds(50)), "00.000",
                     1},
        CasoResposta{"MarcaSemSTX", Fault::CustomReply("", "SSSSS\x03"), "SSSSS", -35},
        CasoResposta{"MarcaComLixo", Fault::CustomReply("", "\x02IIIII \x03"), "IIIII ", 1}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoVelocidade {
  const char* argumento;
  const char* velocidade;
};

class BalancaVelocidade : public BalancaTest, public testing::WithParamInterface<CasoVelocidade> {};

// Only the first character counts: 19200 opens the scale at 1200.
TEST_P(BalancaVelocidade, PrimeiroCaractereEscolhe) {
  const CasoVelocidade& c = GetParam();
  EXPECT_EQ(LeBalanca(b, "COM7", c.argumento), 1);
  EXPECT_EQ(b.TabelaPortas[2].velocidade, c.velocidade);
  EXPECT_EQ(b.TabelaPortas[2].dispositivo, "\\\\.\\COM7");
  platform::SerialSettings modo;
  ASSERT_TRUE(ModoDaPorta(b, 2, modo));
  // Compares the port's own mode with the slot's text, so a rate that was recorded but not applied
  // would fail here.
  EXPECT_EQ(modo.baud, std::stoi(c.velocidade));
  EXPECT_FALSE(modo.ctsFlowControl);
}

// "38400" begins with 3, which selects no rate of its own, so it ends at 9600 just as the empty
// argument does.
INSTANTIATE_TEST_SUITE_P(
    Balanca, BalancaVelocidade,
    testing::Values(CasoVelocidade{"19200", "1200"}, CasoVelocidade{"2400", "2400"},
                    CasoVelocidade{"4", "4800"}, CasoVelocidade{"9600", "9600"},
                    CasoVelocidade{"38400", "9600"}, CasoVelocidade{"", "9600"}));

// The scale has its own slot: the printer's slot and a printer exchange in progress are left as
// they are.
TEST_F(BalancaTest, NaoUsaOcupadoNemSlotDaImpressora) {
  // Set as if a printer exchange were under way: the read must neither be refused because of it
  // nor clear it on the way out.
  b.Ocupado = true;
  b.TabelaPortas[1].dispositivo = "\\\\.\\COM1";
  EXPECT_EQ(LeBalanca(b, "COM7", "9600"), 1);
  EXPECT_TRUE(b.Ocupado);
  EXPECT_EQ(b.TabelaPortas[1].dispositivo, "\\\\.\\COM1");
}

TEST_F(BalancaTest, PortaQueNaoAbre) {
  b.Homologar = true;
  EXPECT_EQ(LeBalanca(b, "COM8", "9600"), -5);
  // Unlike a mark, a port that does not open replaces the earlier 99 with its own code.
  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(b.MensagemErro, "Erro Abertura Porta Serial");
  EXPECT_TRUE(balanca.ReceivedFrames().empty());
  EXPECT_NE(LogDat().find("<<Falha na Abertura da Porta (\\\\.\\COM8) a 9600>>"),
            std::string::npos);
}

TEST_F(BalancaTest, RegistraOPacoteNoLog) {
  b.Homologar = true;
  Mostra(ScaleState::Reading::Stable, 1250);
  ASSERT_EQ(LeBalanca(b, "COM7", "1"), 1);
  std::string log = LogDat();
  EXPECT_NE(log.find("<<Porta (\\\\.\\COM7)(1200) Aberta com sucesso>>"), std::string::npos);
  EXPECT_NE(log.find("Pacote Balanca ASCII:[ \x02"
                     "01.250\x03 ]"),
            std::string::npos);
  // The whole frame is logged, STX and ETX included: 02, the six characters of "01.250", then 03.
  EXPECT_NE(log.find("Pacote Balanca HEX  :[ 02 30 31 2E 32 35 30 03  ]"), std::string::npos);
}

// Real time-outs: a try lasts one second.
TEST_F(BalancaTest, SegundaTentativaDepoisDeUmSilencio) {
  Mostra(ScaleState::Reading::Stable, 4000);
  // Only the first request goes unanswered, so the second try must bring the weight and the scale
  // sees two frames.
  balanca.AddFault("ENQ", 1, Fault::Silent());
  EXPECT_EQ(LeBalanca(b, "COM7", "9600"), 1);
  EXPECT_EQ(b.ValorRetorno, "04.000");
  EXPECT_EQ(balanca.ReceivedFrames().size(), 2u);
}

TEST_F(BalancaTest, SemRespostaTresTentativas) {
  b.Homologar = true;
  // Occurrence 0 applies the fault to every ENQ. The answer has no ETX, so it never completes, and
  // the partial "01.2" must not be taken for a weight.
  balanca.AddFault("ENQ", 0,
                   Fault::CustomReply("",
                                      "\x02"
                                      "01.2"));
  // The call returns 0 while the code, -1, goes to UltimoErro; the two differ here, whereas a port
  // that does not open gives -5 in both.
  EXPECT_EQ(LeBalanca(b, "COM7", "9600"), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o");
  EXPECT_EQ(balanca.ReceivedFrames().size(), 3u);
  EXPECT_FALSE(b.TabelaPortas[2].porta.IsOpen());
  std::string log = LogDat();
  std::size_t pacotes = 0;
  // Searching again from i + 1 steps past the match just found; each of the three tries must log
  // its own incomplete packet.
  for (std::size_t i = log.find("Pacote Balanca HEX"); i != std::string::npos;
       i = log.find("Pacote Balanca HEX", i + 1)) {
    ++pacotes;
  }
  EXPECT_EQ(pacotes, 3u);
}

// At most two characters after "COM" are used, so COM123 becomes COM12; a name with no number
// there falls back to COM1.
TEST(NomeDispositivoCOM, NumeroDosCaracteres4E5) {
  const struct {
    const char* porta;
    const char* esperado;
  } casos[] = {
      {"COM3", "\\\\.\\COM3"}, {"COM12", "\\\\.\\COM12"}, {"COM123", "\\\\.\\COM12"},
      {"COM", "\\\\.\\COM1"},  {"COMX", "\\\\.\\COM1"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(NomeDispositivoCOM(caso.porta), caso.esperado) << caso.porta;
}

}  // namespace
}  // namespace sarvo
