/*
 * Drives the port slots of a Biblioteca through opening, configuring, writing, reading and
 * closing, with a pseudo-terminal in place of the serial line. The tests hold the master end and
 * act as the printer, while the library opens the slave end under a COM name. A slot has to be
 * opened before it can be configured, written or read, and the serial settings depend on the model
 * family, the slot number and the configured speed. A second group needs no terminal: it loads an
 * INI text and checks the port, speed, address and path taken from it, and what is written back.
 */
#include "core/Portas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "core/Biblioteca.h"
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "support/HostFolder.h"

namespace sarvo {
namespace {

using testing_support::HostFolder;

// A pseudo-terminal whose slave side stands for COM5.
class PortaPty : public ::testing::Test {
 protected:
  void SetUp() override {
    char nome[256];
    // The slave descriptor stays open for the whole test. On Linux the master's reads fail once no
    // slave is open, so closing a slot would otherwise break the printer side.
    ASSERT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    pasta.LinkPort("COM5", nome);
    b.TabelaPortas[1].dispositivo = "\\\\.\\COM5";
    b.TabelaPortas[1].velocidade = "9600";
    // Slot 2 shares the device and gets no speed here; a test that configures it must set one.
    b.TabelaPortas[2].dispositivo = "\\\\.\\COM5";
  }
  // The slots are closed before the terminal under them. The CTS probe is not tied to one
  // Biblioteca, so it is cleared or it would answer for the next test too.
  void TearDown() override {
    FechaPorta(b, 1);
    FechaPorta(b, 2);
    platform::SetCtsProbe(nullptr);
    close(escravo);
    close(mestre);
  }

  // What the library wrote, as the printer side sees it.
  std::string LeMestre(std::size_t quantos) {
    std::string lido;
    // Waits up to two seconds for each piece and returns what it has when nothing more comes, so a
    // missing byte shows as a short string and not as a hang. A read may bring more than was asked
    // for, so extra bytes show up too.
    while (lido.size() < quantos) {
      pollfd espera{mestre, POLLIN, 0};
      if (poll(&espera, 1, 2000) <= 0) break;
      char bloco[4096];
      ssize_t n = read(mestre, bloco, sizeof bloco);
      if (n <= 0) break;
      lido.append(bloco, static_cast<std::size_t>(n));
    }
    return lido;
  }

  // A failed assertion here ends only this helper; the test that called it goes on.
  void EscreveMestre(std::string_view dados) {
    ASSERT_EQ(write(mestre, dados.data(), dados.size()), static_cast<ssize_t>(dados.size()));
  }

  // Reads from slot 1 as the exchanges do, at most 1024 bytes a time, until `quantos` bytes
  // arrived or reads come back empty several times.
  std::string LeSlot(std::size_t quantos) {
    std::string lido;
    // The 200 empty reads are counted in total and are not reset when data arrives, which bounds
    // the loop even if bytes trickle in.
    for (int vazias = 0; lido.size() < quantos && vazias < 200;) {
      std::string parte = b.TabelaPortas[1].porta.ReadWithin(1024, 5);
      EXPECT_LE(parte.size(), 1024u);
      if (parte.empty()) ++vazias;
      lido += parte;
    }
    return lido;
  }

  std::string LogDat() const { return pasta.Read("cwd/LOG.DAT"); }

