// The Kiro link layer on a Biblioteca of its own: waits through the clock seam, the CTS seam,
// busy and failing printers, and the log lines of both links.
#include "kiro/Kiro.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/Emulator.h"
#include "kiro/ComandosKiro.h"
#include "platform/SerialPort.h"
#include "support/FakeClock.h"
#include "support/HostFolder.h"
#include "support/KiroPrinters.h"

namespace sarvo {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using testing_support::FakeClock;
using testing_support::HostFolder;
using testing_support::KiroBytesReceived;
using testing_support::ParallelPrinter;

const std::string kOffline = "Impressora offline ou desligada";

// Replaces the CTS reading for the whole process with a fixed answer, whatever descriptor is asked
// about. The destructor removes it so that the next test does not inherit it. Lifetimes must not
// overlap, because the first one destroyed would also remove the other's answer.
class CtsProbe {
 public:
  explicit CtsProbe(bool on) {
    platform::SetCtsProbe([on](int) { return on; });
  }
  ~CtsProbe() { platform::SetCtsProbe(nullptr); }
};

// A Kiro family on a Biblioteca without a start-up: the driver reads the port settings itself.
class KiroParalela : public testing::Test {
 protected:
  // The body runs after all members are built, although they are declared below it, so the folder
  // and the printer already exist when the ini is written.
  KiroParalela() {
    b.FamiliaModelo = FamiliaKiroLPT;
    pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\nPorta=LPT1\r\nEndereco=378\r\n");
  }
  HostFolder pasta;
  // Must stay declared after pasta, which it takes while being built.
  ParallelPrinter impressora{pasta};
  Biblioteca b;
  // Every test of this fixture runs on simulated time, so busy waits cost no real seconds and can
  // be measured exactly.
  FakeClock relogio;
};

// Has no FakeClock, unlike the parallel fixture: the tests that measure waits create their own,
// and the one with a silent printer has to run on real time.
class KiroSerial : public testing::Test {
 protected:
  KiroSerial() {
    b.FamiliaModelo = FamiliaKiroSerial;
    pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM1\r\nBAUD=9600\r\n");
    pasta.LinkPort("COM1", impressora.DevicePath());
  }
  std::string Recebido() { return KiroBytesReceived(impressora); }