  // Declared before the library, so the folder is built first and is still there when the library
  // is destroyed.
  HostFolder pasta;
  Biblioteca b;
  int mestre = -1, escravo = -1;
};

// `velocidade` is what the slot asks for and `esperada` what the line must end up with; they
// differ for the classic families. `nome` becomes part of the test's name, so it may hold only
// letters and digits and must be unique.
struct CasoModo {
  const char* nome;
  uint8_t familia;
  int slot;
  const char* velocidade;
  speed_t esperada;
  bool paridadePar;
  bool fluxoCTS;
};

class ConfiguraPortaPty : public PortaPty, public ::testing::WithParamInterface<CasoModo> {};

TEST_P(ConfiguraPortaPty, VelocidadeParidadeEFluxoPorFamiliaESlot) {
  const CasoModo& caso = GetParam();
  // Family and speed must be in place before the settings are worked out, since both are inputs to
  // them.
  b.FamiliaModelo = caso.familia;
  b.TabelaPortas[caso.slot].velocidade = caso.velocidade;

  // A pseudo-terminal drops parity and size bits, so the framing is checked on the settings.
  platform::SerialSettings modo;
  ASSERT_TRUE(ModoDaPorta(b, caso.slot, modo));
  EXPECT_EQ(modo.parity, caso.paridadePar ? platform::Parity::Even : platform::Parity::None);
  EXPECT_EQ(modo.dataBits, 8);
  EXPECT_EQ(modo.stopBits, 1);
  EXPECT_EQ(modo.ctsFlowControl, caso.fluxoCTS);
  EXPECT_EQ(modo.rtsHandshake, caso.fluxoCTS);
  EXPECT_TRUE(modo.dtrEnable);
  EXPECT_EQ(modo.readTimeoutMs, 5);
  EXPECT_EQ(modo.writeTimeoutMs, 1000);

  // The line is configured through its open descriptor, so opening comes first.
  ASSERT_TRUE(AbrePorta(b, caso.slot));
  ASSERT_TRUE(ConfiguraPorta(b, caso.slot));
  termios aplicado{};
  // Asks the terminal itself, so this proves that the settings were applied and not merely
  // computed.
  ASSERT_EQ(tcgetattr(b.TabelaPortas[caso.slot].porta.NativeHandle(), &aplicado), 0);
  EXPECT_EQ(cfgetospeed(&aplicado), caso.esperada);
  EXPECT_EQ(cfgetispeed(&aplicado), caso.esperada);
  EXPECT_EQ(static_cast<bool>(aplicado.c_cflag & CRTSCTS), caso.fluxoCTS);
}

// The classic families run at 9600 whatever speed is asked for. Slot 2 has neither parity nor flow
// control even under the Corbex family, whose slot 1 has both.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConfiguraPortaPty,
    ::testing::Values(CasoModo{"Corbex9600", FamiliaCorbex, 1, "9600", B9600, true, true},
                      CasoModo{"Corbex115200", FamiliaCorbex, 1, "115200", B115200, true, true},
                      CasoModo{"Classico640", FamiliaClassico640, 1, "115200", B9600, false, true},
                      CasoModo{"Classico650", FamiliaClassico650, 1, "38400", B9600, false, true},
                      CasoModo{"KiroSerial", FamiliaKiroSerial, 1, "19200", B19200, false, false},
                      CasoModo{"Balanca", FamiliaCorbex, 2, "4800", B4800, false, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PortaPty, VelocidadeQueNaoENumeroNaoConfigura) {
  // A speed that is not a number stops the settings from being built, but does not stop the port
  // from opening.
  b.TabelaPortas[1].velocidade = "rapida";
  platform::SerialSettings modo;
  EXPECT_FALSE(ModoDaPorta(b, 1, modo));
  ASSERT_TRUE(AbrePorta(b, 1));
  EXPECT_FALSE(ConfiguraPorta(b, 1));
  FechaPorta(b, 1);
  EXPECT_FALSE(ConfiguraPorta(b, 1)) << "closed slot";
}

TEST_F(PortaPty, EscreveELeBytesCrus) {
  ASSERT_TRUE(AbrePorta(b, 1));
  ConfiguraPorta(b, 1);
  EXPECT_TRUE(EscrevePorta(b, 1, "{1;LeHora;;9}"));
  EXPECT_EQ(LeMestre(13), "{1;LeHora;;9}");
  // The literal is split because A and B are hex digits and would be read as part of the \x00
  // escape. The length is given because the zero byte would otherwise end the string after one
  // character.
  const std::string crus(
      "\x1B\x00"
      "AB",
      4);
  EXPECT_TRUE(EscrevePorta(b, 1, crus));
  EXPECT_EQ(LeMestre(4), crus);

  // Length 9 covers the eight characters written and the zero that ends the literal, so the reply
  // has a zero byte in the middle and one at the end.
  std::string resposta("{0;\x00\xFF;4}", 9);
  EscreveMestre(resposta);
  EXPECT_EQ(LeSlot(resposta.size()), resposta);
}

// Nobody reads the other end: the line takes part of the text within the write time-out, and the
// write says it fell short.
TEST_F(PortaPty, EscritaQueALinhaNaoLevaInteiraFalha) {
  ASSERT_TRUE(AbrePorta(b, 1));
  ConfiguraPorta(b, 1);
  // 4 MiB is far more than a pseudo-terminal buffers, so the write cannot finish while nobody
  // reads.
  EXPECT_FALSE(EscrevePorta(b, 1, std::string(4 << 20, 'x')));
  EXPECT_FALSE(LeMestre(1).empty()) << "part of it went out";
}

TEST_F(PortaPty, LeituraDevolveNoMaximo1024BytesPorVez) {
  ASSERT_TRUE(AbrePorta(b, 1));
  ConfiguraPorta(b, 1);
  std::string grande;
  // 1500 bytes need at least two reads of 1024, and the running alphabet makes a lost or swapped
  // piece visible. The limit for each read is checked inside LeSlot.
  for (int i = 0; i < 1500; ++i) grande += static_cast<char>('A' + i % 26);
  EscreveMestre(grande);
  EXPECT_EQ(LeSlot(grande.size()), grande);
}

TEST_F(PortaPty, LeituraSemDadosVoltaVazia) {
  ASSERT_TRUE(AbrePorta(b, 1));
  ConfiguraPorta(b, 1);
  EXPECT_EQ(b.TabelaPortas[1].porta.ReadWithin(1024, 5), "");
}

TEST_F(PortaPty, AberturaRegistraBannerESucesso) {
  // Turns on the log that this test reads.
  b.Homologar = true;
  ASSERT_TRUE(AbrePorta(b, 1));
  std::string log = LogDat();
  std::size_t banner = log.find("=>---------------[1.0.0.7]------------\r\n");
  std::size_t sucesso = log.find("=><<Porta (\\\\.\\COM5)(9600) Aberta com sucesso>>\r\n");
  ASSERT_NE(banner, std::string::npos);
  ASSERT_NE(sucesso, std::string::npos);
  EXPECT_LT(banner, sucesso);

  EXPECT_TRUE(AbrePorta(b, 1)) << "already open";
  EXPECT_EQ(LogDat(), log) << "nothing logged for a port already open";
}

TEST_F(PortaPty, FalhaNaAberturaRegistraALinha) {
  b.Homologar = true;
  // The name leads to a directory, which exists but cannot be opened as a port.
  pasta.LinkPort("COM9", pasta.Root());
  b.TabelaPortas[1].dispositivo = "\\\\.\\COM9";
  EXPECT_FALSE(AbrePorta(b, 1));
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  std::string log = LogDat();
  EXPECT_NE(log.find("=>---------------[1.0.0.7]------------\r\n"), std::string::npos);
  EXPECT_NE(log.find("=><<Falha na Abertura da Porta (\\\\.\\COM9) a 9600>>\r\n"),
            std::string::npos);
}

TEST_F(PortaPty, FechaEReabre) {
  ASSERT_TRUE(AbrePorta(b, 1));
  FechaPorta(b, 1);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  // Closing a slot that is already closed must do no harm; TearDown relies on this as well.
  FechaPorta(b, 1);
  EXPECT_FALSE(EscrevePorta(b, 1, "perdido")) << "closed slot";
  EXPECT_EQ(b.TabelaPortas[1].porta.ReadWithin(1024, 5), "");
  EXPECT_TRUE(AbrePorta(b, 1)) << "the port must be free again after FechaPorta";
}

TEST_F(PortaPty, EstadoCTS) {
  EXPECT_FALSE(EstadoCTS(b, 1)) << "closed slot";
  ASSERT_TRUE(AbrePorta(b, 1));
  EXPECT_TRUE(EstadoCTS(b, 1)) << "a pseudo-terminal has no modem lines: CTS counts as on";
  // The probe replaces the reading of the line, giving the "off" state that a pseudo-terminal
  // cannot show.
  platform::SetCtsProbe([](int) { return false; });
  EXPECT_FALSE(EstadoCTS(b, 1));
}

TEST_F(PortaPty, SlotInexistenteNaoFazNada) {
  // Slots 1 and 2 are the usable ones. Entry 0 exists in the table, as the last check reads it,
  // but is refused like 3.
  EXPECT_FALSE(AbrePorta(b, 0));
  EXPECT_FALSE(AbrePorta(b, 3));
  EXPECT_FALSE(ConfiguraPorta(b, 3));
  EXPECT_FALSE(EstadoCTS(b, 0));
  EXPECT_FALSE(EscrevePorta(b, 0, "x"));
  FechaPorta(b, 3);
  EXPECT_FALSE(b.TabelaPortas[0].porta.IsOpen());
}

struct CasoConfiguracao {
  const char* nome;
  uint8_t familia;
  const char* ini;
  const char* dispositivo;
  const char* portaNoArquivo;
  const char* velocidade;
  int32_t enderecoLPT;
};

class LeConfiguracao : public ::testing::TestWithParam<CasoConfiguracao> {};

TEST_P(LeConfiguracao, NormalizaPortaEVelocidade) {
  const CasoConfiguracao& caso = GetParam();
  HostFolder pasta;
  std::string conteudo = std::string("[Sistema]\n") + caso.ini + "Path=C:\\DADOS\n";
  pasta.WriteIni(conteudo);
  platform::IniFile ini(pasta.Host() + "/SARVO.INI");
  Biblioteca b;
  b.FamiliaModelo = caso.familia;

  LeConfiguracaoPorta(b, ini);

  EXPECT_EQ(b.TabelaPortas[1].dispositivo, caso.dispositivo);
  EXPECT_EQ(b.TabelaPortas[1].velocidade, caso.velocidade);
  EXPECT_EQ(b.EnderecoLPT, caso.enderecoLPT);
  // The closing backslash is added in memory only; the file keeps the path as it was written.
  EXPECT_EQ(b.Path, "C:\\DADOS\\");
  EXPECT_EQ(ini.ReadString("Sistema", "Porta", ""), caso.portaNoArquivo);
  EXPECT_EQ(ini.ReadString("Sistema", "Path", ""), "C:\\DADOS");
  // BAUD and Endereco are never written back.
  pasta.Write("original.ini", conteudo);
  // A second copy of the starting text gives the values to compare with. The "<ausente>" default
  // tells a key that is missing from one that is empty.
  platform::IniFile original(pasta.Root() + "/original.ini");
  for (const char* chave : {"BAUD", "Endereco"})
    EXPECT_EQ(ini.ReadString("Sistema", chave, "<ausente>"),
              original.ReadString("Sistema", chave, "<ausente>"))
        << chave;
}

// A missing or unusable port becomes COM1, or LPT1 in the parallel family, where a single digit
// counts: LPT10 gives LPT1 and LPT3XY gives LPT3. BAUD=14400 is kept for KiroSerial but falls back
// to 115200 for Corbex. Endereco is read as hexadecimal, and a bad one gives 888, which is 0x378.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeConfiguracao,
    ::testing::Values(
        CasoConfiguracao{"COM12", FamiliaCorbex, "Porta=COM12\n", "\\\\.\\COM12", "COM12", "115200",
                         0},
        CasoConfiguracao{"COMSemNumero", FamiliaCorbex, "Porta=COM\n", "\\\\.\\COM1", "COM1",
                         "115200", 0},
        CasoConfiguracao{"SemPorta", FamiliaClassico640, "", "\\\\.\\COM1", "COM1", "115200", 0},
        CasoConfiguracao{"Baud14400Corbex", FamiliaCorbex, "Porta=COM3\nBAUD=14400\n",
                         "\\\\.\\COM3", "COM3", "115200", 0},
        CasoConfiguracao{"Baud38400Corbex", FamiliaCorbex, "Porta=COM3\nBAUD=38400\n",
                         "\\\\.\\COM3", "COM3", "38400", 0},
        CasoConfiguracao{"Baud14400KiroSerial", FamiliaKiroSerial, "Porta=COM2\nBAUD=14400\n",
                         "\\\\.\\COM2", "COM2", "14400", 0},
        CasoConfiguracao{"KiroSerialSemBaud", FamiliaKiroSerial, "Porta=COM2\n", "\\\\.\\COM2",
                         "COM2", "9600", 0},
        CasoConfiguracao{"LPT2", FamiliaKiroLPT, "Porta=LPT2\nBAUD=9600\n", "LPT2", "LPT2", "",
                         0x378},
        CasoConfiguracao{"LPT10", FamiliaKiroLPT, "Porta=LPT10\n", "LPT1", "LPT1", "", 0x378},
        CasoConfiguracao{"PRN", FamiliaKiroLPT, "Porta=PRN\n", "LPT1", "LPT1", "", 0x378},
        CasoConfiguracao{"LPTSemDigito", FamiliaKiroLPT, "Porta=LPTX\n", "LPT1", "LPT1", "", 0x378},
        CasoConfiguracao{"LPTLongo", FamiliaKiroLPT, "Porta=LPT3XY\n", "LPT3", "LPT3", "", 0x378},
        CasoConfiguracao{"COMNaParalela", FamiliaKiroLPT, "Porta=COM2\n", "LPT1", "LPT1", "",
                         0x378},
        CasoConfiguracao{"EnderecoHexa", FamiliaKiroLPT, "Porta=LPT1\nEndereco=3bc\n", "LPT1",
                         "LPT1", "", 0x3BC},
        CasoConfiguracao{"EnderecoInvalido", FamiliaKiroLPT, "Endereco=xyz\n", "LPT1", "LPT1", "",
                         888}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace sarvo