  HostFolder pasta;
  emulator::Emulator impressora{emulator::Emulator::Role::Kiro};
  Biblioteca b;
};

// --- Parallel port ----------------------------------------------------------------------------

TEST_F(KiroParalela, ImpressoraQueNuncaDesocupaFalhaNoPrimeiroByteDepoisDeUmSegundo) {
  impressora.Configure("base=378\nstatus=58\n");
  EXPECT_EQ(EnviaKiro(b, "ABC", true), 0);
  EXPECT_EQ(b.UltimoErro, -10);
  EXPECT_EQ(b.MensagemErro, kOffline);
  EXPECT_GE(relogio.Elapsed(), 1000ms);
  EXPECT_LT(relogio.Elapsed(), 2000ms) << "waited for more than the first byte";
  EXPECT_EQ(impressora.Printed(), "");
  // The busy flag has to be released on failure too, or each later send would be refused with -1.
  EXPECT_FALSE(b.Ocupado);
}

TEST_F(KiroParalela, FalhaNoMeioDeixaImpressosOsBytesAnterioresSemRepetir) {
  // The printer accepts two bytes and then stays busy, so "AB" is already on paper when the send
  // fails. The caller gets 0 and must not expect an undo.
  impressora.Configure("base=378\nstatus=D8\nbusy-after=2\n");
  EXPECT_EQ(EnviaKiro(b, "ABCDE", true), 0);
  EXPECT_EQ(b.UltimoErro, -10);
  EXPECT_EQ(impressora.Printed(), "AB");
}

// Success does not clear an earlier error, so UltimoErro says something about a send only when
// that send returned a failure.
TEST_F(KiroParalela, EnvioCompletoNaoMexeNoErroAnterior) {
  b.UltimoErro = -3;
  b.MensagemErro = "anterior";
  EXPECT_EQ(EnviaKiro(b, "AB", true), 1);
  EXPECT_EQ(b.UltimoErro, -3);
  EXPECT_EQ(b.MensagemErro, "anterior");
  EXPECT_EQ(impressora.Printed(), "AB");
}

// Each byte is latched by the strobe pulse on the control register (base + 2): asserted with
// 0xDF, released with 0xDE, so the line is never left asserted between bytes.
TEST_F(KiroParalela, CadaByteSaiComOPulsoDeStrobeNoRegistroDeControle) {
  EXPECT_EQ(EnviaKiro(b, "AB", true), 1);
  EXPECT_EQ(impressora.Printed(), "AB");
  // The very copy the driver loaded, so its registers are the ones the driver wrote.
  void* porta = dlopen(SARVO_INPOUT32_TEST_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(porta, nullptr);
  auto inp32 = reinterpret_cast<short (*)(short)>(dlsym(porta, "Inp32"));
  ASSERT_NE(inp32, nullptr);
  // 0x378 + 2 = 0x37A is the control register, left at the released value after the last byte; the
  // data register at 0x378 still holds that byte.
  EXPECT_EQ(inp32(0x37A), 0xDE);
  EXPECT_EQ(inp32(0x378), 'B');
  dlclose(porta);
}

// The raw command is logged byte by byte, so its zero appears as [1]=00, but the packet lines stop
// at that zero and show only A. The printer nevertheless receives all three bytes. The status
// reading is logged in decimal and hex: 0xD8 = 13 * 16 + 8 = 216.
TEST_F(KiroParalela, LogDoEnvioDoComandoBrutoEDaLeitura) {
  b.Homologar = true;
  EXPECT_EQ(EnviaComandoKiro(b, std::string("A\0B", 3)), 1);
  EXPECT_EQ(ConsultaEstadoKiro(b, EstadoFimPapel), 1);
  EXPECT_EQ(EnviaKiro(b, "CD", true), 1);
  EXPECT_EQ(impressora.Printed(), std::string("A\0BCD", 5));
  std::string log = pasta.Read("cwd/LOG.DAT");
  for (const char* linha :
       {"=><<Porta (LPT1) utilizada >>\r\n", "=>[0]=41\r\n", "=>[1]=00\r\n", "=>[2]=42\r\n",
        "=>Pacote Kiro ASCII(LPT):[ A ]\r\n", "=>Pacote Kiro HEX(LPT):  [ 41  ]\r\n",
        "=>LeituraPorta:216 D8\r\n", "=>Pacote Kiro ASCII(LPT):[ CD ]\r\n",
        "=>Pacote Kiro HEX(LPT):  [ 43 44  ]\r\n", "=>---------------[1.0.0.7]------------\r\n"}) {
    EXPECT_THAT(log, HasSubstr(linha));
  }
}

// --- Serial port ------------------------------------------------------------------------------

struct CasoCts {
  const char* nome;
  bool checaCts;
  bool cts;
  int32_t resultado;
  bool escrito;
};

std::ostream& operator<<(std::ostream& saida, const CasoCts& caso) {
  return saida << caso.nome;
}

class KiroSerialCts : public KiroSerial, public testing::WithParamInterface<CasoCts> {};

// With checaCts false a low line is ignored and the text goes out; with true the send waits, then
// fails without writing a byte.
TEST_P(KiroSerialCts, CtsBaixoSoImpedeQuandoVerificado) {
  const CasoCts& caso = GetParam();
  FakeClock relogio;
  CtsProbe probe(caso.cts);
  EXPECT_EQ(EnviaKiro(b, "cupom", caso.checaCts), caso.resultado);
  EXPECT_EQ(b.UltimoErro, caso.resultado == 1 ? 0 : -10);
  if (caso.resultado == 0) {
    // The driver waits two full seconds for CTS before giving up; the fake clock makes the exact
    // figure testable.
    EXPECT_EQ(relogio.Elapsed(), 2000ms);
  }
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  EXPECT_EQ(Recebido(), caso.escrito ? "cupom" : "");
}

INSTANTIATE_TEST_SUITE_P(Kiro, KiroSerialCts,
                         testing::Values(CasoCts{"VerificadoAlto", true, true, 1, true},
                                         CasoCts{"VerificadoBaixo", true, false, 0, false},
                                         CasoCts{"NaoVerificadoBaixo", false, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(KiroSerial, OnLineEhOCts) {
  {
    // This probe needs its own block: its destructor clears the installed answer, so it has to run
    // before the second probe is set.
    CtsProbe probe(false);
    EXPECT_EQ(VerificaOnLineKiro(b), 0);
    EXPECT_EQ(b.UltimoErro, -10);
    EXPECT_EQ(b.MensagemErro, kOffline);
  }
  CtsProbe probe(true);
  EXPECT_EQ(VerificaOnLineKiro(b), 1);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

TEST_F(KiroSerial, ConsultaCujoPedidoNaoAbriuAPortaFalhaNaHora) {
  FakeClock relogio;
  // Points COM1 at a path that does not exist, so the request itself cannot be sent. The query
  // must then end at once, with no time spent waiting for an answer, and leave the keep-open flag
  // cleared.
  pasta.LinkPort("COM1", pasta.Root() + "/sem-dispositivo");
  EXPECT_EQ(ConsultaEstadoKiro(b, EstadoGaveta), 0);
  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(b.MensagemErro, "Erro Abertura Porta Serial");
  EXPECT_EQ(relogio.Elapsed(), 0ms);
  EXPECT_FALSE(b.MantemPortaKiroAberta);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

// One of the real time-outs: a printer that never answers its status request.
TEST_F(KiroSerial, ConsultaSemRespostaFicaOfflineEFechaAPorta) {
  impressora.AddFault("DLE EOT 4", 1, emulator::Fault::Silent());
  EXPECT_EQ(ConsultaEstadoKiro(b, EstadoFimPapel), 0);
  EXPECT_EQ(b.UltimoErro, -10);
  EXPECT_EQ(b.MensagemErro, kOffline);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  EXPECT_FALSE(b.MantemPortaKiroAberta);
  // Exactly one request: the silent printer is not asked a second time before the query is given
  // up.
  EXPECT_EQ(impressora.ReceivedCommands(), std::vector<std::string>{"DLE EOT 4"});
}

// The raw command is labelled (LPT) in the log on the serial link too, and its packet lines stop
// at the zero byte, showing only C. The per-byte lines such as [0]= belong to the parallel port
// alone. The answer 0x12 lacks bit 0x04, hence the state 2.
TEST_F(KiroSerial, LogDoEnvioEDaResposta) {
  b.Homologar = true;
  EXPECT_EQ(EnviaKiro(b, "AB", true), 1);
  EXPECT_EQ(EnviaComandoKiro(b, std::string("C\0D", 3)), 1);
  EXPECT_EQ(ConsultaEstadoKiro(b, EstadoGaveta), 2);
  EXPECT_EQ(Recebido(), std::string("ABC\0D\x10\x04\x01", 8));
  std::string log = pasta.Read("cwd/LOG.DAT");
  for (const char* linha :
       {"=>Pacote Kiro ASCII:[ AB ]\r\n", "=>Pacote Kiro HEX:  [ 41 42  ]\r\n",
        "=>Pacote Kiro ASCII(LPT):[ C ]\r\n", "=>Pacote Kiro HEX(LPT):  [ 43  ]\r\n",
        "=>Pacote Rec  ASCII:[ \x12 ]\r\n", "=>Pacote Rec  HEX:  [ 12  ]\r\n"}) {
    EXPECT_THAT(log, HasSubstr(linha));
  }
  EXPECT_THAT(log, Not(HasSubstr("[0]=")));
}

// The duration of 20 is raised to 50, which is the character '2' in each command. Each of the
// three activations then waits 100 + 50 = 150 ms, giving 450 ms in total.
TEST_F(KiroSerial, SonluxLimitaADuracaoEEsperaPausaMaisDuracao) {
  FakeClock relogio;
  EXPECT_EQ(AcionaSonluxKiro(b, 3, 20, 100), 1);
  EXPECT_EQ(relogio.Elapsed(), 450ms);
  EXPECT_EQ(Recebido(), "\x1Bv2\x1Bv2\x1Bv2");
}

// A send already running (only a re-entrant call can meet it) is never taken for a success.
struct CasoOcupado {
  const char* nome;
  std::function<int32_t(Biblioteca&)> operacao;
};

std::ostream& operator<<(std::ostream& saida, const CasoOcupado& caso) {
  return saida << caso.nome;
}

class KiroSerialOcupada : public KiroSerial, public testing::WithParamInterface<CasoOcupado> {};

TEST_P(KiroSerialOcupada, RecusaSemEnviarNemRegistrar) {
  // Logging is switched on so that the absent LOG.DAT proves the refusal comes before anything is
  // recorded.
  b.Homologar = true;
  b.Ocupado = true;
  EXPECT_EQ(GetParam().operacao(b), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Impressora ocupada");
  EXPECT_TRUE(b.Ocupado) << "the running send's flag must stay";
  EXPECT_FALSE(pasta.Exists("cwd/LOG.DAT"));
  EXPECT_EQ(Recebido(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kiro, KiroSerialOcupada,
    testing::Values(
        CasoOcupado{"EnviaKiro", [](Biblioteca& b) { return EnviaKiro(b, "x", false); }},
        CasoOcupado{"EnviaComandoKiro", [](Biblioteca& b) { return EnviaComandoKiro(b, "x"); }},
        CasoOcupado{"ConsultaEstadoKiro",
                    [](Biblioteca& b) { return ConsultaEstadoKiro(b, EstadoGaveta); }},
        CasoOcupado{"VerificaOnLineKiro", [](Biblioteca& b) { return VerificaOnLineKiro(b); }}),
    [](const auto& info) { return std::string(info.param.nome); });

// The other real time-out: a device that stops taking bytes cuts the write short.
TEST(KiroSerialEscrita, EscritaInterrompidaFicaOffline) {
  HostFolder pasta;
  int mestre = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(mestre, 0);
  grantpt(mestre);
  unlockpt(mestre);
  std::string escravo = ptsname(mestre);
  int guarda = open(escravo.c_str(), O_RDWR | O_NOCTTY);  // keeps the line up; nobody reads
  pasta.LinkPort("COM1", escravo);
  pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM1\r\n");
  Biblioteca b;
  b.FamiliaModelo = FamiliaKiroSerial;

  // The false leaves CTS out of the send, so the -10 can come only from the interrupted write.
  EXPECT_EQ(EnviaKiro(b, std::string(1 << 20, 'x'), false), 0);
  EXPECT_EQ(b.UltimoErro, -10);
  EXPECT_EQ(b.MensagemErro, kOffline);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  close(guarda);
  close(mestre);
}

}  // namespace
}  // namespace sarvo
